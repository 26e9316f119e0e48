// The display helpers Shorten and SizeText, the number texts, and the reader
// TFile with its status codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fileclas.h"
#include "numfmt.h"
#include "platform.h"

namespace {

// Covers the helpers that turn names and numbers into display text, then TFile from a failed open
// to a stale handle. The text helpers are called with an explicit separator or explicit number
// marks, which makes their results the same on every system. The TFile tests use real files below
// the current directory through plat::Sys() and remove them afterwards. A reader reports failure
// by its return value and leaves the reason in Status, so the tests look at both.
const plat::NumberMarks kEnglish{".", ","};
const plat::NumberMarks kGerman{",", "."};
// An empty group mark turns grouping off: 1023 gives "1023 B" instead of "1,023 B".
const plat::NumberMarks kPlain{".", ""};

// Directories turn into ".." from the innermost outwards until the text fits. The 36 characters of
// the first name become 34 with beta folded, 31 with alpha and 25 with projects, which is enough
// for a maximum of 30. For 20 even folding data leaves 23, so the run of folds collapses to "...".
// The maximum is a goal and not a bound: "c:\x\file.txt" at 5 comes out with 14 characters,
// because a single fold is not collapsed and the file name is kept.
TEST(Shorten, FoldsInnermostDirectoriesFirstAndCollapsesRunsOfFolds) {
  struct Row {
    const char* name;
    int32_t maximum;
    const char* shown;
  } rows[] = {
      {"c:\\data\\projects\\alpha\\beta\\file.txt", 34, "c:\\data\\projects\\alpha\\..\\file.txt"},
      {"c:\\data\\projects\\alpha\\beta\\file.txt", 30, "c:\\data\\..\\..\\..\\file.txt"},
      {"c:\\data\\projects\\alpha\\beta\\file.txt", 20, "c:\\...\\file.txt"},
      {"\\\\srv\\share\\dir\\sub\\f.bin", 15, "\\\\srv\\...\\f.bin"},
      {"c:\\x\\file.txt", 5, "c:\\..\\file.txt"},
      {"c:\\data\\projects\\alpha\\beta\\file.txt", 36,
       "c:\\data\\projects\\alpha\\beta\\file.txt"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ShortenFull(r.name, r.maximum, '\\'), r.shown) << r.name << " " << r.maximum;
  }
}

TEST(Shorten, SlashSeparatedPathsFoldTheSameWay) {
  EXPECT_EQ(ShortenFull("/data/projects/alpha/beta/file.txt", 32, '/'),
            "/data/projects/alpha/../file.txt");
  // The first directory of a slash path stays, even though the 18 characters shown exceed the
  // maximum of 15.
  EXPECT_EQ(ShortenFull("/data/projects/alpha/beta/file.txt", 15, '/'), "/data/.../file.txt");
  // A colon is an ordinary character there.
  EXPECT_EQ(ShortenFull("/a:b/cdef/x", 8, '/'), "/a:b/../x");
}

// A run shows the names of both trees by turns; each name is folded by its
// own directory and its own length, whatever was shown before it.
TEST(Shorten, NamesOfTwoTreesByTurns) {
  // Names with different directories, lengths and maxima follow each other, so a result carried
  // over from the row before would show. The collapse depends on the file name as well:
  // a-longer-name.txt still has 32 characters with three folds and gets "...", while f.txt at 20
  // fits exactly with three folds and keeps them.
  struct Row {
    const char* name;
    int32_t maximum;
    const char* shown;
  } rows[] = {
      {"/data/projects/alpha/beta/file.txt", 30, "/data/projects/../../file.txt"},
      {"/mnt/copy/projects/alpha/beta/file.txt", 30, "/mnt/copy/../../../file.txt"},
      {"/data/projects/alpha/beta/a-longer-name.txt", 30, "/data/.../a-longer-name.txt"},
      {"/mnt/copy/projects/alpha/beta/file.txt", 30, "/mnt/copy/../../../file.txt"},
      {"/data/projects/alpha/beta/f.txt", 30, "/data/projects/alpha/../f.txt"},
      {"/data/projects/alpha/beta/f.txt", 20, "/data/../../../f.txt"},
      {"/data/projects/alpha/beta/file.txt", 30, "/data/projects/../../file.txt"},
      {"/data/projects/alpha/gamma/file.txt", 30, "/data/projects/../../file.txt"},
      {"/data/projects/alpha/beta/file.txt", 300, "/data/projects/alpha/beta/file.txt"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ShortenFull(r.name, r.maximum, '/'), r.shown) << r.name << " " << r.maximum;
  }
}

// Removing the folds can reach back before the first run of them and leave
// less text than the place where the "..." mark goes: it then goes at the end.
TEST(Shorten, MarkAfterCollapseBeyondTheRestGoesAtTheEnd) {
  // No text fits a maximum of 0, which drives the folding on to its last step, the collapse.
  EXPECT_EQ(ShortenFull("/..././/f", 0, '/'), ".//...f");
  EXPECT_EQ(ShortenFull("\\...\\.\\\\f", 0, '\\'), ".\\\\...f");
}

TEST(Shorten, KeepsNoFileAndShowsARelativeNameInFullForm) {
  // This marker is passed through whole, though its 8 characters exceed the maximum; it is neither
  // folded nor made into a full path.
  EXPECT_EQ(Shorten("<nofile>", 3), "<nofile>");
  std::string full = plat::Sys().FullPath("x.txt");
  EXPECT_EQ(Shorten("x.txt", 1000), full);
  EXPECT_GT(full.size(), std::string("x.txt").size());
  EXPECT_TRUE(full.ends_with(std::string(1, plat::Sys().Form().Sep) + "x.txt"));
}

// A path that ends in a dot segment names a directory and keeps a final slash: "/a/b/.." gives
// "/a/". Going up from the root stays at the root, and "..." or "..b" are ordinary names.
TEST(FullPath, FoldsDotsAndRepeatedSeparatorsOfSlashPaths) {
  if (plat::Sys().Form().Sep != '/') GTEST_SKIP() << "the system's own folding applies";
  struct Row {
    const char* path;
    const char* full;
  } rows[] = {
      {"/a/b/c", "/a/b/c"},
      {"/a//b/./c/", "/a/b/c/"},
      {"/a/b/../c", "/a/c"},
      {"/a/b/..", "/a/"},
      {"/a/b/.", "/a/b/"},
      {"/../..", "/"},
      {"/", "/"},
      {"//", "/"},
      {"/a/.../b", "/a/.../b"},
      {"/a/..b/c..", "/a/..b/c.."},
  };
  for (const Row& r : rows) EXPECT_EQ(plat::Sys().FullPath(r.path), r.full) << r.path;
  const std::string here = plat::Sys().FullPath(".");
  EXPECT_TRUE(here.ends_with("/"));
  // Relative names are put behind the current directory, whose text already ends in a slash. The
  // empty path is the exception and stays empty.
  EXPECT_EQ(plat::Sys().FullPath("x/../y"), here + "y");
  EXPECT_EQ(plat::Sys().FullPath(""), "");
}

// The unit changes at 1024 and at 1024000 bytes, not at a full megabyte. 1023999 bytes are just
// under 1000 KB and round to "1,000 KB"; one byte more gives 0.98 MB, shown as "1.0 MB". Kilobytes
// have no decimals, so 1536 bytes, or 1.5 KB, show as "2 KB".
TEST(SizeText, BytesKilobytesAndMegabytesWithTheLocaleMarks) {
  struct Row {
    int64_t bytes;
    const char* english;
    const char* german;
  } rows[] = {
      {-5, "-5 B", "-5 B"},
      {0, "0 B", "0 B"},
      {1023, "1,023 B", "1.023 B"},
      {1024, "1 KB", "1 KB"},
      {1536, "2 KB", "2 KB"},
      {1023999, "1,000 KB", "1.000 KB"},
      {1024000, "1.0 MB", "1,0 MB"},
      {5000000, "4.8 MB", "4,8 MB"},
      {int64_t{5} << 40, "5,242,880.0 MB", "5.242.880,0 MB"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SizeText(r.bytes, kEnglish), r.english) << r.bytes;
    EXPECT_EQ(SizeText(r.bytes, kGerman), r.german) << r.bytes;
  }
  EXPECT_EQ(SizeText(1023, kPlain), "1023 B");
}

// Halves move away from zero, also for negative values: -1234567.25 with one decimal ends in .3. A
// value that rounds to zero loses its sign, as -0.01 does.
TEST(FormatNumber, RoundsHalfAwayFromZeroAndGroupsByThrees) {
  EXPECT_EQ(FormatNumber(2.5, 0, true, kEnglish), "3");
  EXPECT_EQ(FormatNumber(0.05, 1, true, kEnglish), "0.1");
  EXPECT_EQ(FormatNumber(-1234567.25, 1, true, kEnglish), "-1,234,567.3");
  EXPECT_EQ(FormatNumber(123456, 0, true, kEnglish), "123,456");
  EXPECT_EQ(FormatNumber(1234567.25, 1, false, kGerman), "1234567,3");
  EXPECT_EQ(FormatNumber(-0.01, 1, true, kEnglish), "0.0");
  EXPECT_EQ(FormatFixed(12345.67, 1), "12345.7");
}

TEST(TFileMapError, SystemErrorNumbersToStatusCodes) {
  TFile f("");
  // The two arrays are read in pairs, so an entry added to one needs its partner at the same place
  // in the other. From 1 onwards the numbers have no status of their own and share 16; several lie
  // right beside a mapped number.
  const int32_t errors[] = {0, 2, 3, 4, 5, 6, 7, 12, 15, 32, 33, 37, 150, 1, -5, 8, 36, 38, 151};
  const int statuses[] = {0, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 27, 16, 16, 16, 16, 16, 16};
  for (size_t i = 0; i < sizeof errors / sizeof errors[0]; ++i) {
    EXPECT_EQ(f.MapError(errors[i]), statuses[i]) << errors[i];
  }
  // Mapping a number passed as an argument leaves no error pending.
  EXPECT_EQ(f.CheckIoResult(), 0);
}

class TFileOnDisk : public ::testing::Test {
 protected:
  // A relative name, so the file appears in the directory the tests are started from.
  std::string name = "gemel_fileclas_test.bin";
  void SetUp() override {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Each byte holds its own offset, so a value read back tells where in the file it came from.
    for (int i = 0; i < 100; ++i) std::fputc(i, f);
    std::fclose(f);
  }
  void TearDown() override { std::remove(name.c_str()); }
};

TEST_F(TFileOnDisk, OpensReadsExactCountsAndSeeks) {
  TFile f(name);
  ASSERT_TRUE(f.Open(0x40));
  EXPECT_TRUE(f.IsOpen);
  EXPECT_EQ(f.Size(), 100);
  EXPECT_EQ(f.Status, 0);
  unsigned char buf[200] = {};
  EXPECT_TRUE(f.Read(buf, 10));
  EXPECT_EQ(buf[9], 9);
  // Origin 2 counts from the end and origin 0 from the start, so this lands on offset 95.
  EXPECT_TRUE(f.Seek(-5, 2));
  EXPECT_TRUE(f.Read(buf, 5));
  EXPECT_EQ(buf[0], 95);
  EXPECT_FALSE(f.Seek(-1, 0));
  EXPECT_EQ(f.Status, kStatusSeekError);
  EXPECT_TRUE(f.Seek(0, 0));
  // Read is all or nothing in its result: 100 bytes where 200 were asked for count as a read
  // error.
  EXPECT_FALSE(f.Read(buf, 200));
  EXPECT_EQ(f.Status, kStatusReadError);
  EXPECT_EQ(f.Mode, 0x40);
  EXPECT_TRUE(f.Close());
  // Closing a reader that is already closed succeeds.
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.IsOpen);
}

TEST_F(TFileOnDisk, OperationsOnAClosedReaderReportNotOpen) {
  TFile f(name);
  unsigned char buf[4];
  EXPECT_FALSE(f.Read(buf, 4));
  EXPECT_EQ(f.Status, kStatusNotOpen);
  // Status is cleared between the calls so that each one has to set it again; otherwise the value
  // of the call before would satisfy the check.
  f.Status = 0;
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.Status, kStatusNotOpen);
  f.Status = 0;
  EXPECT_FALSE(f.Seek(0, 0));
  EXPECT_EQ(f.Status, kStatusNotOpen);
}

TEST_F(TFileOnDisk, AFailedSizeQueryLeavesTheMappedSystemError) {
  TFile f(name);
  ASSERT_TRUE(f.Open(0x40));
  plat::Sys().CloseFile(f.Handle);  // the handle goes stale behind the reader's back
  // An open reader whose query fails answers -1, while a closed one answers 0, as the test before
  // shows.
  EXPECT_EQ(f.Size(), -1);
  EXPECT_EQ(f.Status, 8);  // invalid handle
  // Size has already taken up the system error, so a later check finds none pending.
  EXPECT_EQ(f.CheckIoResult(), 0);
  // The handle is already closed, and its number may be given out again, so the reader must not go
  // on counting itself as open.
  f.IsOpen = false;
}

TEST(TFileOpen, NamesThatCannotBeOpened) {
  for (const char* noName : {"", "<nofile>"}) {
    TFile f(noName);
    EXPECT_FALSE(f.Open(0x40));
    EXPECT_EQ(f.Status, kStatusNoName);
    // Without a usable name Open fails before it records the mode, unlike a successful open, which
    // keeps it.
    EXPECT_EQ(f.Mode, 0);
  }
  TFile missing("gemel_no_such_file.bin");
  EXPECT_FALSE(missing.Open(0x40));
  EXPECT_EQ(missing.Status, kStatusNotFound);
  EXPECT_EQ(missing.Handle, 0);
  TFile directory(".");
  // A directory cannot be opened as a file and gives the same status as a missing name.
  EXPECT_FALSE(directory.Open(0x40));
  EXPECT_EQ(directory.Status, kStatusNotFound);
  // Opening never creates the file.
  EXPECT_FALSE(plat::Sys().FileExists("gemel_no_such_file.bin"));
}

// Files are opened by turns from a directory of each tree. A file that the
// directory opened before does not hold is looked for along its path: the
// directory may have been replaced meanwhile.
TEST(TFileOpen, FilesOfTwoDirectoriesByTurnsAndADirectoryReplaced) {
  namespace fs = std::filesystem;
  const fs::path top = "gemel_fileclas_dirs";
  // Clears what a broken run may have left; an old directory that still holds files would make the
  // rename below fail.
  fs::remove_all(top);
  auto write = [](const fs::path& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  };
  for (const char* tree : {"a", "b"}) {
    fs::create_directories(top / tree);
    // The text names its tree, and file two is longer than file one, so a file opened from the
    // wrong directory is noticed by its contents.
    write(top / tree / "one", std::string(tree) + "1");
    write(top / tree / "two", std::string(tree) + "22");
  }
  const std::string sep(1, plat::Sys().Form().Sep);
  const std::string dirA = top.string() + sep + "a" + sep;
  const std::string dirB = top.string() + sep + "b" + sep;
  // Puts the outcome of open and read into one string, so that the expectations below can compare
  // failures and contents alike.
  auto contents = [](const std::string& name) {
    TFile f(name);
    if (!f.Open(0x40)) return "status " + std::to_string(f.Status);
    std::string text(static_cast<size_t>(f.Size()), '\0');
    if (!f.Read(text.data(), static_cast<uint32_t>(text.size()))) return std::string("read");
    return text;
  };
  // Changing trees with each call means the directory used last is never the one needed next.
  EXPECT_EQ(contents(dirA + "one"), "a1");
  EXPECT_EQ(contents(dirB + "one"), "b1");
  EXPECT_EQ(contents(dirA + "two"), "a22");
  EXPECT_EQ(contents(dirB + "two"), "b22");
  // The path of dirA now leads to a new directory, while the one opened before lives on under
  // another name. Finding three proves that the path is looked up afresh.
  fs::rename(top / "a", top / "old");
  fs::create_directory(top / "a");
  write(top / "a" / "three", "new");
  EXPECT_EQ(contents(dirA + "three"), "new");
  // Only the new a holds this name, so it must not be found by way of the directory used just
  // before. Status 4 is what MapError gives for system error 2, file not found.
  EXPECT_EQ(contents(dirB + "three"), "status 4");
  EXPECT_EQ(contents(dirB + "one"), "b1");
  fs::remove_all(top);
}

}  // namespace
