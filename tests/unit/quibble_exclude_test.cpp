// Names left out of a multiple compare, and the files that only the second
// tree holds, on the in-memory file system in the path forms of both
// platforms; the exclusion file on the real disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "exclude.h"
#include "hvrpath.h"
#include "options.h"
#include "quibble_file.h"
#include "quibble_memfs.h"

namespace {

using Texts = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class Exclude : public ::testing::TestWithParam<MemFs::Form> {
 protected:
  Exclude() : fs_(GetParam()), use_(fs_) { setDefaultOptions(); }
  ~Exclude() override { setDefaultOptions(); }
  bool windows() const { return GetParam() == MemFs::WINDOWS; }
  std::string sep(std::string s) const {
    for (char& c : s)
      if (c == '/') c = fs_.dirSep();
    return s;
  }
  ComparePlan plan(const std::vector<const char*>& args, int subdirs, bool extra = false) {
    FileSpecList list;
    for (size_t i = 0; i < args.size(); ++i)
      addFileSpec(list, args[i], static_cast<int>(args.size() - i));
    ComparePlan made = planCompare(list, subdirs, &exclude_, extra);
    freeFileSpecs(list);
    return made;
  }
  MemFs fs_;
  UseSys use_;
  Exclusions exclude_;
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, Exclude, ::testing::Values(MemFs::WINDOWS, MemFs::POSIX),
                         MemFsFormName());

TEST_P(Exclude, NamesMatchByThePlatformsWildcardRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool onWindows, onPosix;
  };
  const std::vector<Case> cases = {
      {"*.o", "main.o", true, true},    {"*.o", "main.O", true, false},
      {"BUILD", "build", true, false},  {"*.o", "main.obj", false, false},
      {"?.c", "a.c", true, true},       {"?.c", "ab.c", false, false},
      {"*", ".git", true, true},        {".*", ".git", true, true},
      {"*.*", "Makefile", true, false}, {"a.*", "a", true, false},
      {"a.*", "ab", false, false},      {"a.b.*", "a.b", true, false},
      {"[ab].c", "a.c", false, false},  {"[ab].c", "[ab].c", true, true},
      {"*~", "notes~", true, true},
  };
  for (const Case& c : cases) {
    Exclusions e;
    e.add(c.pattern);
    EXPECT_EQ(e.excludes(c.name), windows() ? c.onWindows : c.onPosix)
        << c.pattern << " against " << c.name;
  }
  Exclusions none;
  EXPECT_FALSE(none.excludes("a"));
  Exclusions two;
  two.add("*.o");
  two.add(".git");
  EXPECT_TRUE(two.excludes(".git"));
  EXPECT_TRUE(two.excludes("x.o"));
  EXPECT_FALSE(two.excludes("x.c"));
}

TEST_P(Exclude, APatternThatHoldsAPathEndsTheRun) {
  const char* const alert = "user alert: --exclude takes a name, not a path: ";
  EXPECT_EXIT(exclude_.add("sub/x.o"), ::testing::ExitedWithCode(255),
              std::string(alert) + "sub/x\\.o\n");
  if (windows()) {
    EXPECT_EXIT(exclude_.add("sub\\x.o"), ::testing::ExitedWithCode(255),
                std::string(alert) + "sub\\\\x\\.o\n");
    EXPECT_EXIT(exclude_.add("c:x.o"), ::testing::ExitedWithCode(255),
                std::string(alert) + "c:x\\.o\n");
  } else {
    exclude_.add("sub\\x.o");  // names may hold both on POSIX
    exclude_.add("c:x.o");
    EXPECT_EQ(exclude_.patterns(), (Texts{"sub\\x.o", "c:x.o"}));
  }
}

TEST_P(Exclude, NamesOfTheFileSpecsThatAreLeftOutTakeNoPart) {
  for (const char* f : {"w/x.c", "w/y.c", "w/dir1/a.c"}) fs_.file(f);
  fs_.dir("w/dir2");
  fs_.dir("w/sub");
  fs_.cd("w");
  exclude_.add("y.*");
  exclude_.add("sub");
  // A directory among the names is an error unless it is left out.
  ComparePlan p = plan({"x.c", "y.c", "sub", "*.c", "dir2"}, 0);
  EXPECT_EQ(Texts(p.names.begin(), p.names.end()), (Texts{"x.c", "*.c"}));
  EXPECT_EQ(p.exclude, &exclude_);
  p = plan({"y.c", "dir2"}, 1);
  EXPECT_TRUE(p.names.empty());
  // A two-file compare leaves nothing out.
  p = plan({"y.c", "x.c"}, 0);
  EXPECT_TRUE(p.single);
  EXPECT_EQ(Texts(p.names.begin(), p.names.end()), (Texts{"y.c", "x.c"}));
  EXPECT_EQ(p.exclude, nullptr);
  if (!windows()) {  // as the shell expands dir1/*
    p = plan({"dir1/a.c", "dir1/y.c", "dir2"}, 0);
    EXPECT_EQ(Texts(p.names.begin(), p.names.end()), (Texts{"a.c"}));
  }
}

// The pairs that the walk hands on: every pair whose second file exists is
// the same, any other is missing.
Pairs pairs;
PairOutcome recordPair(const char* file1, const char* file2, PairOrigin) {
  pairs.emplace_back(file1, file2);
  if (hvr_pathkind(file2) != PATH_FILE) return {PairOutcome::Kind::MISSING, 0};
  return {PairOutcome::Kind::SAME, 0};
}

// Runs the plan at /Q3; returns standard output (the extras) and puts
// standard error (the summary) into *summary.
std::string walk(const ComparePlan& plan, std::string* summary, int* code = nullptr) {
  op.quiet = 3;
  pairs.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int differed = compareSpecs(plan, recordPair);
  fflush(stdout);
  *summary = testing::internal::GetCapturedStderr();
  if (code != nullptr) *code = differed;
  return testing::internal::GetCapturedStdout();
}

TEST_P(Exclude, TheWalkLeavesOutNamesOfBothTreesAndReportsTheSecondTreesOwnFiles) {
  // t1: a.c b.o skip/ (s.c) sub/ (c.c low/ (l.c)); t2: A.C b.o d.c skip/
  // (s.c x.c) sub/ (c.c e.c low/ (l.c)) only/ (f.c x.o deep/ (g.c) skip/
  // (h.c) back, a link to only).
  for (const char* f :
       {"t1/a.c", "t1/b.o", "t1/skip/s.c", "t1/sub/c.c", "t1/sub/low/l.c", "t2/A.C", "t2/b.o",
        "t2/d.c", "t2/skip/s.c", "t2/skip/x.c", "t2/sub/c.c", "t2/sub/e.c", "t2/sub/low/l.c",
        "t2/only/f.c", "t2/only/x.o", "t2/only/deep/g.c", "t2/only/skip/h.c"})
    fs_.file(f);
  fs_.link("t2/only/back", "t2/only");
  exclude_.add("*.o");
  exclude_.add("skip");
  std::string summary;
  int code = -1;
  std::string extras = walk(plan({"t1", "t2"}, 1, true), &summary, &code);

  // A.C is a.c's counterpart on Windows alone.
  EXPECT_EQ(pairs, (Pairs{{sep("t1/a.c"), sep("t2/a.c")},
                          {sep("t1/sub/c.c"), sep("t2/sub/c.c")},
                          {sep("t1/sub/low/l.c"), sep("t2/sub/low/l.c")}}));
  const std::string rest =
      sep("extra: t2/d.c\nextra: t2/sub/e.c\nextra: t2/only/f.c\nextra: t2/only/deep/g.c\n");
  EXPECT_EQ(extras, windows() ? rest : "extra: t2/A.C\n" + rest);
  EXPECT_EQ(summary,
            windows()
                ? "\n** summary: 3 pairs compared -- same 3, different 0, missing 0, extra 4\n"
                : "\n** summary: 3 pairs compared -- same 2, different 0, missing 1, extra 5\n");
  EXPECT_EQ(code, 0);  // extras are no differences

  // Without /S no directory is entered, of either tree.
  extras = walk(plan({"t1", "t2"}, 0, true), &summary);
  EXPECT_EQ(extras, windows() ? sep("extra: t2/d.c\n") : "extra: t2/A.C\nextra: t2/d.c\n");
  // Without --extra nothing of the second tree is looked for.
  extras = walk(plan({"t1", "t2"}, 1), &summary);
  EXPECT_EQ(extras, "");
  EXPECT_EQ(pairs.size(), 3u);
}

TEST_P(Exclude, WhatAFirstDirectoryThatCannotBeListedLacksIsNotTold) {
  // t1: a.c sub/ (unlistable); t2: a.c sub/ (e.c only/ (f.c)) top/ (t.c).
  for (const char* f : {"t1/a.c", "t2/a.c", "t2/sub/e.c", "t2/sub/only/f.c", "t2/top/t.c"})
    fs_.file(f);
  fs_.unlistable("t1/sub");
  std::string summary;
  std::string extras = walk(plan({"t1", "t2"}, 1, true), &summary);
  EXPECT_EQ(pairs, (Pairs{{sep("t1/a.c"), sep("t2/a.c")}}));
  EXPECT_EQ(extras, sep("extra: t2/top/t.c\n"));
  EXPECT_EQ(summary, "\n** summary: 2 pairs compared -- same 1, different 0, missing 1, extra 1\n");
}

// The exclusion file is read from the disk, in the build's working folder.
std::string writeFile(const std::string& name, const std::string& bytes) {
  std::string path = "quibble_exclude_" + name;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

TEST(ExclusionFile, OnePatternALineButEmptyOnes) {
  struct Case {
    const char* bytes;
    Texts patterns;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"\n\r\n\n", {}},
      {"*.o\nbuild\n", {"*.o", "build"}},
      {"*.o\r\nbuild", {"*.o", "build"}},  // no line feed at the end
      {"a\rb\r\r\n\r", {"a\rb\r", "\r"}},  // only the CR before a line feed goes
      {" x \n\t\n", {" x ", "\t"}},        // blanks are name characters
  };
  for (const Case& c : cases) {
    Exclusions e;
    e.addFile(writeFile("lines", c.bytes).c_str());
    EXPECT_EQ(e.patterns(), c.patterns) << c.bytes;
  }
  Exclusions e;
  e.add("first");
  e.addFile(writeFile("more", "second\n").c_str());
  EXPECT_EQ(e.patterns(), (Texts{"first", "second"}));
  e.clear();
  EXPECT_TRUE(e.empty());
}

TEST(ExclusionFile, AFileThatCannotBeReadOrHoldsAPathEndsTheRun) {
  Exclusions e;
  EXPECT_EXIT(e.addFile("quibble_exclude_none"), ::testing::ExitedWithCode(254),
              "user alert: file 'quibble_exclude_none' does not exist\n");
  EXPECT_EXIT(e.addFile("."), ::testing::ExitedWithCode(254),
              "user alert: file '\\.' does not exist\n");
  std::string path = writeFile("path", "*.o\nsub/x\n");
  EXPECT_EXIT(e.addFile(path.c_str()), ::testing::ExitedWithCode(255),
              "user alert: --exclude takes a name, not a path: sub/x\n");
}

}  // namespace
