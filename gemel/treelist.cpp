#include "treelist.h"

#include <cstdio>

#include "exclude.h"
#include "fileclas.h"
#include "jobs.h"
#include "numfmt.h"
#include "platform.h"

namespace {

// True when entry is one that exclusions leave out; counts it when count.
bool Excluded(const plat::DirItem& entry, TExclusions* exclusions) {
  if (exclusions == nullptr || exclusions->Empty() || !exclusions->Matches(entry.name))
    return false;
  ++(entry.attr & plat::kAttrDirectory ? exclusions->Directories : exclusions->Files);
  return true;
}

// Pushes id onto ancestors unless it is there already (a link back up the
// tree); false for such a cycle. known: the identity could be told.
bool EnterDir(const std::string& dir, std::vector<plat::DirIdentity>& ancestors, bool& known) {
  plat::DirIdentity id;
  known = plat::Sys().IdentifyDir(dir, id);
  if (!known) return true;
  for (const auto& up : ancestors)
    if (up == id) return false;
  ancestors.push_back(id);
  return true;
}

void ListTreeIn(const std::string& path, std::vector<std::string>& list, TDirCallback callback,
                std::vector<plat::DirIdentity>& ancestors, bool top, TExclusions* exclusions) {
  const std::string dir = DirPart(path);
  const std::string mask = NamePart(path);
  if (callback) callback(dir, static_cast<int32_t>(list.size()));
  std::vector<plat::DirItem> entries;
  const plat::ListResult found = plat::Sys().ListEntries(dir, mask, entries);
  // Only the directory of the first path may name nothing (a pattern that
  // matches nothing), and only when it is not there. Any other directory
  // that cannot be read, a listed one that is gone included, is listed in
  // place of its files: its comparison then fails as a file that cannot be
  // opened, and the run never passes over files it has not seen.
  if (found == plat::ListResult::Missing && top &&
      !plat::Sys().DirectoryExists(dir.empty() ? "." : dir)) {
    return;
  }
  if (found != plat::ListResult::Read) {
    list.push_back(dir.empty() ? std::string(".") + plat::Sys().Form().Sep : dir);
    return;
  }
  std::vector<std::string> subdirs;
  for (const auto& e : entries) {
    if (e.attr & plat::kAttrDirectory) {
      // Only the entries for the directory itself and its parent are left
      // out: a directory such as .git is walked like any other.
      if (e.name != "." && e.name != ".." && !Excluded(e, exclusions))
        subdirs.push_back(dir + e.name);
    } else if (!(e.attr & plat::kAttrVolume) && !Excluded(e, exclusions)) {
      list.push_back(dir + e.name);
    }
  }
  for (const auto& sub : subdirs) {
    bool known = false;
    if (!EnterDir(sub, ancestors, known)) continue;
    ListTreeIn(sub + plat::Sys().Form().Sep + mask, list, callback, ancestors, false, exclusions);
    if (known) ancestors.pop_back();
  }
}

// The walk of ListExtras through the directory rel (empty, or ending with a
// separator) of both trees.
struct TExtraWalk {
  const std::string& Dir1;
  const std::string& Dir2;
  const std::string& Mask;
  const std::vector<std::string>& Unlisted;  // the first walk's unlistable directories
  const TExclusions* Exclusions;
  std::vector<TExtra>& Extras;
  std::vector<plat::DirIdentity> Ancestors;

  void Walk(const std::string& rel, bool top) {
    const std::string dir = Dir2 + rel;
    std::vector<plat::DirItem> entries;
    const plat::ListResult found = plat::Sys().ListEntries(dir, Mask, entries);
    // A second tree that is not there holds nothing more than the first.
    if (found == plat::ListResult::Missing && top) return;
    if (found != plat::ListResult::Read) {
      Extras.push_back({dir.empty() ? std::string(".") + plat::Sys().Form().Sep : dir, true});
      return;
    }
    const char sep = plat::Sys().Form().Sep;
    std::vector<std::string> shared;
    for (const auto& e : entries) {
      if (e.attr & plat::kAttrVolume || e.name == "." || e.name == "..") continue;
      if (Exclusions != nullptr && !Exclusions->Empty() && Exclusions->Matches(e.name)) continue;
      const std::string first = Dir1 + rel + e.name;
      if (!(e.attr & plat::kAttrDirectory)) {
        if (!plat::Sys().FileExists(first)) Extras.push_back({dir + e.name, false});
      } else if (!plat::Sys().DirectoryExists(first)) {
        Extras.push_back({dir + e.name + sep, false});
      } else {
        shared.push_back(rel + e.name + sep);
      }
    }
    for (const auto& sub : shared) {
      bool unlisted = false;
      for (const auto& u : Unlisted) unlisted = unlisted || u == Dir1 + sub;
      bool known = false;
      if (unlisted || !EnterDir(Dir2 + sub, Ancestors, known)) continue;
      Walk(sub, false);
      if (known) Ancestors.pop_back();
    }
  }
};

}  // namespace

std::string DirPart(const std::string& path) {
  const plat::TPathForm& form = plat::Sys().Form();
  size_t cut = path.size();
  while (cut > 0 && !form.IsDirDelim(path[cut - 1])) --cut;
  return path.substr(0, cut);
}

std::string NamePart(const std::string& path) { return path.substr(DirPart(path).size()); }

bool HasWildcardName(const std::string& path) {
  // The last wildcard character first: most names have none, and then no
  // character needs to be asked whether it is a delimiter.
  size_t k = path.size();
  while (k > 0 && path[k - 1] != '*' && path[k - 1] != '?') --k;
  if (k == 0) return false;
  const plat::TPathForm& form = plat::Sys().Form();
  for (size_t i = k; i < path.size(); ++i) {
    if (form.IsDirDelim(path[i])) return false;
  }
  return true;
}

std::string Padded(const std::string& text) {
  return text.size() < kLineWidth ? text + std::string(kLineWidth - text.size(), ' ') : text;
}

void ListTree(const std::string& path, std::vector<std::string>& list, TDirCallback callback,
              TExclusions* exclusions) {
  std::vector<plat::DirIdentity> ancestors;
  plat::DirIdentity top;
  if (plat::Sys().IdentifyDir(DirPart(path), top)) ancestors.push_back(top);
  ListTreeIn(path, list, callback, ancestors, true, exclusions);
}

void ListExtras(const std::string& dir1, const std::string& dir2, const std::string& mask,
                const std::vector<std::string>& list, const TExclusions* exclusions,
                std::vector<TExtra>& extras) {
  const plat::TPathForm& form = plat::Sys().Form();
  // The first walk lists a directory it could not read in place of its
  // files: what lies under it is unknown, and no extra of it is told.
  const std::string start = dir1.empty() ? std::string(".") + form.Sep : dir1;
  std::vector<std::string> unlisted;
  for (const auto& entry : list) {
    if (entry == start) return;
    if (!entry.empty() && form.IsSep(entry.back())) unlisted.push_back(entry);
  }
  TExtraWalk walk{dir1, dir2, mask, unlisted, exclusions, extras, {}};
  plat::DirIdentity top;
  if (plat::Sys().IdentifyDir(dir2, top)) walk.Ancestors.push_back(top);
  walk.Walk(std::string(), true);
}

void ShowBrowsing(const std::string& dir, int32_t count) {
  const std::string countText = " (" + FormatNumber(count, 0, true) + ")";
  const std::string head = "Browsing ";
  const int32_t width = static_cast<int32_t>(kLineWidth - head.size() - countText.size());
  // An empty directory part is the current directory.
  const std::string shown = dir.empty() ? std::string(".") + plat::Sys().Form().Sep : dir;
  std::string line = Padded(head + Shorten(shown, width) + countText) + "\r";
  jobPuts(line.c_str(), stdout);
  FlushStatus();
}

TRunPaths TRunPaths::Of(const std::string& path1, const std::string& path2) {
  TRunPaths paths;
  paths.Path1 = path1;
  paths.Path2 = path2;
  paths.Dir2 = DirPart(path2);
  for (char c : path1) paths.PathDepth += plat::Sys().Form().IsSep(c);
  return paths;
}

std::string TRunPaths::PartnerName(const std::string& entry) const {
  std::string partner;
  AssignPartnerName(entry, partner);
  return partner;
}

void TRunPaths::AssignPartnerName(const std::string& entry, std::string& partner) const {
  // A listed name is never the same path as a pattern unless its own name
  // holds a wildcard character too: the normal form of a pattern ends in the
  // pattern's name, that of a listed file in the file's own name. This spares
  // every file of a directory run the look-ups of the full comparison.
  const bool cannotMatch = HasWildcardName(Path1) && !HasWildcardName(entry);
  if (!cannotMatch && SamePath(entry, Path1)) {
    partner = Path2;
    return;
  }
  size_t rest = 0;
  if (PathDepth > 0) {
    const plat::TPathForm& form = plat::Sys().Form();
    int32_t seen = 0;
    for (size_t i = 0; i < entry.size(); ++i) {
      if (form.IsSep(entry[i]) && ++seen == PathDepth) {
        rest = i + 1;
        break;
      }
    }
  }
  partner.assign(Dir2);
  partner.append(entry, rest, std::string::npos);
}

std::string NormalizePath(const std::string& path) {
  const std::string name = NamePart(path);
  const bool wildcard = HasWildcardName(path);
  std::string base = wildcard ? DirPart(path) : path;
  base = plat::Sys().NetworkForm(plat::Sys().FullPath(base));
  base = plat::Sys().ShortForm(base);
  for (char& c : base) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return wildcard ? base + name : base;
}

bool SamePath(const std::string& a, const std::string& b) {
  return NormalizePath(a) == NormalizePath(b);
}
