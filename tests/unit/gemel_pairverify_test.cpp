// The compare of pairs: the verdict and size that each way a pair can end
// gives, from one verifier over every pair in turn, as a run uses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gemel_memfs.h"
#include "pairverify.h"

namespace {

using TKind = TMemPlatform::TKind;

TEST(TPairVerifier, EachEndOfAPairGivesItsVerdictAndSize) {
  TMemPlatform fs(TKind::Posix);
  TUsePlatform use(fs);
  fs.AddFile("/a/same", "data1234");
  fs.AddFile("/b/same", "data1234");
  fs.AddFile("/a/longer", "abc");
  fs.AddFile("/b/longer", "abcd");
  fs.AddFile("/a/differ", "data1234");
  fs.AddFile("/b/differ", "data1235");
  fs.AddFile("/a/short", "abcde");
  fs.AddFile("/b/short", "abcde");
  fs.AddFile("/a/tail", "data12345");
  fs.AddFile("/b/tail", "data1234X");
  fs.AddFile("/a/locked");
  fs.SetUnopenable("/a/locked");
  fs.AddFile("/b/locked");
  fs.AddFile("/a/alone", "x");
  fs.AddFile("/a/empty");
  fs.AddFile("/b/empty");
  // Files whose sizes cannot be told are never taken for the same.
  for (const char* name : {"/a/nosize", "/b/nosize", "/b/nosize2"}) {
    fs.AddFile(name, "x");
    fs.SetSizeless(name);
  }
  fs.AddFile("/a/nosize2", "x");
  const struct {
    const char* name;
    TVerdict verdict;
    int64_t size;
  } rows[] = {
      {"same", TVerdict::Identical, 8},
      {"longer", TVerdict::SizesDiffer, 0},
      {"differ", TVerdict::DataDiffer, 8},
      // Its last word ends inside the bytes where the pair before differed:
      // what the buffers still hold of that pair counts for nothing.
      {"short", TVerdict::Identical, 5},
      {"tail", TVerdict::DataDiffer, 9},
      {"locked", TVerdict::FirstUnopened, 0},
      {"alone", TVerdict::SecondUnopened, 0},
      {"empty", TVerdict::Identical, 0},
      {"nosize", TVerdict::ReadFailed, 0},
      {"nosize2", TVerdict::ReadFailed, 0},
  };
  TPairVerifier verifier;
  for (const auto& row : rows) {
    ::testing::internal::CaptureStdout();
    const TPairResult result =
        verifier.ComparePair(std::string("/a/") + row.name, std::string("/b/") + row.name);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.Verdict, row.verdict) << row.name;
    EXPECT_EQ(result.Identical(), row.verdict == TVerdict::Identical) << row.name;
    EXPECT_EQ(result.Size, row.size) << row.name;
    EXPECT_EQ(result.Rate, 0.0f) << row.name;  // the clock stands still
    EXPECT_EQ(out.rfind("Comparing \"/a/" + std::string(row.name) + "\" and \"/b/", 0), 0u) << out;
  }
}

}  // namespace
