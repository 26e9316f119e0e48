/*
 * Keeps a directory tree as nodes in one vector, where directories hold names with the indices of
 * the nodes they lead to, and answers the platform's file calls from it. The building calls reach
 * their nodes through Make, the lookups through Resolve; both first put the path in full form and
 * split it into a root and names. Opened files are entries of a second vector with their own read
 * position. The platform calls that read or change this state take the recursive Guard, as they
 * call one another, while the building calls change the nodes without it and so belong before the
 * threads start.
 */
#include "gemel_memfs.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "jobs.h"

namespace {

// The length at which Windows refuses a path.
const size_t kMaxPath = 260;

// Folds A to Z only; bytes outside ASCII stay as they are, so accented letters that differ in case
// count as different names.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

}  // namespace

int64_t TMemPlatform::SizeOfNode(const TNode& node) {
  return node.Zeros >= 0 ? node.Zeros : static_cast<int64_t>(node.Data.size());
}

// Starts in a root that is only text so far: no root has a node until Make is given a path under
// it, and listing an empty tree gives Missing.
TMemPlatform::TMemPlatform(TKind kind) : Cwd(kind == TKind::Windows ? "c:\\" : "/"), Kind(kind) {}

const plat::TPathForm& TMemPlatform::Form() const {
  return Windows() ? plat::kWindowsForm : plat::kPosixForm;
}

// On Windows 259 characters is the longest path accepted, 260 the first refused; POSIX paths have
// no limit here.
bool TMemPlatform::TooLong(const std::string& path) const {
  return Windows() && path.size() >= kMaxPath;
}

// Works on the text alone and does not look at the tree, so the path need not exist and ".." after
// a link leads to the directory that holds the link, not to the parent of its target. An empty
// path stays empty.
std::string TMemPlatform::FullPath(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (path.empty()) return path;
  const char sep = Form().Sep;
  std::string in = path;
  std::string root;
  if (Windows()) {
    std::replace(in.begin(), in.end(), '/', '\\');
    std::vector<std::string> names;
    std::string cwdRoot;
    Split(Cwd + "\\", cwdRoot, names);
    if (in.starts_with("\\\\")) {
      // \\server\share: both names belong to the root.
      size_t server = in.find('\\', 2);
      size_t share = server == std::string::npos ? in.size() : in.find('\\', server + 1);
      if (share == std::string::npos) share = in.size();
      root = in.substr(0, share) + "\\";
      in = share < in.size() ? in.substr(share + 1) : std::string();
    } else if (in.size() >= 2 && in[1] == ':') {
      // With Cwd "c:\work", "c:x\..\y" has no separator after the colon and names the current
      // drive, so it becomes "work\x\..\y" and folds to "c:\work\y". On another drive, "d:x" is
      // taken from that drive's root.
      root = in.substr(0, 2) + "\\";
      if (in.size() > 2 && in[2] == '\\') {
        in = in.substr(3);
      } else if (Lower(in[0]) == Lower(Cwd[0])) {
        in = Cwd.substr(cwdRoot.size()) + "\\" + in.substr(2);  // relative to that drive's
      } else {
        in = in.substr(2);
      }
    } else if (in[0] == '\\') {
      root = cwdRoot;
      in = in.substr(1);
    } else {
      root = cwdRoot;
      in = Cwd.substr(cwdRoot.size()) + "\\" + in;
    }
  } else {
    root = "/";
    if (in[0] != '/') in = Cwd + "/" + in;
  }
  // Fold "." and ".." and repeated separators; ".." never leaves the root.
  std::vector<std::string> names;
  // The bound is <= so that an empty rest still takes one turn, which adds no name; after the last
  // name, at becomes size + 1 and the loop ends.
  for (size_t at = 0; at <= in.size();) {
    size_t end = in.find(sep, at);
    if (end == std::string::npos) end = in.size();
    const std::string name = in.substr(at, end - at);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    at = end + 1;
  }
  std::string out = root;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? std::string(1, sep) : "") + names[i];
  const bool trailing = path.back() == sep || (Windows() && path.back() == '/');
  if (trailing && !names.empty()) out += sep;
  // A path that ends in a dot name refers to a directory and gets a final separator: "/a/b/."
  // gives "/a/b/" and "/a/b/.." gives "/a/". It cannot double the separator added above, since
  // such a path ends in a dot.
  if (!Windows() && !names.empty() && (path.ends_with("/.") || path.ends_with("/.."))) out += sep;
  // The system gives the path back unchanged when its full form is too long.
  return TooLong(out) ? path : out;
}

// Expects a full path and returns false for one without a root. The root comes back with its final
// separator even if the text lacks it, so "c:" and "c:\" give the same root and no names. Empty
// names from repeated or final separators are dropped.
bool TMemPlatform::Split(const std::string& full, std::string& root,
                         std::vector<std::string>& names) const {
  names.clear();
  size_t at;
  if (!Windows()) {
    if (full.empty() || full[0] != '/') return false;
    root = "/";
    at = 1;
  } else if (full.starts_with("\\\\")) {
    const size_t server = full.find('\\', 2);
    if (server == std::string::npos) return false;
    size_t share = full.find('\\', server + 1);
    if (share == std::string::npos) share = full.size();
    root = full.substr(0, share) + "\\";
    at = share + 1;
  } else if (full.size() >= 2 && full[1] == ':') {
    root = full.substr(0, 2) + "\\";
    at = 3;
  } else {
    return false;
  }
  const char sep = Form().Sep;
  while (at < full.size()) {
    size_t end = full.find(sep, at);
    if (end == std::string::npos) end = full.size();
    if (end > at) names.push_back(full.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

// Compares the names as they were written when added, folding both sides on Windows, so a listing
// can still show the original case.
int TMemPlatform::Find(int dir, const std::string& name) const {
  for (const auto& [entry, node] : Nodes[dir].Entries) {
    if (Windows() ? Lower(entry) == Lower(name) : entry == name) return node;
  }
  return -1;
}

int TMemPlatform::Resolve(const std::string& path, bool* notDir) {
  if (notDir) *notDir = false;
  if (path.empty() || TooLong(path)) return -1;
  std::string root;
  std::vector<std::string> names;
  if (!Split(FullPath(path), root, names)) return -1;
  auto r = Roots.find(Windows() ? Lower(root) : root);
  if (r == Roots.end()) return -1;
  int node = r->second;
  for (const std::string& name : names) {
    // Checked before each step down, so notDir is set only when a file has more names after it; a
    // name that is simply absent leaves it false.
    if (!Nodes[node].Dir) {
      if (notDir) *notDir = true;
      return -1;
    }
    node = Find(node, name);
    if (node < 0) return -1;
  }
  return node;
}

// Returns the node at path, adding what is lacking. The dir flag applies only to a last name that
// is new: names before it become directories, and a node that exists keeps its kind.
int TMemPlatform::Make(const std::string& path, bool dir) {
  std::string root;
  std::vector<std::string> names;
  Split(FullPath(path), root, names);
  const std::string key = Windows() ? Lower(root) : root;
  if (!Roots.count(key)) {
    Roots[key] = static_cast<int>(Nodes.size());
    Nodes.push_back({});
    Nodes.back().Dir = true;
  }
  int node = Roots[key];
  for (size_t i = 0; i < names.size(); ++i) {
    int next = Find(node, names[i]);
    if (next < 0) {
      // Nodes are referred to by index because push_back may move the vector; a reference to the
      // parent held across it would dangle.
      next = static_cast<int>(Nodes.size());
      Nodes.push_back({});
      Nodes.back().Dir = dir || i + 1 < names.size();
      Nodes[node].Entries.emplace_back(names[i], next);
    }
    node = next;
  }
  return node;
}

void TMemPlatform::AddDir(const std::string& path) { Make(path, true); }

void TMemPlatform::AddFile(const std::string& path, const std::string& data) {
  Nodes[Make(path, false)].Data = data;
}

// The new entry leads to the target's own node, so both paths share contents and flags, and
// IdentifyDir gives them the same identity. A missing target is made as a directory.
void TMemPlatform::AddLink(const std::string& path, const std::string& target) {
  const int to = Make(target, true);
  const std::string full = FullPath(path);
  const size_t cut = full.find_last_of(Form().Sep);
  // The cut keeps the separator, so the parent of "/link" is "/" and not an empty path.
  const int parent = Make(full.substr(0, cut + 1), true);
  Nodes[parent].Entries.emplace_back(full.substr(cut + 1), to);
}

void TMemPlatform::SetUnreadable(const std::string& path) {
  Nodes[Make(path, true)].Unreadable = true;
}

void TMemPlatform::SetUnopenable(const std::string& path) {
  Nodes[Make(path, false)].Unopenable = true;
}

void TMemPlatform::AddZeros(const std::string& path, int64_t size) {
  Nodes[Make(path, false)].Zeros = size;
}

void TMemPlatform::HoldUntilCancelled(const std::string& path) {
  Nodes[Make(path, false)].Held = true;
}

// The count is kept in the node, so it adds up over all handles and runs; a path that names
// nothing gives 0.
int64_t TMemPlatform::BytesRead(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  const int node = Resolve(path);
  return node < 0 ? 0 : Nodes[node].Read;
}

void TMemPlatform::ProcessMessages() {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  ++PumpTurns;
}

void TMemPlatform::MessageBeep(unsigned type) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  Beeps.push_back(type);
}

void TMemPlatform::SetSizeless(const std::string& path) {
  Nodes[Make(path, false)].Sizeless = true;
}

// Moves the entry and not the node: open handles, links and the contents of a renamed directory
// stay attached. Does nothing when either parent is missing or the new name is taken; on Windows a
// change of case alone counts as taken.
void TMemPlatform::Rename(const std::string& from, const std::string& to) {
  auto parentOf = [this](const std::string& path, std::string& name) {
    const std::string full = FullPath(path);
    const size_t cut = full.find_last_of(Form().Sep);
    name = full.substr(cut + 1);
    return Resolve(full.substr(0, cut + 1));
  };
  std::string fromName, toName;
  const int fromDir = parentOf(from, fromName);
  const int toDir = parentOf(to, toName);
  if (fromDir < 0 || toDir < 0 || Find(toDir, toName) >= 0) return;
  auto& entries = Nodes[fromDir].Entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (Windows() ? Lower(it->first) == Lower(fromName) : it->first == fromName) {
      // The index is copied out first, since erase ends the life of the entry that it refers to.
      const int node = it->second;
      entries.erase(it);
      Nodes[toDir].Entries.emplace_back(toName, node);
      return;
    }
  }
}

// The mapping serves NetworkForm alone; paths on the drive are still looked up under its letter.
void TMemPlatform::MapDrive(char letter, const std::string& share) {
  Mapped[Lower(letter)] = share;
}

bool TMemPlatform::FileExists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  const int node = Resolve(path);
  return node >= 0 && !Nodes[node].Dir;
}

bool TMemPlatform::DirectoryExists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  const int node = Resolve(path);
  return node >= 0 && Nodes[node].Dir;
}

// A "*" either matches nothing more or takes one character and stays, tried in that order. The
// "*.*" test is repeated at each step of the recursion, so on Windows "a*.*" also matches "abc",
// which has no dot.
bool TMemPlatform::Match(const char* mask, const char* name) const {
  if (Windows() && std::strcmp(mask, "*.*") == 0) return true;
  auto same = [this](char a, char b) { return Windows() ? Lower(a) == Lower(b) : a == b; };
  if (*mask == 0) return *name == 0;
  if (*mask == '*') return Match(mask + 1, name) || (*name != 0 && Match(mask, name + 1));
  if (*name == 0) return false;
  return (*mask == '?' || same(*mask, *name)) && Match(mask + 1, name + 1);
}

// Tells a directory that is not there from one that is there but refuses to be read. Items are
// added after those already in out, and only the new ones are sorted.
plat::ListResult TMemPlatform::ListEntries(const std::string& dir, const std::string& mask,
                                           std::vector<plat::DirItem>& out) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (TooLong(dir + mask) || TooLong(FullPath(dir + mask))) return plat::ListResult::Unreadable;
  bool notDir = false;
  const int node = Resolve(dir.empty() ? "." : dir, &notDir);
  if (node < 0 || !Nodes[node].Dir) return plat::ListResult::Missing;
  if (Nodes[node].Unreadable) return plat::ListResult::Unreadable;
  std::vector<plat::DirItem> found;
  // Windows lists the directory itself and its parent, except in a root.
  std::string root;
  std::vector<std::string> names;
  Split(FullPath(dir.empty() ? "." : dir), root, names);
  // A root splits into no names, which is how it is recognised here.
  if (Windows() && !names.empty()) {
    for (const char* dot : {".", ".."}) {
      if (Match(mask.c_str(), dot)) found.push_back({dot, plat::kAttrDirectory});
    }
  }
  for (const auto& [name, child] : Nodes[node].Entries) {
    if (!Match(mask.c_str(), name.c_str())) continue;
    uint32_t attr = Nodes[child].Dir ? plat::kAttrDirectory : plat::kAttrArchive;
    if (!Windows() && name[0] == '.') attr |= plat::kAttrHidden;
    found.push_back({name, attr});
  }
  // NTFS lists names in order without regard to case; the POSIX layer sorts
  // by bytes.
  std::stable_sort(found.begin(), found.end(), [this](const auto& a, const auto& b) {
    return Windows() ? Lower(a.name) < Lower(b.name) : a.name < b.name;
  });
  out.insert(out.end(), found.begin(), found.end());
  return plat::ListResult::Read;
}

// The node index tells directories apart, so two paths that reach one directory through a link
// compare equal.
bool TMemPlatform::IdentifyDir(const std::string& path, plat::DirIdentity& id) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  const int node = Resolve(path.empty() ? "." : path);
  if (node < 0 || !Nodes[node].Dir) return false;
  id = {1, static_cast<uint64_t>(node)};
  return true;
}

std::string TMemPlatform::NetworkForm(const std::string& fullPath) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (!Windows() || fullPath.size() < 2 || fullPath[1] != ':') return fullPath;
  auto m = Mapped.find(Lower(fullPath[0]));
  // The letter and colon are replaced and the rest kept: with z mapped to "\\srv\share", "z:\x"
  // gives "\\srv\share\x". The share is therefore given without a final separator.
  return m == Mapped.end() ? fullPath : m->second + fullPath.substr(2);
}

std::string TMemPlatform::ShortForm(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  return Resolve(path) >= 0 ? path : std::string();
}

// POSIX: through the kept directory of the name's directory part, resolved
// and kept at its first file in the place of the one used longest ago; a
// name that it does not hold is looked for along the whole path.
int TMemPlatform::OpenTarget(const std::string& name, bool* notDir) {
  const size_t cut = name.rfind('/') + 1;  // 0 when there is no separator
  // A name with no directory part, or with nothing after its last separator, has no use for a kept
  // directory. notDir must not be null on the path through one.
  if (Windows() || cut == 0 || cut == name.size()) return Resolve(name, notDir);
  const std::string dir = name.substr(0, cut);
  size_t k = 0;
  while (k < 2 && !(Kept[k].Node >= 0 && Kept[k].Name == dir)) ++k;
  if (k == 2) {
    const int node = Resolve(dir);
    if (node < 0 || !Nodes[node].Dir) return Resolve(name, notDir);
    // With two slots, the one not used last is the older. Starting from LastKept 0, "/a/" goes to
    // slot 1, "/b/" to slot 0, and "/c/" then replaces "/a/" in slot 1.
    k = 1 - LastKept;
    Kept[k] = {dir, node};
  }
  LastKept = k;
  const int found = Find(Kept[k].Node, name.substr(cut));
  if (found >= 0) {
    *notDir = false;
    return found;
  }
  // The kept directory is forgotten after a miss, so the next open under that text resolves it
  // afresh, for instance after a rename has put another directory there.
  Kept[k].Node = -1;
  return Resolve(name, notDir);
}

bool TMemPlatform::OpenExisting(const std::string& name, int32_t, int32_t& handle, int32_t& error) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (TooLong(name)) {
    error = 206;  // the file name is too long
    return false;
  }
  bool notDir = false;
  const int node = OpenTarget(name, &notDir);
  if (node < 0) {
    // 3 when a file stands where the path needs a directory, 2 when a name is not found.
    error = notDir ? 3 : 2;
    return false;
  }
  if (Nodes[node].Dir || Nodes[node].Unopenable) {
    // A directory cannot be opened as a file: Windows reports 5 and POSIX 2, while a file marked
    // unopenable gives 5 in both forms.
    error = Windows() || Nodes[node].Unopenable ? 5 : 2;
    return false;
  }
  Open.push_back({node, 0});
  // Taken after the push, so handles start at 1. Entries are not removed on closing, so a closed
  // handle's number is never given to another file.
  handle = static_cast<int32_t>(Open.size());
  return true;
}

bool TMemPlatform::ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got,
                             int32_t& error) {
  got = 0;
  std::unique_lock<std::recursive_mutex> hold(Guard);
  if (handle < 1 || handle > static_cast<int32_t>(Open.size()) || Open[handle - 1].Node < 0) {
    error = 6;
    return false;
  }
  const int node = Open[handle - 1].Node;
  if (Nodes[node].Held && Open[handle - 1].Pos > 0) {
    // Past its first read the file waits, once, until a pair before it has
    // ended the run of jobs (or for ten seconds at most).
    Nodes[node].Held = false;
    // The lock must be let go during the wait: the other jobs need it for their own reads, and
    // without those no pair could fail and cancel the run.
    hold.unlock();
    for (int ms = 0; ms < 10000 && !jobCancelled(); ++ms)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    hold.lock();
  }
  // These references are taken only after the wait, because another thread's open may have grown
  // Open and moved its entries meanwhile.
  TOpen& f = Open[handle - 1];
  const TNode& n = Nodes[node];
  const int64_t left = SizeOfNode(n) - f.Pos;
  // The smaller value is chosen in 64 bits before the cast, so a remainder above 4 GiB is not cut.
  // At or past the end, got is 0 and the call still succeeds.
  got = left <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left, count));
  if (got > 0 && n.Zeros >= 0) {
    std::memset(dest, 0, got);
  } else if (got > 0) {
    std::memcpy(dest, n.Data.data() + f.Pos, got);
  }
  f.Pos += got;
  Nodes[node].Read += got;
  return true;
}

// Origin 0 counts from the start, 1 from the current position, 2 from the end. A position past the
// end is accepted, and reads there get nothing; one before the start is refused and leaves the
// file where it was.
bool TMemPlatform::SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (handle < 1 || handle > static_cast<int32_t>(Open.size()) || Open[handle - 1].Node < 0) {
    return false;
  }
  if (origin < 0 || origin > 2) return false;
  TOpen& f = Open[handle - 1];
  const int64_t base[] = {0, f.Pos, SizeOfNode(Nodes[f.Node])};
  if (base[origin] + offset < 0) return false;
  f.Pos = position = base[origin] + offset;
  return true;
}

bool TMemPlatform::SizeOf(int32_t handle, int64_t& size, int32_t& error) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (handle < 1 || handle > static_cast<int32_t>(Open.size()) || Open[handle - 1].Node < 0) {
    error = 6;
    return false;
  }
  // Only this call fails for such a file; reading and seeking still use its real size.
  if (Nodes[Open[handle - 1].Node].Sizeless) {
    error = 5;
    return false;
  }
  size = SizeOfNode(Nodes[Open[handle - 1].Node]);
  return true;
}

// Closing twice, or closing a number that was never given out, has no effect.
void TMemPlatform::CloseFile(int32_t handle) {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  if (handle >= 1 && handle <= static_cast<int32_t>(Open.size())) Open[handle - 1].Node = -1;
}

// Returns the count before adding the step, so with Ticks 100 and TickStep 10 the readings are
// 100, 110, 120; with a step of 0 the clock stands still.
uint32_t TMemPlatform::TickCount() {
  std::lock_guard<std::recursive_mutex> hold(Guard);
  const uint32_t now = Ticks;
  Ticks += TickStep;
  return now;
}
