// A directory listing that fails part way, on the platform's own layer and
// real trees: the layer's fault seam makes the reads of one directory's
// listing fail from a given read on, and the walk must take that directory
// as one it cannot list at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hvrpath.h"
#include "options.h"
#include "quibble_file.h"
#include "swenvs.h"

namespace fs = std::filesystem;

namespace {

std::string sep(std::string s) {
  for (char& c : s)
    if (c == '/') c = hvr_sys->dirSep();
  return s;
}

// The listing whose reads fail, from which read on, and the most reads that
// one of its listings took.
std::string faulty;
unsigned long failFrom;
unsigned long mostReads;

bool countReads(const char* pattern, unsigned long read) {
  if (faulty == pattern) mostReads = std::max(mostReads, read + 1);
  return false;
}

bool failReads(const char* pattern, unsigned long read) {
  return faulty == pattern && read >= failFrom;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;
Pairs pairs;

PairOutcome recordPair(const char* file1, const char* file2, PairOrigin) {
  pairs.emplace_back(file1, file2);
  return {PairOutcome::Kind::SAME, 0};
}

class Listing : public ::testing::Test {
 protected:
  // t1 and t2 alike: a.txt b.txt c.txt sub/x.txt sub/y.txt sub/deeper/z.txt.
  void SetUp() override {
    old_ = fs::current_path();
    root_ =
        fs::temp_directory_path() /
        ("listing-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    for (const char* top : {"t1", "t2"}) {
      fs::create_directories(root_ / top / "sub" / "deeper");
      for (const char* f :
           {"a.txt", "b.txt", "c.txt", "sub/x.txt", "sub/y.txt", "sub/deeper/z.txt"})
        std::ofstream(root_ / top / f) << "x\n";
    }
    fs::current_path(root_);
    hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
    op.complain = 1;
  }
  void TearDown() override {
    hvr_listfault = nullptr;
    op.complain = 0;
    fs::current_path(old_);
    fs::remove_all(root_);
  }

  // The pairs of a walk of t1 against t2 with /S, and what it writes to
  // standard error.
  std::string walk() {
    FileSpecList list;
    addFileSpec(list, "t1", 2);
    addFileSpec(list, "t2", 1);
    ComparePlan plan = planCompare(list, 1);
    freeFileSpecs(list);
    pairs.clear();
    testing::internal::CaptureStdout();  // the notices' copies
    testing::internal::CaptureStderr();
    compareSpecs(plan, recordPair);
    testing::internal::GetCapturedStdout();
    return testing::internal::GetCapturedStderr();
  }

  // How many reads a whole listing of pattern takes (the last of them finds
  // its end).
  unsigned long readsOf(const std::string& pattern) {
    faulty = pattern;
    mostReads = 0;
    hvr_listfault = countReads;
    walk();
    hvr_listfault = nullptr;
    return mostReads;
  }

  fs::path old_;
  fs::path root_;
};

const char* const warningPrefix = "quibble warning: ";

TEST_F(Listing, ASubdirectoryWhoseListingFailsPartWayIsOneThatCannotBeListed) {
  const std::string sub = sep("t1/sub/*");
  const unsigned long whole = readsOf(sub);
  ASSERT_GE(whole, 3u) << "sub lists three entries";
  EXPECT_EQ(pairs.size(), 6u);

  // At the read that would find the end, after every entry was read; at the
  // second read; at the first.
  for (unsigned long from : {whole - 1, 1ul, 0ul}) {
    faulty = sub;
    failFrom = from;
    hvr_listfault = failReads;
    std::string err = walk();
    EXPECT_EQ(pairs, (Pairs{{sep("t1/a.txt"), sep("t2/a.txt")},
                            {sep("t1/b.txt"), sep("t2/b.txt")},
                            {sep("t1/c.txt"), sep("t2/c.txt")}}))
        << "failing from read " << from;
    // Neither its files nor its subdirectory: the one pattern matches nothing.
    EXPECT_EQ(err, warningPrefix + std::string("no files match ") + sub +
                       "\n\n** summary: 4 pairs compared -- same 3, different 0, missing 1\n")
        << "failing from read " << from;
  }
}

TEST_F(Listing, AStartDirectoryWhoseListingFailsPartWayHasNothingCompared) {
  const std::string top = sep("t1/*");
  const unsigned long whole = readsOf(top);
  ASSERT_GE(whole, 5u) << "t1 lists four entries";
  faulty = top;
  failFrom = whole - 1;
  hvr_listfault = failReads;
  EXPECT_EQ(walk(), warningPrefix + std::string("no files match ") + top + "\n");
  EXPECT_TRUE(pairs.empty());
}

}  // namespace
