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

const bool windows = hvr_dirsep == '\\';

std::vector<std::string> visited;
void record(const char* dir) { visited.push_back(dir); }

std::string sep(std::string s) {
  for (char& c : s)
    if (c == '/') c = hvr_dirsep;
  return s;
}

using Dirs = std::vector<std::string>;

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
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
    fs::current_path(old_);
    fs::remove_all(root_);
    hvr_pathalloc = malloc;
  }
  fs::path old_;
  fs::path root_;
};

TEST_F(Sweep, DepthLimitsTheWalk) {
  EXPECT_EQ(sweeper("t", 0, record), 0);
  EXPECT_EQ(visited, Dirs{"t"});
  visited.clear();
  EXPECT_EQ(sweeper("t", 1, record), 0);
  EXPECT_EQ(visited, (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/c")}));
  visited.clear();
  EXPECT_EQ(sweeper("t", 2, record), 0);
  EXPECT_EQ(visited, (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/b/b1"), sep("t/c")}));
}

TEST_F(Sweep, NoLimitWalksDepthFirstEachDirectoryBeforeItsSubdirectories) {
  EXPECT_EQ(sweeper("t", -1, record), 0);
  EXPECT_EQ(visited,
            (Dirs{"t", sep("t/a"), sep("t/b"), sep("t/b/b1"), sep("t/b/b1/deep"), sep("t/c")}));
}

TEST_F(Sweep, OneTrailingSeparatorIsDropped) {
  std::string withSep = sep("t/");
  EXPECT_EQ(sweeper(withSep.c_str(), 1, record), 0);
  EXPECT_EQ(visited.front(), "t");
  EXPECT_EQ(visited.back(), sep("t/c"));
}

TEST_F(Sweep, FileOrNothingIsFailureWithoutACall) {
  EXPECT_EQ(sweeper(sep("t/f.txt").c_str(), -1, record), -1);
  EXPECT_EQ(sweeper("none", -1, record), -1);
  EXPECT_EQ(sweeper("t*", 0, record), -1);
  EXPECT_TRUE(visited.empty());
}

TEST_F(Sweep, EmptyDirectoryIsASuccess) {
  EXPECT_EQ(sweeper(sep("t/a").c_str(), -1, record), 0);
  EXPECT_EQ(visited, Dirs{sep("t/a")});
}

TEST_F(Sweep, RootKeepsItsSeparator) {
  if (windows) GTEST_SKIP() << "walking a whole drive is too much";
  EXPECT_EQ(sweeper("/", 0, record), 0);
  EXPECT_EQ(visited, Dirs{"/"});
}

TEST_F(Sweep, LinkBackUpTheTreeIsSkipped) {
  if (windows) GTEST_SKIP() << "links are made on the host side in the end-to-end cases";
  fs::create_directory_symlink("../..", "t/b/b1/up");  // leads back to t
  fs::create_directory_symlink("../a", "t/c/toa");     // leads sideways: walked
  EXPECT_EQ(sweeper("t", -1, record), 0);
  EXPECT_EQ(visited, (Dirs{"t", "t/a", "t/b", "t/b/b1", "t/b/b1/deep", "t/c", "t/c/toa"}));
}

TEST_F(Sweep, PosixDirectoryNamesWithWildcardCharactersAreWalked) {
  if (windows) GTEST_SKIP() << "such names do not exist on Windows";
  fs::create_directories("t/w*x/y?");
  EXPECT_EQ(sweeper("t", -1, record), 0);
  EXPECT_EQ(visited,
            (Dirs{"t", "t/a", "t/b", "t/b/b1", "t/b/b1/deep", "t/c", "t/w*x", "t/w*x/y?"}));
}

int allocCalls = 0;
int failAt = 0;
void* failingAlloc(size_t size) { return ++allocCalls == failAt ? nullptr : malloc(size); }

void failAllocation(int n) {
  allocCalls = 0;
  failAt = n;
  hvr_pathalloc = failingAlloc;
}

TEST_F(Sweep, NoPathBufferAtTheTop) {
  failAllocation(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sweeper("t", -1, record), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "out of memory in sweeper()\n");
  EXPECT_TRUE(visited.empty());
}

TEST_F(Sweep, NoEntryAtTheTopAfterTheDirectoryWasVisited) {
  failAllocation(2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sweeper("t", -1, record), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "out of memory in sweeper()\n");
  EXPECT_EQ(visited, Dirs{"t"});
}

TEST_F(Sweep, BelowTheTopTheWalkGoesOn) {
  // Calls: t buffer, t entry, t/a buffer (fails: a is skipped), t/b buffer,
  // t/b entry, t/b/b1 buffer, t/b/b1 entry (fails: deep is skipped), ...
  allocCalls = 0;
  hvr_pathalloc = [](size_t size) -> void* {
    ++allocCalls;
    return allocCalls == 3 || allocCalls == 7 ? nullptr : malloc(size);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(sweeper("t", -1, record), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "out of memory in sweeper()\nout of memory in sweeper()\n");
  EXPECT_EQ(visited, (Dirs{"t", sep("t/b"), sep("t/b/b1"), sep("t/c")}));
}

}  // namespace
