// The program body on the in-memory platform, in both path forms: the whole
// output of a verified tree, and the ends of runs that fail. The clock stands
// still, so every rate and time in the output is 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gemel.h"
#include "gemel_memfs.h"
#include "treelist.h"

namespace {

using TKind = TMemPlatform::TKind;

class TFrame : public ::testing::TestWithParam<TKind> {
 protected:
  TMemPlatform fs{GetParam()};
  TUsePlatform use{fs};
  std::string r1 = GetParam() == TKind::Windows ? "c:\\" : "/";
  std::string r2 = GetParam() == TKind::Windows ? "d:\\" : "/mnt/";

  // A path written with backslashes, in the form of the platform in use.
  std::string P(std::string s) const {
    for (char& c : s) {
      if (c == '\\') c = fs.Form().Sep;
    }
    return s;
  }

  void SetUp() override {
    for (const std::string& root : {r1 + "xyz\\", r2 + "xyz1\\"}) {
      fs.AddFile(P(root + "a.txt"), "hello");
      fs.AddFile(P(root + "sub\\b.bin"), "data1234");
    }
  }

  int Run(const std::vector<std::string>& args, std::string& out) {
    ::testing::internal::CaptureStdout();
    const int code = GemelMain(args);
    out = ::testing::internal::GetCapturedStdout();
    return code;
  }
};

TEST_P(TFrame, AVerifiedTreeWritesEveryLineInThePlatformsForms) {
  std::string out;
  ASSERT_EQ(Run({P(r1 + "xyz"), P(r2 + "xyz1\\")}, out), kExitIdentical);
  auto pair = [&](const std::string& name, const char* size, int i) {
    return "Comparing \"" + P(r1 + "xyz\\" + name) + "\" and \"" + P(r2 + "xyz1\\" + name) +
           "\"\nFile Size: " + size + ", 0 % complete (0.0 KB/sec)\r100 % (0.0 KB/sec)\r" +
           Padded("Files identical (file #" + std::to_string(i) + " of 2, 0.0 KB/sec).") + "\r\n\n";
  };
  const std::string want = "\nMarlin File Compare R2002.0304\n\n" +
                           Padded("Browsing " + P(r1 + "xyz\\") + " (0)") + "\r" +
                           Padded("Browsing " + P(r1 + "xyz\\sub\\") + " (1)") + "\r" +
                           pair("a.txt", "5 B", 1) + pair(P("sub\\b.bin"), "8 B", 2) +
                           "2 files with a total of 13 B compared within 0.0 seconds.\n"
                           "File compares successfully completed at 12:00:00.\n";
  EXPECT_EQ(out, want);
  EXPECT_EQ(fs.Beeps, std::vector<unsigned>{0});
}

TEST_P(TFrame, TheFirstPairThatFailsEndsTheRun) {
  const std::string notIdentical =
      Padded("*********** Files are NOT identical! ***********") + "\r\n\n\n";
  std::string out;
  fs.AddFile(P(r2 + "xyz1\\sub\\b.bin"), "data1235");
  EXPECT_EQ(Run({P(r1 + "xyz\\"), P(r2 + "xyz1\\")}, out), kExitFailed);
  EXPECT_TRUE(
      out.ends_with("\nData mismatch error at long index: 1\n"
                    "$61746164 | $61746164\n$34333231 | $35333231\n" +
                    notIdentical))
      << out;
  EXPECT_EQ(fs.Beeps, (std::vector<unsigned>{0x30, 0x30}));

  fs.SetUnopenable(P(r1 + "xyz\\a.txt"));
  EXPECT_EQ(Run({P(r1 + "xyz"), P(r2 + "xyz1")}, out), kExitFailed);
  EXPECT_TRUE(out.ends_with("File 1 open error \"" + P(r1 + "xyz\\a.txt") + "\"\n" + notIdentical))
      << out;
  EXPECT_EQ(out.find(P("sub\\b.bin")), std::string::npos);

  EXPECT_EQ(Run({P(r1 + "none"), P(r2 + "xyz1")}, out), kExitFailed);
  EXPECT_TRUE(out.ends_with("File 1 open error \"" + P(r1 + "none") + "\"\n")) << out;
}

TEST_P(TFrame, ASingleFilePairsWithTheSecondPathAsGiven) {
  std::string out;
  fs.AddFile(P(r2 + "other name.txt"), "hello");
  EXPECT_EQ(Run({P(r1 + "xyz\\a.txt"), P(r2 + "other"), "name.txt"}, out), kExitIdentical);
  EXPECT_TRUE(out.ends_with(Padded("Files identical (0.0 KB/sec).") + "\r\n\n")) << out;
  EXPECT_NE(out.find("and \"" + P(r2 + "other name.txt") + "\""), std::string::npos) << out;
}

// --keep-going: every pair is compared and the run fails at the end with
// one warning beep of its own (a data mismatch beeps as it always does), no
// success line and no default beep; --extra adds what only the copy holds,
// matched in the platform's letter case, and the exclusions hold there too.
TEST_P(TFrame, KeepGoingFailsAtTheEndWithOneBeep) {
  fs.AddFile(P(r2 + "xyz1\\a.txt"), "hellO");
  fs.AddFile(P(r1 + "xyz\\c.txt"), "c");
  fs.AddFile(P(r1 + "xyz\\skip.o"), "1");
  fs.AddFile(P(r2 + "xyz1\\C.TXT"), "c");
  fs.AddFile(P(r2 + "xyz1\\new\\n"), "n");
  fs.AddFile(P(r2 + "xyz1\\sub\\junk.O"), "2");
  std::string out;
  EXPECT_EQ(Run({"--keep-going", "--extra", "--exclude=*.o", P(r1 + "xyz"), P(r2 + "xyz1")}, out),
            kExitFailed);
  const bool windows = GetParam() == TKind::Windows;
  auto only = [&](const std::string& name) {
    return "Only in copy: \"" + P(r2 + "xyz1\\" + name) + "\"\n";
  };
  std::string tail = windows ? only("new\\") : only("C.TXT") + only("new\\") + only("sub\\junk.O");
  tail += "Excluded: 1 files, 0 directories.\n";
  // On POSIX c.txt has no partner: its pair fails too.
  tail += windows ? "3 files with a total of 9 B compared within 0.0 seconds.\n"
                    "2 of 4 files differ or could not be read.\n"
                  : "3 files with a total of 8 B compared within 0.0 seconds.\n"
                    "5 of 6 files differ or could not be read.\n";
  EXPECT_TRUE(out.ends_with(tail)) << out;
  EXPECT_EQ(fs.Beeps, (std::vector<unsigned>{0x30, 0x30}));
}

// On Windows "/" separates names as "\\" does: a pattern's folder is listed,
// and a directory given with a final "/" is not given a second separator.
TEST(Frame, SlashesSeparateNamesOnWindows) {
  TMemPlatform fs(TKind::Windows);
  TUsePlatform use(fs);
  fs.Cwd = "c:\\work";
  fs.AddFile("c:\\work\\a.txt", "current");
  fs.AddFile("c:\\work\\dir1\\a.txt", "first");
  fs.AddFile("c:\\work\\dir1\\sub\\b.txt", "b");
  fs.AddFile("c:\\work\\dir2\\a.txt", "first");
  auto run = [](const std::vector<std::string>& args, std::string& out) {
    ::testing::internal::CaptureStdout();
    const int code = GemelMain(args);
    out = ::testing::internal::GetCapturedStdout();
    return code;
  };
  const std::string notIdentical =
      Padded("*********** Files are NOT identical! ***********") + "\r\n\n\n";
  std::string out;

  EXPECT_EQ(run({"dir1/*.txt", "dir2/"}, out), kExitIdentical);
  EXPECT_NE(out.find("Comparing \"c:\\work\\dir1\\a.txt\" and \"c:\\work\\dir2\\a.txt\"\n"),
            std::string::npos)
      << out;

  EXPECT_EQ(run({"dir1/", "dir2/"}, out), kExitFailed);
  EXPECT_TRUE(out.ends_with("\nFile 2 open error \"dir2/sub\\b.txt\"\n" + notIdentical)) << out;
}

INSTANTIATE_TEST_SUITE_P(BothForms, TFrame, ::testing::Values(TKind::Windows, TKind::Posix),
                         TMemFormName());

}  // namespace
