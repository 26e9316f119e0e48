// Runs of pairs compared in jobs (--jobs): the output, the exit code and the
// beeps of 2 and 4 jobs are those of the serial run under each option set,
// with failures inside a job's run of pairs and at the first pair of one;
// and a failing pair ends the jobs after it within a block of their reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "gemel.h"
#include "gemel_memfs.h"
#include "pairverify.h"

namespace {

using TKind = TMemPlatform::TKind;

struct TRunResult {
  int Code;
  std::string Out;
  std::vector<unsigned> Beeps;
};

// A run with --jobs=jobs in front of args, as many jobs as asked whatever
// the processors.
TRunResult RunWith(TMemPlatform* fs, int jobs, std::vector<std::string> args) {
  args.insert(args.begin(), "--jobs=" + std::to_string(jobs));
  if (fs != nullptr) fs->Beeps.clear();
  ::testing::internal::CaptureStdout();
  const int code = GemelMain(args, false);
  TRunResult result{code, ::testing::internal::GetCapturedStdout(), {}};
  if (fs != nullptr) result.Beeps = fs->Beeps;
  return result;
}

std::string Name(int i) {
  std::string name = std::to_string(i);
  return "f" + std::string(2 - name.size(), '0') + name;
}

// 40 pairs, in runs of 16 for the jobs, under a top directory and one below
// it: a data mismatch (f05, in the first run), a file missing in the copy
// (f17, the first pair of the second run), a size mismatch inside it (f20),
// a first file that does not open (f33), files of several blocks, names
// that the exclusions match, and extras in the copy.
class GemelJobs : public ::testing::TestWithParam<TKind> {
 protected:
  TMemPlatform fs{GetParam()};
  TUsePlatform use{fs};
  std::string a, b;

  void SetUp() override {
    const bool windows = GetParam() == TKind::Windows;
    a = windows ? "c:\\src\\" : "/src/";
    b = windows ? "d:\\copy\\" : "/copy/";
    const std::string sep(1, fs.Form().Sep);
    for (int i = 0; i < 40; ++i) {
      // f24 to f39 lie in a subdirectory, listed after the top's files.
      const std::string name = (i >= 24 ? "sub" + sep : "") + Name(i);
      std::string data = "data of " + name;
      if (i % 7 == 3) data = std::string(3 * CompareBlockSize + i, static_cast<char>('a' + i));
      fs.AddFile(a + name, data);
      if (i == 17) continue;
      if (i == 5) data[data.size() - 1] ^= 1;
      if (i == 20) data += 'x';
      fs.AddFile(b + name, data);
    }
    fs.SetUnopenable(a + "sub" + sep + Name(33));
    fs.AddFile(a + "junk.o", "1");
    fs.AddFile(b + "junk.o", "2");
    fs.AddFile(b + "only.txt", "extra");
    fs.AddFile(b + "sub" + sep + "new" + sep + "n", "extra");
  }
};

TEST_P(GemelJobs, WriteWhatTheSerialRunWrites) {
  const std::vector<std::vector<std::string>> optionSets = {
      {},                                  // ends at f05
      {"--exclude=f05"},                   // ends at f17, the first pair of a job
      {"--exclude=f05", "--exclude=f17"},  // ends at f20, inside a job
      {"--keep-going"},
      {"--keep-going", "--extra", "--exclude=*.o"},
      {"--extra", "--exclude=f05", "--exclude=f17", "--exclude=f20", "--exclude=f33"},
      {"--exclude=f05", "--exclude=f17", "--exclude=f20", "--exclude=f33", "--exclude=*.o"},
  };
  for (const std::vector<std::string>& options : optionSets) {
    std::vector<std::string> args = options;
    args.push_back(a);
    args.push_back(b);
    const TRunResult serial = RunWith(&fs, 1, args);
    std::string shown;
    for (const std::string& option : options) shown += option + " ";
    for (int jobs : {2, 4}) {
      const TRunResult parallel = RunWith(&fs, jobs, args);
      EXPECT_EQ(parallel.Code, serial.Code) << shown << jobs << " jobs";
      EXPECT_EQ(parallel.Out, serial.Out) << shown << jobs << " jobs";
      EXPECT_EQ(parallel.Beeps, serial.Beeps) << shown << jobs << " jobs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, GemelJobs, ::testing::Values(TKind::Windows, TKind::Posix),
                         TMemFormName());

// A failing first pair, with pairs of 1 GiB at the head of the later jobs:
// their second reads wait until the failure has ended the run, and not a
// block more of them is read; nothing of them is written.
TEST(GemelJobsEnd, AFailingPairEndsTheLargePairsAfterIt) {
  TMemPlatform fs(TKind::Posix);
  TUsePlatform use(fs);
  std::string first(16 * CompareBlockSize, 'x');
  fs.AddFile("/a/p00", first);
  first.back() = 'y';
  fs.AddFile("/b/p00", first);
  std::vector<std::string> large;
  for (int i = 1; i < 64; ++i) {
    const std::string name = "p" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    if (i % 16 != 0) {
      fs.AddFile("/a/" + name, name);
      fs.AddFile("/b/" + name, name);
      continue;
    }
    large.push_back(name);
    fs.AddZeros("/a/" + name, int64_t{1} << 30);
    fs.AddZeros("/b/" + name, int64_t{1} << 30);
    fs.HoldUntilCancelled("/a/" + name);
  }
  const TRunResult serial = RunWith(&fs, 1, {"/a", "/b"});
  const TRunResult parallel = RunWith(&fs, 4, {"/a", "/b"});
  EXPECT_EQ(parallel.Code, kExitFailed);
  EXPECT_EQ(parallel.Out, serial.Out);
  for (const std::string& name : large) {
    EXPECT_LE(fs.BytesRead("/a/" + name), 2 * CompareBlockSize) << name;
    EXPECT_LE(fs.BytesRead("/b/" + name), 2 * CompareBlockSize) << name;
    EXPECT_EQ(parallel.Out.find(name), std::string::npos) << name;
  }
}

// The platform's own layer, on a tree of the build's working directory: the
// same lines from 4 jobs as from one, once the texts that vary with the
// clock (rates, times, the padding after them) are taken out.
TEST(GemelJobsOnDisk, WriteWhatTheSerialRunWrites) {
  namespace fs = std::filesystem;
  const fs::path top = fs::current_path() / "gemel_jobs_tree";
  fs::remove_all(top);
  for (int i = 0; i < 60; ++i) {
    const std::string rel = "d" + std::to_string(i % 3) + "/" + Name(i);
    for (const char* tree : {"a", "b"}) {
      fs::create_directories(top / tree / ("d" + std::to_string(i % 3)));
      std::ofstream file(top / tree / rel, std::ios::binary);
      file << "contents of " << rel << (i == 41 && tree[0] == 'b' ? "!" : "");
    }
  }
  auto normal = [](const std::string& out) {
    static const std::regex varying(
        " +\r|[0-9][0-9.,]* KB/sec| within [0-9.]+ seconds|"
        "Average transfer speed[^\n]*\n| completed at [^\n]*");
    return std::regex_replace(out, varying, "");
  };
  const std::vector<std::string> args = {"--keep-going", (top / "a").string(),
                                         (top / "b").string()};
  const TRunResult serial = RunWith(nullptr, 1, args);
  const TRunResult parallel = RunWith(nullptr, 4, args);
  EXPECT_EQ(serial.Code, kExitFailed);
  EXPECT_EQ(parallel.Code, serial.Code);
  EXPECT_EQ(normal(parallel.Out), normal(serial.Out));
  EXPECT_NE(serial.Out.find("1 of 60 files differ or could not be read.\n"), std::string::npos)
      << serial.Out;
  fs::remove_all(top);
}

}  // namespace
