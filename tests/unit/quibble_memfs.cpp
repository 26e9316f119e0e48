// The in-memory file system of the unit tests.
#include "quibble_memfs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "hvrpath.h"
#include "wildmatch.h"

// Keeps trees of nodes in memory and answers path, open, read and listing calls from them, under
// Windows or POSIX rules chosen at construction. The text of a path becomes a root and a list of
// parts in absolute; walk follows these through child, while make adds the nodes that are absent.
// Each node is owned by its parent's children or by the roots, and rename moves the owner without
// moving the node, so the plain pointers in links and kept directories still hold. Open files and
// listings are copies taken when they start, so later changes to the tree do not reach them.
struct MemFs::Node {
  std::string name;  // a root's is its text: "C:", "\\server\share" or "/"
  bool isDir = false;
  unsigned attrib = 0;
  std::string text;
  int64_t mtime = 0;
  Node* target = nullptr;   // a link: the directory it leads to
  bool unlistable = false;  // its listing fails
  std::vector<std::unique_ptr<Node>> children;

  // Children, unlistable and the directory test go through here; a link's own name and attributes
  // are read from the link itself.
  Node* real() { return target != nullptr ? target : this; }
};

namespace {

// A finished listing. next is the entry findNext gives next; it starts at 1 because findFirst
// hands out entry 0 itself.
struct MemFind {
  std::vector<DirEntry> entries;
  size_t next = 0;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// A null node is for "." and "..", which get size and time 0. For a link these are the link's own,
// while mtime() gives the target's time. snprintf cuts a name too long for the field.
DirEntry entryOf(const std::string& name, unsigned attrib, const MemFs::Node* node) {
  DirEntry e{};
  e.attrib = attrib;
  e.writeTime = node != nullptr ? node->mtime : 0;
  e.size = node != nullptr ? node->text.size() : 0;
  snprintf(e.name, sizeof e.name, "%s", name.c_str());
  return e;
}

}  // namespace

MemFs::MemFs(Form form) : form_(form) { rootOf(windows() ? "C:" : "/", true); }

// Defined here, where Node is a complete type, as destroying the unique_ptrs to it requires.
MemFs::~MemFs() = default;

bool MemFs::sameName(const std::string& a, const std::string& b) const {
  return windows() ? lower(a) == lower(b) : a == b;
}

// "*" any run of characters, "?" one character; without regard to case on
// Windows.
bool MemFs::match(const char* pat, const char* name) const {
  return wildMatch(pat, name, windows());
}

MemFs::Node* MemFs::rootOf(const std::string& key, bool make) {
  for (auto& r : roots_)
    if (sameName(r->name, key)) return r.get();
  if (!make) return nullptr;
  roots_.push_back(std::make_unique<Node>());
  roots_.back()->name = key;
  roots_.back()->isDir = true;
  return roots_.back().get();
}

// Works on the text alone and returns false where no root can be named, as for "\\server" or
// "1:x". A relative path starts from the current directory's parts: in C:\a\b, "..\x" gives root
// "C:" and parts a, x. As ".." is taken out before links are followed, "link\.." is the directory
// that holds the link.
bool MemFs::absolute(const std::string& path, std::string* root,
                     std::vector<std::string>* parts) const {
  parts->clear();
  size_t at = 0;
  if (!windows()) {
    *root = "/";
    if (path.empty() || path[0] != '/') *parts = posixCwd_;
  } else {
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && sep(path[0]) && sep(path[1])) {  // \\server\share
      // For "\\srv\share\d", s1 is 5 and s2 is 11, so the root is "\\srv\share" and the parts are
      // read from 11 on.
      size_t s1 = path.find_first_of("\\/", 2);
      if (s1 == std::string::npos || s1 == 2) return false;
      size_t s2 = path.find_first_of("\\/", s1 + 1);
      if (s2 == s1 + 1) return false;
      *root = "\\\\" + path.substr(2, s1 - 2) + "\\" +
              path.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
      at = s2 == std::string::npos ? path.size() : s2;
    } else {
      char drive = drive_;
      if (path.size() >= 2 && path[1] == ':') {
        if (!isalpha(static_cast<unsigned char>(path[0]))) return false;
        // Upper case, because driveCwd_ is looked up by the exact character: "c:x" and "C:x" must
        // find the same directory.
        drive = static_cast<char>(toupper(static_cast<unsigned char>(path[0])));
        at = 2;
      }
      *root = std::string(1, drive) + ":";
      // "D:x" starts from D's own current directory, "D:\x" from its root. A drive without a kept
      // directory starts at its root.
      if (at >= path.size() || !sep(path[at])) {
        auto cwd = driveCwd_.find(drive);
        if (cwd != driveCwd_.end()) *parts = cwd->second;
      }
    }
  }
  while (at < path.size()) {
    size_t end = at;
    while (end < path.size() && !(path[end] == '/' || (windows() && path[end] == '\\'))) ++end;
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      // At the root ".." has no effect.
      if (!parts->empty()) parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    at = end + 1;
  }
  return true;
}

MemFs::Node* MemFs::child(Node* dir, const std::string& name) const {
  for (auto& c : dir->real()->children)
    if (sameName(c->name, name)) return c.get();
  return nullptr;
}

// Finds what path names, following links.
bool MemFs::walk(const std::string& path, Node** found, std::vector<std::string>* parts,
                 std::string* root) {
  *found = nullptr;
  // Once this succeeds, root and parts stay filled even if the walk then finds nothing. A link in
  // the middle is followed, but one at the end is returned as itself, so callers use real() to
  // reach the directory.
  if (!absolute(path, root, parts)) return false;
  Node* node = rootOf(*root, false);
  for (const std::string& part : *parts) {
    if (node == nullptr || !node->real()->isDir) return false;
    node = child(node, part);
  }
  *found = node;
  return node != nullptr;
}

MemFs::Node* MemFs::resolve(const std::string& path) {
  Node* node;
  std::vector<std::string> parts;
  std::string root;
  return walk(path, &node, &parts, &root) ? node : nullptr;
}

// Missing parents become directories and only the last part takes isDir: "/a/b/f" with false gives
// directories a and b and a file f. A node that exists is returned with its kind unchanged.
MemFs::Node* MemFs::make(const std::string& path, bool isDir) {
  std::string root;
  std::vector<std::string> parts;
  if (!absolute(path, &root, &parts)) throw std::invalid_argument("no root in " + path);
  Node* node = rootOf(root, true);
  for (size_t i = 0; i < parts.size(); ++i) {
    Node* next = child(node, parts[i]);
    if (next == nullptr) {
      // Added to the target when node is a link. The vector may reallocate as it grows, but that
      // moves only the unique_ptrs, so Node pointers held elsewhere stay valid.
      node->real()->children.push_back(std::make_unique<Node>());
      next = node->real()->children.back().get();
      next->name = parts[i];
      next->isDir = isDir || i + 1 < parts.size();
    }
    node = next;
  }
  return node;
}

void MemFs::dir(const std::string& path, unsigned attrib) { make(path, true)->attrib = attrib; }

void MemFs::file(const std::string& path, const std::string& text, int64_t mtime, unsigned attrib) {
  Node* node = make(path, false);
  node->text = text;
  node->mtime = mtime;
  node->attrib = attrib;
}

void MemFs::link(const std::string& path, const std::string& target) {
  // The target must exist already; it is checked before make, so a refused link leaves no node
  // behind.
  Node* to = resolve(target);
  if (to == nullptr || !to->real()->isDir) throw std::invalid_argument("no directory " + target);
  make(path, true)->target = to->real();
}

// Set on the directory behind a link, so listing it fails by either path.
void MemFs::unlistable(const std::string& path) { make(path, true)->real()->unlistable = true; }

void MemFs::rename(const std::string& from, const std::string& to) {
  auto split = [this](const std::string& path, std::string* base) {
    size_t cut = path.size();
    while (cut > 0 && !isDirSep(path[cut - 1])) --cut;
    *base = path.substr(cut);
    Node* parent = resolve(cut == 0 ? "." : path.substr(0, cut));
    if (parent == nullptr || base->empty()) throw std::invalid_argument("cannot rename " + path);
    return parent->real();
  };
  std::string fromName, toName;
  // Both parents, the free new name and the old entry are checked before anything moves, so an
  // exception leaves the tree as it was.
  Node* fromDir = split(from, &fromName);
  Node* toDir = split(to, &toName);
  if (child(toDir, toName) != nullptr) throw std::invalid_argument(to + " exists");
  auto& kids = fromDir->children;
  auto it = std::find_if(kids.begin(), kids.end(), [&](const std::unique_ptr<Node>& c) {
    return sameName(c->name, fromName);
  });
  if (it == kids.end()) throw std::invalid_argument("no " + from);
  std::unique_ptr<Node> moved = std::move(*it);
  // Erased before the push_back below: both directories can be the same one, and growing its
  // vector would invalidate the iterator.
  kids.erase(it);
  moved->name = toName;
  toDir->children.push_back(std::move(moved));
}

void MemFs::cd(const std::string& path) {
  std::string root;
  std::vector<std::string> parts;
  if (!absolute(path, &root, &parts)) throw std::invalid_argument("no root in " + path);
  // The directory is created if absent, so a test can change to one it has not made.
  make(path, true);
  if (windows()) {
    drive_ = root[0];
    driveCwd_[drive_] = parts;
  } else {
    posixCwd_ = parts;
  }
}

// The product's own rules of the form.
const PathRules& MemFs::rules() const { return windows() ? windowsRules : posixRules; }

// Windows resolves the full form by the text alone, whether or not it exists,
// and keeps a trailing separator; POSIX gives the full form of what exists.
char* MemFs::fullPath(const char* path) {
  // The result comes from strdup and the caller frees it. On Windows in C:\a, "sub\" gives
  // "C:\a\sub\" and "C:\" stays "C:\".
  std::string root;
  std::vector<std::string> parts;
  if (!absolute(path, &root, &parts)) return nullptr;
  if (!windows() && resolve(path) == nullptr) return nullptr;
  std::string full = windows() ? root : "";
  for (const std::string& part : parts) full += dirSep() + part;
  size_t len = strlen(path);
  // A bare root ends up here too: "C:" gains its separator, and the empty POSIX text becomes "/".
  if (full.size() <= root.size() ||
      (windows() && len > 0 && isDirSep(path[len - 1]) && !parts.empty()))
    full += dirSep();
  if (!windows() && full.size() > 1 && full.back() == '/') full.pop_back();
  return strdup(full.c_str());
}

bool MemFs::pathFits(const char* path) {
  if (!windows()) return true;
  // Both the text as given and its full form must stay below 260 characters, so a short relative
  // path can fail in a deep current directory.
  if (strlen(path) >= 260) return false;
  char* full = fullPath(path);
  bool fits = full != nullptr && strlen(full) < 260;
  free(full);
  return fits;
}

// POSIX: through the kept directory of the path's directory part, which is
// resolved and kept at its first file; a name it does not hold is looked
// for along the whole path.
MemFs::Node* MemFs::openTarget(const std::string& path) {
  size_t base = path.rfind('/');
  if (windows() || base == std::string::npos || base == 0 || base + 1 == path.size())
    return resolve(path);
  const std::string dir = path.substr(0, base);
  KeptDir* slot = nullptr;
  // The key is the directory's text, not what it leads to now. After "/d/f" is opened and /d
  // renamed to /e, opening "/d/f" still reads the file in /e, even if a new /d/f exists, until
  // findFirst empties the slots.
  for (KeptDir& k : kept_)
    if (k.used && k.dir == dir) slot = &k;
  if (slot == nullptr) {
    slot = &kept_[nextKept_];
    // The two slots are replaced in turn, whichever was used last. A directory that was not found
    // is kept as well, with a null node.
    nextKept_ = 1 - nextKept_;
    Node* node = resolve(dir);
    *slot = KeptDir{dir, node != nullptr && node->real()->isDir ? node->real() : nullptr, true};
  }
  Node* found = slot->node == nullptr ? nullptr : child(slot->node, path.substr(base + 1));
  return found != nullptr ? found : resolve(path);
}

EntryKind MemFs::entryKind(const char* path) {
  Node* node = resolve(path);
  if (node == nullptr) return EntryKind::NOTHING;
  return node->real()->isDir ? EntryKind::DIRECTORY : EntryKind::FILE;
}

SysFile MemFs::openRead(const char* path, bool, bool* whole) {
  *whole = true;
  Node* node = openTarget(path);
  if (node == nullptr || node->real()->isDir) return noFile;
  // The text is copied, so a later file() on the same path does not change what this handle reads.
  openFiles_.push_back(OpenFile{node->text, 0});
  return static_cast<SysFile>(openFiles_.size() - 1);
}

SysFile MemFs::openStdin(bool* whole) {
  *whole = false;
  return noFile;
}

ptrdiff_t MemFs::readFile(SysFile file, void* buf, size_t size) {
  OpenFile& f = openFiles_.at(static_cast<size_t>(file));
  // At the end of the text n is 0, which is returned as the end of the file.
  size_t n = std::min(size, f.text.size() - f.pos);
  memcpy(buf, f.text.data() + f.pos, n);
  f.pos += n;
  return static_cast<ptrdiff_t>(n);
}

// The element stays in the vector because handles are indexes into it; removing it would shift the
// later ones.
void MemFs::closeFile(SysFile file) { openFiles_.at(static_cast<size_t>(file)).text.clear(); }

bool MemFs::mtime(const char* path, int64_t* seconds) {
  Node* node = resolve(path);
  if (node == nullptr) return false;
  *seconds = node->real()->mtime;
  return true;
}

// Windows: the last component (after the last "\", "/" or ":") is looked up
// in the directory of what comes before it, after "." and ".." are resolved;
// a root has no entry. POSIX: as the platform layer does it: a name without
// wildcards is found where it exists, "." and ".." under the name of the
// directory they lead to.
SysFindResult MemFs::findFirst(const char* pattern, DirEntry* entry, bool, SysFind* handle) {
  *handle = nullptr;
  // A new listing forgets the kept directories, so the next open resolves its directory afresh.
  for (KeptDir& k : kept_) k = KeptDir{};
  std::string text(pattern);
  size_t cut = text.size();
  while (cut > 0 && !isPathBreak(text[cut - 1])) --cut;
  std::string last = text.substr(cut);
  if (last.empty()) return FIND_MISSING;
  auto find = std::make_unique<MemFind>();
  auto attribOf = [this](Node* n, const std::string& name) {
    // The directory bit comes from the target, the other bits from the entry itself.
    unsigned a = n->attrib | (n->real()->isDir ? unsigned{ATTR_SUBDIR} : 0u);
    if (!windows() && name[0] == '.') a |= ATTR_HIDDEN;
    return a;
  };

  if (!hvr_haswildcard(last.c_str())) {
    std::string root;
    std::vector<std::string> parts;
    Node* node;
    if (!walk(text, &node, &parts, &root)) return FIND_MISSING;
    std::string name;
    if (!windows()) {
      // Reported as missing, since entryOf would otherwise return a shortened name.
      if (last.size() >= sizeof(DirEntry::name)) return FIND_MISSING;
      name = last == "." || last == ".." ? (parts.empty() ? "/" : parts.back()) : last;
    } else {
      if (parts.empty()) return FIND_MISSING;  // a root
      // The stored spelling: asking for "A.TXT" finds "a.txt" under that name.
      name = node->name;
    }
    find->entries.push_back(entryOf(name, attribOf(node, name), node));
  } else {
    std::string dirPart = text.substr(0, cut);
    if (!windows() && dirPart.empty()) dirPart = ".";
    std::string root;
    std::vector<std::string> parts;
    Node* dir;
    // "C:*.txt" leaves "C:", the current directory of that drive; an empty part means the current
    // directory.
    if (!walk(dirPart.empty() ? "." : dirPart, &dir, &parts, &root) || !dir->real()->isDir)
      return FIND_MISSING;
    // Only a wildcard pattern gets here; a plain name in an unlistable directory is still found
    // above.
    if (dir->real()->unlistable) return FIND_UNREADABLE;
    std::vector<Node*> kids;
    for (auto& c : dir->real()->children) kids.push_back(c.get());
    // Sorted, so the order of creation does not show. "a" comes before "B" on Windows and after it
    // on POSIX.
    std::sort(kids.begin(), kids.end(), [this](const Node* a, const Node* b) {
      return windows() ? lower(a->name) < lower(b->name) : a->name < b->name;
    });
    // A root has no "." or ".."; elsewhere they come first, if the pattern matches them.
    if (windows() && !parts.empty())
      for (const char* dot : {".", ".."})
        if (match(last.c_str(), dot)) find->entries.push_back(entryOf(dot, ATTR_SUBDIR, nullptr));
    for (Node* k : kids)
      if (match(last.c_str(), k->name.c_str()))
        find->entries.push_back(entryOf(k->name, attribOf(k, k->name), k));
  }
  if (find->entries.empty()) return FIND_MISSING;
  *entry = find->entries[0];
  // From here the caller owns the listing and gives it back through findClose; the earlier returns
  // free it with the unique_ptr.
  find->next = 1;
  *handle = find.release();
  return FIND_READ;
}

bool MemFs::findNext(SysFind handle, DirEntry* entry) {
  auto* find = static_cast<MemFind*>(handle);
  if (find == nullptr || find->next >= find->entries.size()) return false;
  *entry = find->entries[find->next++];
  return true;
}

void MemFs::findClose(SysFind handle) { delete static_cast<MemFind*>(handle); }

bool MemFs::dirId(const char* path, SysDirId* id) {
  Node* node = resolve(path);
  if (node == nullptr || !node->real()->isDir) return false;
  id->volume = 1;
  // The address of the real node, so a directory and a link to it have the same identity, and
  // renaming does not change it.
  id->index = reinterpret_cast<uintptr_t>(node->real());
  return true;
}

bool MemFs::isConsole(FILE*) { return false; }

// Advances 10 ms a call, so measured times depend on the number of calls and not on the machine.
uint32_t MemFs::clockMs() { return clock_ += 10; }

void MemFs::formatTime(int64_t seconds, const char* format, char* buf, size_t size) {
  time_t t = static_cast<time_t>(seconds);
  if (size == 0) return;
  // Ended first, so buf is an empty string if gmtime gives null. UTC keeps the text independent of
  // the local time zone.
  buf[0] = '\0';
  if (struct tm* tmv = gmtime(&t)) strftime(buf, size, format, tmv);
}

namespace {
// Shared state, because the hook below is a lambda without captures. Two FailPathAllocs objects
// must therefore not overlap: the second replaces the first one's calls, and either destructor
// removes the hook.
std::set<int> failingCalls;
int pathAllocCalls = 0;
}  // namespace

FailPathAllocs::FailPathAllocs(std::set<int> calls) {
  failingCalls = std::move(calls);
  pathAllocCalls = 0;
  // Calls count from 1 since construction: {1, 3} makes the first and third allocations fail and
  // lets the second through.
  hvr_allocfault = [](size_t) { return failingCalls.count(++pathAllocCalls) != 0; };
}

FailPathAllocs::~FailPathAllocs() { hvr_allocfault = nullptr; }
