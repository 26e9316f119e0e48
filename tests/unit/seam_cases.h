// The behaviours that quibble's and gemel's platform layers share in POSIX
// form, each one table of cases that every implementation runs: the opener
// of paths longer than the system takes in one call, the directory listing,
// and the opens of files through the directories kept open. The two programs
// share no code, so each layer has a twin in the other and an in-memory
// double beside it; a test file of each program gives each of its two an
// adapter (a TSeam) and runs the tables here against it, so that the four
// cannot drift apart unseen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace seams {

// What is found at a path. Read: the text of the file that an open reads,
// or "(none)" when nothing opens. List: "Missing", "Unreadable", or
// "Read:" and the entries in listing order, each " name", with "/" after a
// directory and "[h]" after a hidden one.
inline const char* const kNone = "(none)";

// One implementation under the tables. Paths are in POSIX form, relative to
// the working directory of the process or absolute; the tables build their
// trees below the folder that Work() names, each case in a folder of its own.
class TSeam {
 public:
  virtual ~TSeam() = default;

  // Why the tables cannot run on this implementation here (the real layer of
  // a Windows build, which the end-to-end tables prove under Wine); empty
  // when they can.
  virtual std::string Unfit() = 0;
  // The folder of the case, relative ("w/") and absolute ("/.../w/"); both
  // end in "/".
  virtual std::string Work() = 0;
  virtual std::string WorkAbsolute() = 0;

  // The tree. rel is relative to the working directory, names separated by
  // single "/", of any length; parents are made on the way.
  virtual void Dir(const std::string& rel) = 0;
  virtual void File(const std::string& rel, const std::string& text) = 0;
  // A directory entry that leads to the directory target.
  virtual void DirLink(const std::string& rel, const std::string& target) = 0;
  // Renames an entry, within the same parent or into another.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Makes every listing of the directory fail; false when this
  // implementation cannot here (the real layer of a user who may read
  // anything).
  virtual bool Unlistable(const std::string& rel) = 0;

  virtual std::string Read(const std::string& path) = 0;
  virtual std::string List(const std::string& dir, const std::string& mask) = 0;
  // True when a listing that matches nothing is "Missing", as a directory
  // that is not there (quibble's search tells the two apart no more).
  virtual bool NoMatchIsMissing() = 0;
};

// ---- The long-path opener ----
//
// A path of PATH_MAX (4096) bytes or more is opened a piece at a time, each
// piece cut at the last separator within its first 4096 bytes (at text
// position 4095 or before). A text with runs of separators before, at, after
// and around such a cut reaches what the same text reaches without a limit.

struct TCutLayout {
  const char* what;
  std::map<size_t, size_t> runs;  // text position where a run begins: its separators
};

inline const std::vector<TCutLayout> kCutLayouts = {
    {"at the cut", {{4095, 2}}},
    {"around the cut", {{4092, 6}}},
    {"ending at the cut", {{4093, 3}}},
    {"just after the cut", {{4096, 3}}},
    {"at both cuts of a path cut twice", {{4095, 2}, {8192, 3}}},
};

// A text that begins with head (which ends in a separator) and goes down
// directories of "d"s, with a run of separators beginning at each position
// of runs and single ones elsewhere: the text (which ends in its last run)
// and the same path with single separators.
struct TRunsPath {
  std::string text;
  std::string plain;
};

inline TRunsPath RunsPath(const std::string& head, const std::map<size_t, size_t>& runs) {
  TRunsPath p{head, head};
  for (const auto& [at, count] : runs) {
    const size_t room = at - p.text.size();  // for names and single separators
    const size_t n = (room + 200) / 201;     // names of 200 characters at most
    const size_t chars = room - (n - 1);
    std::string part;
    for (size_t i = 0; i < n; ++i)
      part += (i ? "/" : "") + std::string(chars / n + (i < chars % n ? 1 : 0), 'd');
    p.text += part + std::string(count, '/');
    p.plain += part + "/";
  }
  return p;
}

// Each layout, relative and absolute, in a folder of its own: the files of
// the directory are read and listed through the text; and the rest after a
// cut at a run is never taken from the root (a path that the directory of
// the text does not hold, but the root does, is not there).
inline void RunLongPaths(TSeam& seam) {
  int n = 0;
  for (const TCutLayout& layout : kCutLayouts) {
    for (bool absolute : {false, true}) {
      SCOPED_TRACE(std::string(layout.what) + (absolute ? " (absolute)" : " (relative)"));
      const std::string folder = "cut" + std::to_string(++n) + "/";
      seam.File(seam.Work() + folder + "other/f.txt", "other\n");
      const std::string head = (absolute ? seam.WorkAbsolute() : seam.Work()) + folder + "deep/";
      const TRunsPath p = RunsPath(head, layout.runs);
      const std::string rel = seam.Work() + folder + "deep/" + p.plain.substr(head.size());
      seam.File(rel + "f.txt", "f\n");
      seam.File(rel + "g.txt", "g\n");
      EXPECT_EQ(seam.Read(p.text + "f.txt"), "f\n");
      EXPECT_EQ(seam.Read(p.text + "g.txt"), "g\n");
      EXPECT_EQ(seam.List(p.text, "*"), "Read: f.txt g.txt");
      EXPECT_EQ(seam.List(p.text, "g*"), "Read: g.txt");
      const std::string fromRoot = seam.WorkAbsolute().substr(1) + folder + "other/f.txt";
      EXPECT_EQ(seam.Read(p.text + fromRoot), kNone);
      EXPECT_EQ(seam.List(p.text + seam.WorkAbsolute().substr(1) + folder + "other/", "*"),
                "Missing");
    }
  }
}

// ---- The listing ----
//
// One directory's entries whose names match a mask, sorted by name in byte
// order, without "." and "..": files, directories (a link to one among
// them), names that begin with "." hidden; a directory that is not there (or
// a path through a file) is missing, one that cannot be listed unreadable.

struct TListCase {
  const char* what;
  const char* dir;  // in the folder of the table
  const char* mask;
  const char* listed;
};

inline const std::vector<TListCase> kListCases = {
    {"every entry, in byte order", "l/", "*",
     "Read: .hid[h] .sub/[h] B.txt Z _x a.txt b.txt ln/ sub/"},
    {"a mask with a star", "l/", "*.txt", "Read: B.txt a.txt b.txt"},
    {"a mask with a question mark", "l/", "?.txt", "Read: B.txt a.txt b.txt"},
    {"case counts", "l/", "b*", "Read: b.txt"},
    {"a hidden name matches a star", "l/", "*hid", "Read: .hid[h]"},
    {"the entries of a link to a directory", "l/ln/", "*", "Read: inner.txt"},
    {"a subdirectory", "l/sub/", "*", "Read: inner.txt"},
    {"an empty directory", "e/", "*", "Read:"},
    {"a mask that matches nothing", "l/", "none*", "Read:"},
    {"a directory that is not there", "none/", "*", "Missing"},
    {"a path through a file", "l/a.txt/", "*", "Missing"},
    {"a directory that cannot be listed", "u/", "*", "Unreadable"},
};

inline void RunListing(TSeam& seam) {
  const std::string w = seam.Work() + "list/";
  for (const char* f : {"b.txt", "a.txt", "B.txt", "Z", "_x", ".hid"})
    seam.File(w + "l/" + f, "x\n");
  seam.File(w + "l/sub/inner.txt", "x\n");
  seam.Dir(w + "l/.sub");
  seam.DirLink(w + "l/ln", w + "l/sub");
  seam.Dir(w + "e");
  seam.File(w + "u/f.txt", "x\n");
  const bool unlistable = seam.Unlistable(w + "u");
  for (const TListCase& c : kListCases) {
    SCOPED_TRACE(c.what);
    std::string listed = c.listed;
    if (listed == "Unreadable" && !unlistable) continue;
    if (listed == "Read:" && seam.NoMatchIsMissing()) listed = "Missing";
    EXPECT_EQ(seam.List(w + c.dir, c.mask), listed);
  }
}

// ---- Opens through kept directories ----
//
// The files of a walk are opened through a descriptor of their directory,
// opened by its path at its first file and kept while its files are
// compared (two of them, one for each tree): a directory renamed or replaced
// after that is read as it was then. A name that the kept directory does not
// hold is looked for along the whole path, so the result is the path's own.

struct TStep {
  char op;  // 'r' read path, which gives arg; 'm' rename path to arg; 'f' file path of text arg
  const char* path;  // in the folder of the case
  const char* arg;
};

struct TKeptCase {
  const char* what;
  std::vector<TStep> steps;
};

// Each case starts from a/one "a1", a/two "a22", a/sub/, b/one "b1", b/two "b22"
// and c/one "c1".
inline const std::vector<TKeptCase> kKeptCases = {
    {"files of two directories by turns",
     {{'r', "a/one", "a1"}, {'r', "b/one", "b1"}, {'r', "a/two", "a22"}, {'r', "b/two", "b22"}}},
    {"a directory renamed after its first file is read as it was",
     {{'r', "a/one", "a1"},
      {'m', "a", "old"},
      {'r', "a/two", "a22"},
      {'r', "b/one", "b1"},
      {'r', "a/one", "a1"}}},
    {"a directory replaced after its first file is read as it was",
     {{'r', "a/one", "a1"}, {'m', "a", "old"}, {'f', "a/two", "new"}, {'r', "a/two", "a22"}}},
    {"a name only the directory now at the path holds is found along the path",
     {{'r', "a/one", "a1"},
      {'m', "a", "old"},
      {'f', "a/three", "new"},
      {'r', "a/three", "new"},
      {'r', "b/three", kNone},
      {'r', "b/one", "b1"}}},
    {"a third directory takes the place of the one used longest ago",
     {{'r', "a/one", "a1"},
      {'r', "b/one", "b1"},
      {'m', "a", "old"},
      {'f', "a/one", "new"},
      {'r', "c/one", "c1"},
      {'r', "a/one", "new"}}},
    {"a directory renamed before its first file is read as it is now",
     {{'m', "a", "old"}, {'f', "a/one", "new"}, {'r', "a/one", "new"}, {'r', "old/two", "a22"}}},
    {"a directory never opens as a file",
     {{'r', "a/one", "a1"}, {'r', "a/sub", kNone}, {'r', "a", kNone}}},
};

inline void RunKeptDirectories(TSeam& seam) {
  int n = 0;
  for (const TKeptCase& c : kKeptCases) {
    SCOPED_TRACE(c.what);
    const std::string w = seam.Work() + "kept" + std::to_string(++n) + "/";
    seam.File(w + "a/one", "a1");
    seam.File(w + "a/two", "a22");
    seam.Dir(w + "a/sub");
    seam.File(w + "b/one", "b1");
    seam.File(w + "b/two", "b22");
    seam.File(w + "c/one", "c1");
    for (const TStep& s : c.steps) {
      SCOPED_TRACE(std::string(1, s.op) + " " + s.path);
      if (s.op == 'r') {
        EXPECT_EQ(seam.Read(w + s.path), s.arg);
      } else if (s.op == 'm') {
        seam.Rename(w + s.path, w + s.arg);
      } else {
        seam.File(w + s.path, s.arg);
      }
    }
  }
}

// Runs a table on a new implementation of type Seam, or skips it where the
// implementation is unfit.
template <class Seam>
void RunOn(void (*table)(TSeam&)) {
  Seam seam;
  if (const std::string unfit = seam.Unfit(); !unfit.empty()) GTEST_SKIP() << unfit;
  table(seam);
}

// ---- On disk ----

// A folder of a case's own below the working directory, for the adapters of
// the real layers: made of names of any length (the working directory goes
// down them one at a time, as the system takes no longer path in one call),
// and removed the same way.
class TDiskTree {
 public:
  TDiskTree() {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    rel_ = "seams-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "-" + std::to_string(std::random_device{}()) + "/";
    fs::create_directory(rel_);
  }
  ~TDiskTree() {
    Remove(rel_.substr(0, rel_.size() - 1));
    std::filesystem::current_path(home_);
  }
  TDiskTree(const TDiskTree&) = delete;
  TDiskTree& operator=(const TDiskTree&) = delete;

  std::string Work() const { return rel_; }
  std::string WorkAbsolute() const { return home_.generic_string() + "/" + rel_; }

  void Dir(const std::string& rel) { Along(rel, nullptr); }
  void File(const std::string& rel, const std::string& text) { Along(rel, &text); }
  void DirLink(const std::string& rel, const std::string& target) {
    std::filesystem::create_directory_symlink(home_ / target, rel);
  }
  void Rename(const std::string& from, const std::string& to) { std::filesystem::rename(from, to); }

 private:
  // Goes down the directories of rel (made where missing) and makes its last
  // name a directory, or a file of text.
  void Along(const std::string& rel, const std::string* text) {
    namespace fs = std::filesystem;
    size_t at = 0;
    for (size_t end; (end = rel.find('/', at)) != std::string::npos; at = end + 1) {
      const std::string name = rel.substr(at, end - at);
      fs::create_directory(name);
      fs::current_path(name);
    }
    if (text == nullptr)
      fs::create_directory(rel.substr(at));
    else
      std::ofstream(rel.substr(at), std::ios::binary) << *text;
    fs::current_path(home_);
  }

  // Removes the entry name of the working directory with everything below.
  void Remove(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code e;
    if (!fs::is_directory(fs::symlink_status(name, e))) {
      fs::remove(name, e);
      return;
    }
    fs::permissions(name, fs::perms::owner_all, fs::perm_options::add, e);
    fs::current_path(name);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    for (const std::string& n : names) Remove(n);
    fs::current_path("..");
    fs::remove(name, e);
  }

  std::filesystem::path home_;
  std::string rel_;
};

}  // namespace seams
