// The directory sweeper on real temporary trees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hvrpath.h"
#include "sweeper.h"

namespace fs = std::filesystem;

namespace {

// Runs the sweeper over a small tree made afresh for each test and compares the directories it
// reports, in order, with a written list. The fixture makes the temporary root the working
// directory, so the tests can pass short relative paths. Recorder appends to the shared visited
// list, which has to be cleared between two sweeps of one test, while Leaver keeps its own events
// and also sees when a directory is left.
const bool windows = hvr_sys->dirSep() == '\\';

std::vector<std::string> visited;
struct Recorder final : SweepVisitor {
  void visit(const char* dir) override { visited.push_back(dir); }
} record;

// Lets the expected paths be written with "/" and still match what the sweeper builds with the
// platform's separator.
std::string sep(std::string s) {
  for (char& c : s)
    if (c == '/') c = hvr_sys->dirSep();
  return s;
}

using Dirs = std::vector<std::string>;

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The test's name and a random number keep runs that go on at the same time out of each
    // other's trees.
    root_ =
        fs::temp_directory_path() /
        ("sweeper-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    // t: b/ (b1/ b1/deep/) a/ c/ and a file; sorted on POSIX, by name on Windows.
    for (const char* d : {"t/b/b1/deep", "t/a", "t/c"}) fs::create_directories(root_ / d);
    std::ofstream(root_ / "t/f.txt") << "x\n";
    fs::current_path(root_);
    visited.clear();
  }
  void TearDown() override {
    // The working directory must move out first, since Windows does not remove a directory that a
    // process is standing in.
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  fs::path old_;
  fs::path root_;
};

TEST_F(Sweep, DepthLimitsTheWalk) {
  EXPECT_TRUE(sweeper("t", 0, record));
  EXPECT_EQ(visited, Dirs{"t"});
  visited.clear();
  EXPECT_TRUE(sweeper("t", 1, record));
  EXPECT_EQ(visited, (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/c")}));
  visited.clear();
  EXPECT_TRUE(sweeper("t", 2, record));
  // Depth counts levels below the start: b1 is at level 2 and is reported, deep at level 3 is not.
  EXPECT_EQ(visited, (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/b/b1"), sep("t/c")}));
}

TEST_F(Sweep, NoLimitWalksDepthFirstEachDirectoryBeforeItsSubdirectories) {
  EXPECT_TRUE(sweeper("t", -1, record));
  EXPECT_EQ(visited,
            (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/b/b1"), sep("t/b/b1/deep"), sep("t/c")}));
}

TEST_F(Sweep, OneTrailingSeparatorIsDropped) {
  std::string withSep = sep("t/");
  EXPECT_TRUE(sweeper(withSep.c_str(), 1, record));
  EXPECT_EQ(visited.front(), "t");
  EXPECT_EQ(visited.back(), sep("t/c"));
}

TEST_F(Sweep, FileOrNothingIsFailureWithoutACall) {
  EXPECT_FALSE(sweeper(sep("t/f.txt").c_str(), -1, record));
  EXPECT_FALSE(sweeper("none", -1, record));
  // As a search pattern "t*" would match t, so this shows that the start is taken as a plain name.
  EXPECT_FALSE(sweeper("t*", 0, record));
  EXPECT_TRUE(visited.empty());
}

TEST_F(Sweep, EmptyDirectoryIsASuccess) {
  EXPECT_TRUE(sweeper(sep("t/a").c_str(), -1, record));
  EXPECT_EQ(visited, Dirs{sep("t/a")});
}

TEST_F(Sweep, RootKeepsItsSeparator) {
  if (windows) GTEST_SKIP() << "walking a whole drive is too much";
  // Dropping this separator as in "t/" would leave an empty path. Depth 0 keeps the test from
  // walking the whole file system.
  EXPECT_TRUE(sweeper("/", 0, record));
  EXPECT_EQ(visited, Dirs{"/"});
}

TEST_F(Sweep, LinkBackUpTheTreeIsSkipped) {
  if (windows) GTEST_SKIP() << "links are made on the host side in the end-to-end cases";
  // A link's target is resolved from the directory that holds it, so "../.." in t/b/b1 is t, and
  // following it would go round without end.
  fs::create_directory_symlink("../..", "t/b/b1/up");  // leads back to t
  fs::create_directory_symlink("../a", "t/c/toa");     // leads sideways: walked
  EXPECT_TRUE(sweeper("t", -1, record));
  EXPECT_EQ(visited, (Dirs{"t", "t/a", "t/b", "t/b/b1", "t/b/b1/deep", "t/c", "t/c/toa"}));
}

TEST_F(Sweep, PosixDirectoryNamesWithWildcardCharactersAreWalked) {
  if (windows) GTEST_SKIP() << "such names do not exist on Windows";
  // Taken as a pattern, w*x could match other names too; the walk has to list exactly this
  // directory to reach y?.
  fs::create_directories("t/w*x/y?");
  EXPECT_TRUE(sweeper("t", -1, record));
  EXPECT_EQ(visited,
            (Dirs{"t", "t/a", "t/b", "t/b/b1", "t/b/b1/deep", "t/c", "t/w*x", "t/w*x/y?"}));
}

// A visitor that leaves out a name and writes down every visit and leave,
// the leave with the directory's text as the visit had it.
struct Leaver final : SweepVisitor {
  void visit(const char* dir) override { events.push_back(std::string("visit ") + dir); }
  // Refusing b1 also hides deep below it, and neither gets a visit or a leave.
  bool enters(const char* name) override { return std::string(name) != "b1"; }
  // entered is false when the subdirectories were not gone through, be it for the depth limit or
  // for a failed listing.
  void leave(const char* dir, bool entered) override {
    events.push_back(std::string(entered ? "leave " : "leave, not entered, ") + dir);
  }
  std::vector<std::string> events;
};

TEST_F(Sweep, ANameLeftOutIsNotEnteredAndEachDirectoryIsLeftAfterItsSubdirectories) {
  Leaver walk;
  EXPECT_TRUE(sweeper(sep("t/").c_str(), -1, walk));
  // t/b counts as entered although its only subdirectory was refused, because its listing was
  // read.
  EXPECT_EQ(walk.events,
            (Dirs{"visit t", "visit " + sep("t/a"), "leave " + sep("t/a"), "visit " + sep("t/b"),
                  "leave " + sep("t/b"), "visit " + sep("t/c"), "leave " + sep("t/c"), "leave t"}));
  Leaver top;
  EXPECT_TRUE(sweeper("t", 0, top));
  EXPECT_EQ(top.events, (Dirs{"visit t", "leave, not entered, t"}));
}

// Kept outside the test because a lambda that serves as a plain function pointer cannot capture.
std::string faulty;  // the pattern whose listing fails

TEST_F(Sweep, ADirectoryThatCannotBeListedIsLeftNotEntered) {
  // The hook compares the whole search pattern, so only the listing of t/b fails and its siblings
  // are read as usual.
  faulty = sep("t/b/*");
  hvr_listfault = [](const char* pattern, unsigned long) { return faulty == pattern; };
  Leaver walk;
  bool swept = sweeper("t", -1, walk);
  // Reset before the checks so that the fault cannot reach a later sweep.
  hvr_listfault = nullptr;
  // A failed listing below the start does not fail the sweep: t/c is still walked after t/b.
  EXPECT_TRUE(swept);
  EXPECT_EQ(walk.events, (Dirs{"visit t", "visit " + sep("t/a"), "leave " + sep("t/a"),
                               "visit " + sep("t/b"), "leave, not entered, " + sep("t/b"),
                               "visit " + sep("t/c"), "leave " + sep("t/c"), "leave t"}));
}

}  // namespace
