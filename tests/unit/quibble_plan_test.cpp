// The compare plan and the pairing of a multiple compare on the in-memory
// file system, in the path forms of both platforms, whatever the host.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hvrpath.h"
#include "newer.h"
#include "quibble_file.h"
#include "quibble_memfs.h"

namespace {

using Texts = std::vector<std::string>;

enum Forms { BOTH, WIN, POSIX };

// Escapes what the death tests' regular expressions (POSIX and GoogleTest's
// own on Windows) would take for operators.
std::string literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string(".^$*+?()[]{}|\\").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

class Plan : public ::testing::TestWithParam<MemFs::Form> {
 protected:
  // w/: a.txt b.txt x.c y.c y.h, and the directories dir1/ (a.txt) dir2/ sub/.
  Plan() : fs_(GetParam()), use_(fs_) {
    for (const char* f : {"w/a.txt", "w/b.txt", "w/x.c", "w/y.c", "w/y.h", "w/dir1/a.txt"})
      fs_.file(f);
    fs_.dir("w/dir2");
    fs_.dir("w/sub");
    fs_.cd("w");
  }
  bool windows() const { return GetParam() == MemFs::WINDOWS; }
  bool applies(Forms forms) const { return forms == BOTH || (forms == WIN) == windows(); }
  std::string sep(std::string s) const {
    for (char& c : s)
      if (c == '/') c = fs_.dirSep();
    return s;
  }
  ComparePlan plan(const std::vector<const char*>& args, int subdirs) {
    FileSpecList list;
    for (size_t i = 0; i < args.size(); ++i)
      addFileSpec(list, args[i], static_cast<int>(args.size() - i));
    ComparePlan made = planCompare(list, subdirs);
    freeFileSpecs(list);
    return made;
  }
  MemFs fs_;
  UseSys use_;
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, Plan, ::testing::Values(MemFs::WINDOWS, MemFs::POSIX),
                         MemFsFormName());

TEST_P(Plan, SingleOrMultipleWithItsPathsAndNames) {
  struct Case {
    Forms forms;
    std::vector<const char*> args;
    int subdirs;
    bool single;
    const char* pathA;  // with "/" for the form's separator in BOTH rows
    Texts names;
    const char* pathB;
  };
  const std::vector<Case> cases = {
      {BOTH, {"a.txt", "b.txt"}, 0, true, "", {"a.txt", "b.txt"}, ""},
      {BOTH, {"none.txt", "other.txt"}, 0, true, "", {"none.txt", "other.txt"}, ""},
      {BOTH, {"a.txt", "dir2"}, 0, false, "./", {"a.txt"}, "dir2/"},
      {BOTH, {"dir1", "dir2"}, 0, false, "dir1/", {"*"}, "dir2/"},
      {BOTH, {"dir1/", "dir2"}, 0, false, "dir1/", {"*"}, "dir2/"},
      {BOTH, {"*.c", "*.h", "dir2"}, 0, false, "./", {"*.c", "*.h"}, "dir2/"},
      {BOTH, {"dir1/*.c", "dir2/"}, 0, false, "dir1/", {"*.c"}, "dir2/"},
      {BOTH, {"a.txt", "nodir/"}, 0, false, "./", {"a.txt"}, "nodir/"},
      {BOTH, {"a.txt", ".."}, 0, false, "./", {"a.txt"}, "../"},
      {WIN, {"a.txt", "D:"}, 0, false, ".\\", {"a.txt"}, "D:.\\"},
      {WIN, {"C:\\", "dir2"}, 0, false, "C:\\", {"*"}, "dir2\\"},
      {WIN, {"D:x.c", "dir2"}, 0, false, "D:.\\", {"x.c"}, "dir2\\"},
      {WIN, {"DIR1", "Dir2"}, 0, false, "DIR1\\", {"*"}, "Dir2\\"},
      {WIN, {"dir1/*.c", "\\\\srv\\share\\"}, 0, false, "dir1\\", {"*.c"}, "\\\\srv\\share\\"},
      {POSIX, {"dir1/a.txt", "dir1/b.txt", "dir2"}, 0, false, "dir1/", {"a.txt", "b.txt"}, "dir2/"},
      {POSIX, {"dir1", "dir1/b.txt", "dir2"}, 0, false, "dir1/", {"*", "b.txt"}, "dir2/"},
      {POSIX, {"-", "a.txt"}, 0, true, "", {"-", "a.txt"}, ""},
      {POSIX, {"a\\b", "dir2"}, 0, false, "./", {"a\\b"}, "dir2/"},
      {POSIX, {"DIR1", "dir2"}, 0, false, "./", {"DIR1"}, "dir2/"},
  };
  for (const Case& c : cases) {
    if (!applies(c.forms)) continue;
    std::string row = c.args.front() + std::string(" ... ") + c.args.back();
    ComparePlan p = plan(c.args, c.subdirs);
    EXPECT_EQ(p.single, c.single) << row;
    EXPECT_EQ(p.walkDepth, c.subdirs ? -1 : 0) << row;
    EXPECT_EQ(Texts(p.names.begin(), p.names.end()), c.names) << row;
    EXPECT_EQ(p.pathA, c.forms == BOTH ? sep(c.pathA) : c.pathA) << row;
    EXPECT_EQ(p.pathB, c.forms == BOTH ? sep(c.pathB) : c.pathB) << row;
  }
}

TEST_P(Plan, SpecsThatBreakTheRulesEndTheRun) {
  struct Case {
    Forms forms;
    std::vector<const char*> args;
    int subdirs;
    std::string message;
  };
  const std::string longDir = std::string(254, 'n') + "\\";  // too long after "C:\w\"
  const std::vector<Case> cases = {
      {BOTH, {"a.txt"}, 0, "comparison requires at least two file specs"},
      {BOTH, {"a.txt", "b*.txt"}, 0, "last filespec must not contain wild cards ? and *"},
      {BOTH,
       {"*.c", "sub", "dir2"},
       0,
       "'sub' is a directory, but only the first and last specs may have paths"},
      {BOTH,
       {"*.c", "..", "dir2"},
       0,
       "'..' -- only the first and last file specs may contain paths"},
      {BOTH,
       {"a.txt", "b.txt"},
       1,
       "multiple compare--final file spec must be a bare drive or path."},
      {BOTH, {"*.c", "none"}, 0, "multiple compare--final file spec must be a bare drive or path."},
      {WIN,
       {"*.c", "D:x.c", "dir2"},
       0,
       "'D:x.c' -- only the first and last file specs may contain paths"},
      {WIN,
       {"*.c", "SUB", "dir2"},
       0,
       "'SUB' is a directory, but only the first and last specs may have paths"},
      {WIN, {"a.txt", longDir.c_str()}, 0, "path too long: " + longDir},
      {POSIX,
       {"*.c", "dir1/x.c", "dir2"},
       0,
       "'dir1/x.c' -- only the first and last file specs may contain paths"},
      {POSIX, {"-", "dir2"}, 0, "standard input (-) can only be compared with one file"},
      {POSIX, {"-", "-"}, 0, "standard input (-) can only be compared with one file"},
  };
  for (const Case& c : cases) {
    if (!applies(c.forms)) continue;
    EXPECT_EXIT(plan(c.args, c.subdirs), ::testing::ExitedWithCode(255),
                "user alert: " + literal(c.message) + "\n")
        << c.args.front() << " ... " << c.args.back();
  }
}

// The pairs that the walk hands on, and what each gives back: the first
// file's text "diff" is a difference, a second file that does not exist is
// missing, anything else the same.
std::vector<std::pair<std::string, std::string>> pairs;
PairOutcome recordPair(const char* file1, const char* file2, PairOrigin) {
  pairs.emplace_back(file1, file2);
  if (hvr_pathkind(file2) != PATH_FILE) return {PairOutcome::Kind::MISSING, 0};
  if (std::string(hvr_filebase(file1)) == "a.c") return {PairOutcome::Kind::DIFFERENT, 1};
  return {PairOutcome::Kind::SAME, 0};
}

TEST_P(Plan, WalkPairsEachFoundFileWithItsNamesakeAndCounts) {
  // t1: a.c b.c n.h, and empty/ onlyA/ (d.c) sub/ (c.c); t2: a.c B.C sub/
  // (c.c) onlyB/ (e.c).
  for (const char* f : {"t1/a.c", "t1/b.c", "t1/n.h", "t1/onlyA/d.c", "t1/sub/c.c", "t2/a.c",
                        "t2/B.C", "t2/sub/c.c", "t2/onlyB/e.c"})
    fs_.file(f);
  fs_.dir("t1/empty");
  pairs.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(compareSpecs(plan({"t1/*.c", "t2"}, 1), recordPair), 1);
  std::string summary = testing::internal::GetCapturedStderr();

  // The second name is the first tree's spelling, so B.C stands for b.c on
  // Windows only; t1/empty counts as missing without a pair; onlyB is never seen.
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pairs, (Pairs{{sep("t1/a.c"), sep("t2/a.c")},
                          {sep("t1/b.c"), sep("t2/b.c")},
                          {sep("t1/onlyA/d.c"), sep("t2/onlyA/d.c")},
                          {sep("t1/sub/c.c"), sep("t2/sub/c.c")}}));
  EXPECT_EQ(summary, windows()
                         ? "\n** summary: 5 pairs compared -- same 2, different 1, missing 2\n"
                         : "\n** summary: 5 pairs compared -- same 1, different 1, missing 3\n");

  // Without /S the walk stays in path A; a single pair shows no summary.
  pairs.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(compareSpecs(plan({"t1/b.c", "t2/"}, 0), recordPair), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(pairs.size(), 1u);
}

TEST_P(Plan, ADirectoryThatCannotBeListedWholeHasNoneOfItsFilesCompared) {
  // t1: a.c sub/ (b.c c.c low/ (d.c)), sub's listing failing; t2 alike.
  for (const char* f : {"t1/a.c", "t1/sub/b.c", "t1/sub/c.c", "t1/sub/low/d.c", "t2/a.c",
                        "t2/sub/b.c", "t2/sub/c.c", "t2/sub/low/d.c"})
    fs_.file(f);
  fs_.unlistable("t1/sub");
  pairs.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(compareSpecs(plan({"t1/*.c", "t2"}, 1), recordPair), 1);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pairs, (Pairs{{sep("t1/a.c"), sep("t2/a.c")}}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\n** summary: 2 pairs compared -- same 0, different 1, missing 1\n");
}

TEST_P(Plan, PathsOfThePlanThatDoNotExistEndTheRun) {
  EXPECT_EXIT(compareSpecs(plan({"nodir/*.c", "dir2"}, 0), recordPair),
              ::testing::ExitedWithCode(254),
              "user alert: path " + literal(sep("nodir/")) + " does not exist\n");
  EXPECT_EXIT(compareSpecs(plan({"a.txt", "none.txt"}, 0), recordPair),
              ::testing::ExitedWithCode(254), "user alert: file 'none\\.txt' does not exist\n");
}

}  // namespace

namespace {

TEST(NewerSecond, PutsTheNewerFileSecondAndLeavesWhatItCannotDate) {
  MemFs fs(MemFs::POSIX);
  UseSys use(fs);
  fs.file("old", "x\n", 100);
  fs.file("new", "x\n", 200);
  fs.file("alsonew", "x\n", 200);
  fs.file("early", "x\n", -100);  // before 1970
  struct Case {
    const char* first;
    const char* second;
    bool swapped;
  };
  for (const Case& c : {
           Case{"new", "old", true},
           Case{"old", "new", false},
           Case{"new", "alsonew", false},  // the same second keeps the order
           Case{"old", "early", true},
           Case{"none", "old", false},  // a name without a time is left where it is
           Case{"new", "none", false},
           Case{"-", "old", true},  // standard input is the newer side
           Case{"new", "-", false},
       }) {
    const char* first = c.first;
    const char* second = c.second;
    orderNewerSecond(&first, &second);
    EXPECT_STREQ(first, c.swapped ? c.second : c.first) << c.first << " " << c.second;
    EXPECT_STREQ(second, c.swapped ? c.first : c.second) << c.first << " " << c.second;
  }
}

}  // namespace
