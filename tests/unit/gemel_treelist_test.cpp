// The walk of the first tree, the pairing of listed names with the second
// path and the path helpers, in the Windows and the POSIX path forms on the
// in-memory platform; one pairing on the disk of the build's own platform;
// and the modifier keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fileclas.h"
#include "gemel_memfs.h"
#include "platform.h"
#include "treelist.h"

namespace {

using TKind = TMemPlatform::TKind;
using TNames = std::vector<std::string>;

// A path written with backslashes, in the form of the platform in use.
std::string P(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = plat::Sys().Form().Sep;
  }
  return s;
}

TNames P(TNames names) {
  for (std::string& n : names) n = P(n);
  return names;
}

// The directories the walk announced, with the count of files found before.
std::vector<std::pair<std::string, int32_t>> announced;
void Record(const std::string& dir, int32_t count) { announced.emplace_back(dir, count); }

TNames Walk(const std::string& path) {
  TNames list;
  announced.clear();
  ListTree(path, list, Record);
  return list;
}

// One tree in either form, under the root r ("c:\" or "/"): files in the top
// directory in both letter cases, two subdirectories, one of them nested, and
// a directory whose name begins with a full stop.
class TWalk : public ::testing::TestWithParam<TKind> {
 protected:
  TMemPlatform fs{GetParam()};
  TUsePlatform use{fs};
  bool windows = GetParam() == TKind::Windows;
  std::string r = windows ? "c:\\" : "/";
  std::string all = windows ? "*.*" : "*";

  void SetUp() override {
    for (const char* f : {"t\\b.txt", "t\\a.txt", "t\\C.txt", "t\\A\\x.txt", "t\\A\\Deep\\y.txt",
                          "t\\B\\z.txt", "t\\.git\\config", "t\\d.txt\\e.txt", "t\\d.txt\\e.bin"}) {
      fs.AddFile(P(r + f));
    }
  }
};

TEST_P(TWalk, EachDirectoryGivesItsOwnFilesBeforeItsSubdirectoriesInListingOrder) {
  // Windows lists without regard to case (and gives "." and "..", which are
  // never walked); the POSIX layer sorts by bytes, capitals first.
  const TNames top =
      windows ? TNames{"a.txt", "b.txt", "C.txt"} : TNames{"C.txt", "a.txt", "b.txt"};
  TNames want;
  for (const std::string& f : top) want.push_back(P(r + "t\\" + f));
  for (const char* f : {"t\\.git\\config", "t\\A\\x.txt", "t\\A\\Deep\\y.txt", "t\\B\\z.txt",
                        "t\\d.txt\\e.bin", "t\\d.txt\\e.txt"}) {
    want.push_back(P(r + f));
  }
  EXPECT_EQ(Walk(P(r + "t\\") + all), want);
  const std::vector<std::pair<std::string, int32_t>> dirs = {
      {P(r + "t\\"), 0},          {P(r + "t\\.git\\"), 3}, {P(r + "t\\A\\"), 4},
      {P(r + "t\\A\\Deep\\"), 5}, {P(r + "t\\B\\"), 6},    {P(r + "t\\d.txt\\"), 7}};
  EXPECT_EQ(announced, dirs);
}

TEST_P(TWalk, AMaskSelectsFilesAndTheSubdirectoriesDescended) {
  // Case-blind on Windows, exact on POSIX; subdirectories are found through
  // the same mask, so only d.txt is descended.
  const TNames upper =
      windows ? P(TNames{r + "t\\a.txt", r + "t\\b.txt", r + "t\\C.txt", r + "t\\d.txt\\e.txt"})
              : TNames{};
  EXPECT_EQ(Walk(P(r + "t\\*.TXT")), upper);
  const TNames lower =
      windows ? upper
              : P(TNames{r + "t\\C.txt", r + "t\\a.txt", r + "t\\b.txt", r + "t\\d.txt\\e.txt"});
  EXPECT_EQ(Walk(P(r + "t\\*.txt")), lower);
  // A single file lists itself, under the name the listing gives it.
  EXPECT_EQ(Walk(P(r + "t\\c.txt")), windows ? P(TNames{r + "t\\C.txt"}) : TNames{});
}

TEST_P(TWalk, ALinkBackUpTheTreeIsSkippedAndOneElsewhereIsWalked) {
  fs.AddLink(P(r + "t\\A\\Deep\\up"), P(r + "t"));
  fs.AddLink(P(r + "t\\B\\side"), P(r + "t\\A\\Deep"));
  const TNames list = Walk(P(r + "t\\") + all);
  // The top files come first (in the order of the form), then the rest.
  ASSERT_GE(list.size(), 3u);
  const TNames rest(list.begin() + 3, list.end());
  EXPECT_EQ(rest, P(TNames{r + "t\\.git\\config", r + "t\\A\\x.txt", r + "t\\A\\Deep\\y.txt",
                           r + "t\\B\\z.txt", r + "t\\B\\side\\y.txt", r + "t\\d.txt\\e.bin",
                           r + "t\\d.txt\\e.txt"}));
}

TEST_P(TWalk, ADirectoryThatCannotBeReadIsListedInPlaceOfItsFiles) {
  fs.SetUnreadable(P(r + "t\\A\\Deep"));
  fs.SetUnopenable(P(r + "t\\B\\z.txt"));
  EXPECT_EQ(Walk(P(r + "t\\A\\") + all), P(TNames{r + "t\\A\\x.txt", r + "t\\A\\Deep\\"}));
  // The directory entry fails as a file that cannot be opened, and so does
  // a listed file that refuses to open.
  TFile dir(P(r + "t\\A\\Deep\\"));
  EXPECT_FALSE(dir.Open(0x40));
  EXPECT_EQ(dir.Status, kStatusNotFound);
  EXPECT_EQ(Walk(P(r + "t\\B\\") + all), P(TNames{r + "t\\B\\z.txt"}));
  TFile locked(P(r + "t\\B\\z.txt"));
  EXPECT_FALSE(locked.Open(0x40));
  EXPECT_EQ(locked.Status, kStatusOther);
  // Only a first path that names nothing lists nothing.
  EXPECT_EQ(Walk(P(r + "nothing\\") + all), TNames{});
  EXPECT_EQ(Walk(P(r + "t\\no*.txt")), TNames{});
  fs.SetUnreadable(P(r + "t"));
  EXPECT_EQ(Walk(P(r + "t\\") + all), P(TNames{r + "t\\"}));
}

TEST_P(TWalk, TheCurrentDirectoryIsTheEmptyDirectoryPart) {
  fs.Cwd = P(r + "t\\B");
  EXPECT_EQ(Walk(all), TNames{"z.txt"});
  ASSERT_FALSE(announced.empty());
  EXPECT_EQ(announced[0].first, "");
  fs.SetUnreadable(P(r + "t\\B"));
  EXPECT_EQ(Walk(all), TNames{P(".\\")});
}

TEST_P(TWalk, PathsBeyondTheWindowsLimitAreUnreadableThere) {
  // 30 directories of 9 characters and a name: from the 28th on, the
  // listing pattern of a directory is 260 characters or longer.
  std::string deep = r + "t";
  for (int i = 0; i < 30; ++i) deep += "\\level" + std::to_string(100 + i);
  fs.AddFile(P(deep + "\\f.bin"));
  const TNames list = Walk(P(r + "t\\level100\\") + all);
  ASSERT_EQ(list.size(), 1u);
  if (windows) {
    EXPECT_EQ(list[0].back(), '\\');
    EXPECT_LT(list[0].size(), 260u);
    TFile f(list[0]);
    EXPECT_FALSE(f.Open(0x40));
  } else {
    EXPECT_EQ(list[0], P(deep + "\\f.bin"));
    TFile f(list[0]);
    EXPECT_TRUE(f.Open(0x40));
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, TWalk, ::testing::Values(TKind::Windows, TKind::Posix),
                         TMemFormName());

struct TPartnerRow {
  const char* path1;
  const char* path2;
  const char* entry;
  const char* partner;
};

void CheckPartners(TKind kind, const std::vector<TPartnerRow>& rows) {
  TMemPlatform fs(kind);
  TUsePlatform use(fs);
  for (const TPartnerRow& row : rows) {
    const TRunPaths paths = TRunPaths::Of(row.path1, row.path2);
    EXPECT_EQ(paths.PartnerName(row.entry), row.partner) << row.entry;
  }
}

TEST(PartnerName, ReplacesTheFirstTreeByTheSecondInWindowsForms) {
  CheckPartners(
      TKind::Windows,
      {
          {"c:\\xyz\\*.*", "d:\\xyz1\\*.*", "c:\\xyz\\sub\\a.txt", "d:\\xyz1\\sub\\a.txt"},
          {"c:\\xyz\\*.*", "d:\\xyz1\\*.*", "c:\\xyz\\a.txt", "d:\\xyz1\\a.txt"},
          {"\\\\srv\\share\\data\\*.*", "e:\\copy\\*.*", "\\\\srv\\share\\data\\x\\f.bin",
           "e:\\copy\\x\\f.bin"},
          {"xyz\\*.*", "abc\\*.*", "xyz\\a.txt", "abc\\a.txt"},
          {"*.txt", "other\\", "a.txt", "other\\a.txt"},
          {"xyz\\*.txt", "*.*", "xyz\\d.txt\\z.txt", "d.txt\\z.txt"},
          // A drive-relative second path: its directory part ends at the colon.
          {"c:\\xyz\\*.*", "d:*.*", "c:\\xyz\\s\\a", "d:s\\a"},
          // "/" separates names there too, mixed with "\\" as the user wrote them.
          {"xyz/*.*", "abc/*.*", "xyz/sub\\a.txt", "abc/sub\\a.txt"},
          {"c:/xyz\\*.*", "d:\\xyz1/", "c:/xyz\\s/a", "d:\\xyz1/s/a"},
      });
}

TEST(PartnerName, ReplacesTheFirstTreeByTheSecondInPosixForms) {
  CheckPartners(TKind::Posix,
                {
                    {"/xyz/*", "/mnt/xyz1/*", "/xyz/sub/a.txt", "/mnt/xyz1/sub/a.txt"},
                    {"xyz/*", "abc/*", "xyz/a.txt", "abc/a.txt"},
                    {"*.txt", "other/", "a.txt", "other/a.txt"},
                    // "\" and ":" are ordinary characters there.
                    {"a\\b/*", "c:/*", "a\\b/x\\y", "c:/x\\y"},
                    {"/xyz/*", "d:*", "/xyz/s/a", "s/a"},
                });
}

TEST(PartnerName, TheFileOfASingleFileRunPairsWithTheSecondPathAsGiven) {
  TMemPlatform fs(TKind::Windows);
  TUsePlatform use(fs);
  fs.Cwd = "c:\\Data";
  fs.AddFile("c:\\Data\\File.TXT");
  // The listing gives the name in its own letter case.
  const TRunPaths paths = TRunPaths::Of("c:\\data\\file.txt", "e:\\other name.bin");
  TNames list;
  ListTree(paths.Path1, list, nullptr);
  ASSERT_EQ(list, TNames{"c:\\data\\File.TXT"});
  EXPECT_EQ(paths.PartnerName(list[0]), "e:\\other name.bin");
  // A relative first path is the same file.
  const TRunPaths relative = TRunPaths::Of("File.txt", "e:\\other name.bin");
  EXPECT_EQ(relative.PartnerName("c:\\DATA\\file.txt"), "e:\\other name.bin");
}

TEST(PartnerName, OnDiskTheFileOfASingleFileRunPairsWithTheSecondPath) {
  const char* name = "gemel_treelist_test.txt";
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const TRunPaths paths = TRunPaths::Of(name, P("elsewhere\\other name.bin"));
  EXPECT_TRUE(SamePath(name, paths.Path1));
  EXPECT_EQ(paths.PartnerName(name), P("elsewhere\\other name.bin"));
  std::remove(name);
}

TEST(SamePath, WindowsFormsMeetOnTheirNormalForm) {
  TMemPlatform fs(TKind::Windows);
  TUsePlatform use(fs);
  fs.AddFile("\\\\srv\\share\\f.bin");
  fs.MapDrive('z', "\\\\srv\\share");
  fs.Cwd = "z:\\";
  EXPECT_EQ(NormalizePath("Z:\\F.BIN"), "\\\\srv\\share\\f.bin");
  EXPECT_TRUE(SamePath("f.bin", "\\\\SRV\\Share\\F.bin"));
  EXPECT_TRUE(SamePath("z:\\x\\..\\f.bin", "z:f.bin"));
  // A pattern keeps its name as written; a missing path normalises to nothing.
  EXPECT_EQ(NormalizePath("z:\\*.BIN"), "\\\\srv\\share\\*.BIN");
  EXPECT_FALSE(SamePath("f.bin", "*.bin"));
  EXPECT_EQ(NormalizePath("z:\\none\\f.bin"), "");
  // Beyond the limit nothing is found.
  const std::string longName = "\\\\srv\\share\\" + std::string(250, 'x');
  fs.AddFile(longName);
  EXPECT_EQ(NormalizePath(longName), "");
}

TEST(SamePath, PosixFormsKeepCaseAndBackslashes) {
  TMemPlatform fs(TKind::Posix);
  TUsePlatform use(fs);
  fs.AddFile("/d/F.bin");
  fs.AddFile("/d/a\\b");
  fs.Cwd = "/d";
  EXPECT_TRUE(SamePath("F.bin", "/d/./x/../F.bin"));
  EXPECT_FALSE(SamePath("f.bin", "F.bin"));
  EXPECT_EQ(NormalizePath("a\\b"), "/d/a\\b");
  EXPECT_EQ(NormalizePath("/d/*.BIN"), "/d/*.BIN");
  const std::string longName = "/d/" + std::string(300, 'x');
  fs.AddFile(longName);
  EXPECT_EQ(NormalizePath(longName), longName);
}

TEST(PathParts, DirectoryPartNameAndWildcardInBothForms) {
  struct Row {
    TKind kind;
    const char* path;
    const char* dir;
    bool wildcard;
  } rows[] = {
      {TKind::Windows, "c:\\a\\b.txt", "c:\\a\\", false},
      {TKind::Windows, "c:b.txt", "c:", false},
      {TKind::Windows, "c:*.txt", "c:", true},
      {TKind::Windows, "\\\\srv\\share\\x?", "\\\\srv\\share\\", true},
      {TKind::Windows, "c:\\a*\\b.txt", "c:\\a*\\", false},
      {TKind::Windows, "a/b*", "a/", true},
      {TKind::Windows, "c:/a\\b/c.txt", "c:/a\\b/", false},
      {TKind::Windows, "a*/b", "a*/", false},
      {TKind::Posix, "/a/b.txt", "/a/", false},
      {TKind::Posix, "c:b.txt", "", false},
      {TKind::Posix, "a\\b/c?", "a\\b/", true},
      {TKind::Posix, "/a*/b.txt", "/a*/", false},
      {TKind::Posix, "b.txt", "", false},
  };
  for (const Row& row : rows) {
    TMemPlatform fs(row.kind);
    TUsePlatform use(fs);
    EXPECT_EQ(DirPart(row.path), row.dir) << row.path;
    EXPECT_EQ(NamePart(row.path), std::string(row.path).substr(std::string(row.dir).size()));
    EXPECT_EQ(HasWildcardName(row.path), row.wildcard) << row.path;
  }
}

TEST(Shorten, ShowsARelativeNameInTheFullFormOfThePlatformInUse) {
  TMemPlatform windows(TKind::Windows);
  {
    TUsePlatform use(windows);
    windows.Cwd = "\\\\srv\\share\\dir\\sub";
    EXPECT_EQ(Shorten("f.bin", 15), "\\\\srv\\...\\f.bin");
    windows.Cwd = "c:\\data\\projects\\alpha";
    EXPECT_EQ(Shorten("beta\\file.txt", 30), "c:\\data\\..\\..\\..\\file.txt");
  }
  TMemPlatform posix(TKind::Posix);
  TUsePlatform use(posix);
  posix.Cwd = "/data/projects/alpha";
  EXPECT_EQ(Shorten("beta/file.txt", 32), "/data/projects/alpha/../file.txt");
  EXPECT_EQ(Shorten("c:x", 100), "/data/projects/alpha/c:x");
}

TEST(Padded, StatusLinesAreSeventyNineCharactersOrLonger) {
  EXPECT_EQ(Padded("abc"), "abc" + std::string(76, ' '));
  EXPECT_EQ(Padded(std::string(90, 'x')).size(), 90u);
}

TEST(IsModifierKey, OnlyTheSixModifiers) {
  for (uint16_t code : {16, 17, 18, 20, 144, 145}) EXPECT_TRUE(plat::IsModifierKey(code)) << code;
  for (uint16_t code : {0, 15, 19, 21, 65, 112, 143, 146}) EXPECT_FALSE(plat::IsModifierKey(code));
}

}  // namespace
