// An in-memory file system behind the platform layer's interface, in the path
// forms of either platform, so that the path helpers, the walk and the plan
// can be tested for both on one host, without the disk.
//
// Windows form: "\" and "/" separate, drive letters with a current directory
// each, network names (\\server\share), names looked up and matched without
// regard to case, listings in case-blind name order with "." and ".." first
// (as NTFS gives them), and the 260-character path limit. POSIX form: "/"
// alone separates, one root, names case-sensitive, listings in byte order
// without "." and "..", names that begin with "." hidden, no path limit, and
// files opened through the two directories opened from last, as the POSIX
// layer keeps them (a directory search drops them).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sysdep.h"

class MemFs final : public SysDep {
 public:
  enum Form { WINDOWS, POSIX };

  explicit MemFs(Form form);
  ~MemFs();
  MemFs(const MemFs&) = delete;
  MemFs& operator=(const MemFs&) = delete;

  // Building the tree. Paths are in the form's syntax, absolute or relative
  // to the current directory; missing parents are made.
  void dir(const std::string& path, unsigned attrib = 0);
  void file(const std::string& path, const std::string& text = "x\n", int64_t mtime = 0,
            unsigned attrib = 0);
  // A directory link (a symbolic link, a junction): it is the directory that
  // target names, which must exist.
  void link(const std::string& path, const std::string& target);
  // The current directory; on Windows also the current drive.
  void cd(const std::string& path);
  // A directory whose listing fails part way: every search of it is
  // FIND_UNREADABLE (its entries can still be looked up one by one).
  void unlistable(const std::string& path);
  // Renames an entry; to must not exist yet, its parent must.
  void rename(const std::string& from, const std::string& to);

  // SysDep.
  const PathRules& rules() const override;
  bool pathFits(const char* path) override;
  char* fullPath(const char* path) override;
  SysFile openRead(const char* path, bool listed, bool* whole) override;
  SysFile openStdin(bool* whole) override;
  ptrdiff_t readFile(SysFile file, void* buf, size_t size) override;
  void closeFile(SysFile file) override;
  bool mtime(const char* path, int64_t* seconds) override;
  SysFindResult findFirst(const char* pattern, DirEntry* entry, bool namesOnly,
                          SysFind* handle) override;
  bool findNext(SysFind handle, DirEntry* entry) override;
  void findClose(SysFind handle) override;
  bool dirId(const char* path, SysDirId* id) override;
  EntryKind entryKind(const char* path) override;
  bool isConsole(FILE* stream) override;
  uint32_t clockMs() override;
  void formatTime(int64_t seconds, const char* format, char* buf, size_t size) override;

  struct Node;

 private:
  struct Where;
  bool windows() const { return form_ == WINDOWS; }
  bool sameName(const std::string& a, const std::string& b) const;
  bool match(const char* pattern, const char* name) const;
  Node* rootOf(const std::string& key, bool make);
  bool walk(const std::string& path, Node** found, std::vector<std::string>* parts,
            std::string* root);
  // The absolute form of a path: its root key and its components, with "."
  // and ".." resolved; false when it has no root that the form knows.
  bool absolute(const std::string& path, std::string* root, std::vector<std::string>* parts) const;
  Node* resolve(const std::string& path);
  Node* child(Node* dir, const std::string& name) const;
  Node* make(const std::string& path, bool isDir);

  Form form_;
  std::vector<std::unique_ptr<Node>> roots_;
  char drive_ = 'C';                                   // Windows: the current drive
  std::map<char, std::vector<std::string>> driveCwd_;  // Windows: each drive's current directory
  std::vector<std::string> posixCwd_;
  // Files of openRead: each read goes on from pos; a handle is an index.
  struct OpenFile {
    std::string text;
    size_t pos;
  };
  std::vector<OpenFile> openFiles_;
  uint32_t clock_ = 0;
  // POSIX: the directories kept for opens, by the text of their path (null
  // when it names none), each filled in turn.
  struct KeptDir {
    std::string dir;
    Node* node = nullptr;
    bool used = false;
  };
  KeptDir kept_[2];
  int nextKept_ = 0;
  Node* openTarget(const std::string& path);
};

// Puts a layer in the place of hvr_sys for as long as it lives.
class UseSys {
 public:
  explicit UseSys(SysDep& sys) : old_(hvr_sys) { hvr_sys = &sys; }
  ~UseSys() { hvr_sys = old_; }
  UseSys(const UseSys&) = delete;
  UseSys& operator=(const UseSys&) = delete;

 private:
  SysDep* old_;
};

// While it lives, the path helpers' memory requests fail on the given calls,
// counted from 1.
class FailPathAllocs {
 public:
  explicit FailPathAllocs(std::set<int> calls);
  ~FailPathAllocs();
  FailPathAllocs(const FailPathAllocs&) = delete;
  FailPathAllocs& operator=(const FailPathAllocs&) = delete;
};

// Names the forms in the names of tests run in both: "Windows" and "Posix".
struct MemFsFormName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param == MemFs::WINDOWS ? "Windows" : "Posix";
  }
};
