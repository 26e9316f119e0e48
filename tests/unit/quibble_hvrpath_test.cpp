// Path helpers and the attribute-filtered directory search, on real temporary
// trees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hvrpath.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const bool windows = hvr_sys->dirSep() == '\\';

std::string owned(char* text) {
  std::string s(text);
  free(text);
  return s;
}

// "a/b" with the platform's separator.
std::string sep(std::string s) {
  for (char& c : s)
    if (c == '/') c = hvr_sys->dirSep();
  return s;
}

// A fresh folder of its own for each test, made the current directory.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    root_ =
        fs::temp_directory_path() /
        ("hvrpath-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  static void file(const std::string& rel, const std::string& text = "x\n") {
    fs::create_directories(fs::path(rel).parent_path().empty() ? fs::path(".")
                                                               : fs::path(rel).parent_path());
    std::ofstream(rel, std::ios::binary) << text;
  }
  static void dir(const std::string& rel) { fs::create_directories(rel); }

  // Every name that a search on pattern with mask accepts, in search order;
  // namesOnly: the search of the walk, hvr_findnames.
  static std::vector<std::string> names(const std::string& pattern, unsigned mask,
                                        bool namesOnly = false) {
    std::vector<std::string> out;
    DirEntry entry;
    SysFind handle;
    bool first = namesOnly ? hvr_findnames(pattern.c_str(), mask, &entry, &handle) == FIND_READ
                           : hvr_findfirst(pattern.c_str(), mask, &entry, &handle);
    for (bool more = first; more; more = hvr_findnext(mask, &entry, handle))
      out.push_back(entry.name);
    hvr_findclose(handle);
    return out;
  }

  fs::path old_;
  fs::path root_;
};

using Names = std::vector<std::string>;

TEST(FileBase, PointsPastTheLastSeparator) {
  struct Case {
    const char* path;
    const char* base;
  };
  for (const Case& c :
       {Case{"a/b", "b"}, Case{"c.txt", "c.txt"}, Case{"..", ""}, Case{".", ""}, Case{"a/..", ""},
        Case{"a/.", ""}, Case{"dir/", ""}, Case{"", ""}, Case{"a/.x", ".x"}, Case{"...", "..."}}) {
    const char* base = hvr_filebase(c.path);
    EXPECT_STREQ(base, c.base) << c.path;
    EXPECT_EQ(base, c.path + strlen(c.path) - strlen(c.base)) << c.path;
  }
  // Backslash and colon separate on Windows only; on POSIX they are name characters.
  EXPECT_STREQ(hvr_filebase("a\\b"), windows ? "b" : "a\\b");
  EXPECT_STREQ(hvr_filebase("D:x"), windows ? "x" : "D:x");
  EXPECT_STREQ(hvr_filebase("D:"), windows ? "" : "D:");
  EXPECT_STREQ(hvr_filebase("a\\.."), windows ? "" : "a\\..");
}

TEST(FileDir, IsEverythingBeforeTheBaseName) {
  EXPECT_EQ(owned(hvr_filedir("a/b/c.txt")), "a/b/");
  EXPECT_EQ(owned(hvr_filedir("c.txt")), "");
  EXPECT_EQ(owned(hvr_filedir("a/..")), "a/..");
  EXPECT_EQ(owned(hvr_filedir("D:x")), windows ? "D:" : "");
}

TEST(FileFullName, AddsOneSeparatorWhenNeeded) {
  EXPECT_EQ(owned(hvr_filefullname("dir", "a.txt")), sep("dir/a.txt"));
  EXPECT_EQ(owned(hvr_filefullname("dir/", "*.c")), "dir/*.c");
  EXPECT_EQ(owned(hvr_filefullname("dir", nullptr)), sep("dir/*"));
  EXPECT_EQ(owned(hvr_filefullname("dir", "")), sep("dir/*"));
  EXPECT_EQ(owned(hvr_filefullname("", "x")), "x");
  EXPECT_EQ(owned(hvr_filefullname(nullptr, "x")), "x");
  EXPECT_EQ(owned(hvr_filefullname("D:", "x")), windows ? "D:x" : sep("D:/x"));
  EXPECT_EQ(owned(hvr_filefullname("a\\", "x")), windows ? "a\\x" : "a\\/x");
}

TEST(AttrMatch, CountsOnlyHiddenSystemAndSubdirectory) {
  struct Case {
    const char* name;
    unsigned attributes;
    unsigned mask;
    bool accepted;
  };
  for (const Case& c : {
           Case{"a", 0, 0, true},                             // no counted bit
           Case{"a", ATTR_READONLY | ATTR_ARCHIVE, 0, true},  // never counted
           Case{"a", ATTR_HIDDEN, HVR_MASK_FILES, true},      //
           Case{"a", ATTR_SYSTEM | ATTR_HIDDEN, HVR_MASK_FILES, true},
           Case{"a", ATTR_SUBDIR, HVR_MASK_FILES, false},  // directories fail mask 7
           Case{"a", ATTR_SUBDIR | ATTR_HIDDEN, HVR_MASK_ALL, true},
           Case{"a", ATTR_HIDDEN, ATTR_SUBDIR | ATTR_READONLY, false},
           Case{".", ATTR_SUBDIR, HVR_MASK_ALL, false},  // never "." or ".."
           Case{"..", 0, HVR_MASK_ALL, false},
           Case{"...", 0, 0, true},
       })
    EXPECT_EQ(hvr_attrmatch(c.name, c.attributes, c.mask), c.accepted)
        << c.name << " " << c.attributes << " " << c.mask;
}

TEST_F(TempTree, PathKindTellsDirectoriesFilesAndNothing) {
  file("a.txt");
  dir("sub");
  EXPECT_EQ(hvr_pathkind("sub"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("a.txt"), PATH_FILE);
  EXPECT_EQ(hvr_pathkind("none"), PATH_NOTHING);
  EXPECT_EQ(hvr_pathkind(""), PATH_NOTHING);
  EXPECT_EQ(hvr_pathkind("."), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind(".."), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("sub/.."), PATH_DIRECTORY);
  // A path that ends in a separator has no last component to find.
  EXPECT_EQ(hvr_pathkind("sub/"), PATH_NOTHING);
  // A pattern is never a directory, even when what it matches is one.
  EXPECT_EQ(hvr_pathkind("*.txt"), PATH_FILE);
  EXPECT_EQ(hvr_pathkind("s?b"), PATH_FILE);
  EXPECT_EQ(hvr_pathkind("*.c"), PATH_NOTHING);
}

TEST_F(TempTree, PathKindOfARootIsADirectory) {
  std::string root = windows ? root_.root_name().string() + "\\" : "/";
  EXPECT_EQ(hvr_pathkind(root.c_str()), PATH_DIRECTORY) << root;
  EXPECT_EQ(hvr_pathkind(windows ? "\\" : "/"), PATH_DIRECTORY);
}

TEST_F(TempTree, PathKindOfABareDriveIsItsCurrentDirectory) {
  if (!windows) GTEST_SKIP() << "no drives on POSIX";
  // The current directory is below the root: "D:" has no entry of its own.
  std::string drive = root_.root_name().string();
  EXPECT_EQ(hvr_pathkind(drive.c_str()), PATH_DIRECTORY) << drive;
  file("a.txt");
  EXPECT_EQ(hvr_pathkind(drive.c_str()), PATH_DIRECTORY) << drive;
}

TEST_F(TempTree, FileMaskLeavesOutDirectories) {
  file("b.txt");
  file("a.txt");
  dir("c.txt");
  dir("d");
  EXPECT_EQ(names("*", HVR_MASK_FILES), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(names("*", HVR_MASK_ALL), (Names{"a.txt", "b.txt", "c.txt", "d"}));
  EXPECT_EQ(names("*.txt", HVR_MASK_FILES), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(names("d", HVR_MASK_FILES), Names{});
  EXPECT_EQ(names("d", HVR_MASK_ALL), Names{"d"});
  EXPECT_EQ(names(sep("d/*"), HVR_MASK_ALL), Names{});
  EXPECT_EQ(names("none*", HVR_MASK_ALL), Names{});
}

TEST_F(TempTree, FailedSearchHasTheFailureValue) {
  DirEntry entry;
  SysFind handle = reinterpret_cast<SysFind>(1);
  EXPECT_FALSE(hvr_findfirst("nothing/*", HVR_MASK_ALL, &entry, &handle));
  EXPECT_EQ(handle, nullptr);
  hvr_findclose(handle);
}

TEST_F(TempTree, PosixWildcardsAndAttributes) {
  if (windows) GTEST_SKIP() << "the platform's own matching on Windows";
  for (const char* name : {"B.c", "a.c", "a.C", ".hidden.c", "[x].c", "ab.c", "a\\b.c", "x"})
    file(name);
  // Sorted by byte order; dot-names match "*"; case-sensitive; "[" literal.
  EXPECT_EQ(names("*.c", HVR_MASK_FILES),
            (Names{".hidden.c", "B.c", "[x].c", "a.c", "a\\b.c", "ab.c"}));
  EXPECT_EQ(names("?.c", HVR_MASK_FILES), (Names{"B.c", "a.c"}));
  EXPECT_EQ(names("[x].c", HVR_MASK_FILES), Names{"[x].c"});
  EXPECT_EQ(names("x*", HVR_MASK_FILES), Names{"x"});
  EXPECT_EQ(names("*b*", HVR_MASK_FILES), (Names{"a\\b.c", "ab.c"}));
  EXPECT_EQ(names("A.c", HVR_MASK_FILES), Names{});

  DirEntry entry;
  SysFind handle;
  ASSERT_TRUE(hvr_findfirst(".hidden.c", HVR_MASK_ALL, &entry, &handle));
  hvr_findclose(handle);
  EXPECT_EQ(entry.attrib, unsigned{ATTR_HIDDEN});
  EXPECT_EQ(entry.size, 2u);
  fs::permissions("x", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(hvr_findfirst("x", HVR_MASK_ALL, &entry, &handle));
  hvr_findclose(handle);
  EXPECT_EQ(entry.attrib, unsigned{ATTR_READONLY});
  dir("sub");
  ASSERT_TRUE(hvr_findfirst("sub", HVR_MASK_ALL, &entry, &handle));
  hvr_findclose(handle);
  EXPECT_EQ(entry.attrib, unsigned{ATTR_SUBDIR});
}

TEST_F(TempTree, PosixLinksAreWhatTheyPointTo) {
  if (windows) GTEST_SKIP() << "links are the platform's own on Windows";
  file("t/f.txt");
  fs::create_symlink("t/f.txt", "lf");
  fs::create_directory_symlink("t", "ld");
  fs::create_symlink("nowhere", "dangling");
  for (bool namesOnly : {false, true}) {
    EXPECT_EQ(names("*", HVR_MASK_FILES, namesOnly), Names{"lf"}) << namesOnly;
    EXPECT_EQ(names("*", HVR_MASK_ALL, namesOnly), (Names{"ld", "lf", "t"})) << namesOnly;
  }
  EXPECT_EQ(hvr_pathkind("ld"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("dangling"), PATH_NOTHING);
}

// A search right after a search of the same directory sees what is there
// now: a directory replaced, or given a new entry, in between.
TEST_F(TempTree, SearchesOfOneDirectoryInARowSeeItsChanges) {
  file(sep("d/x"));
  for (bool namesOnly : {false, true}) {
    EXPECT_EQ(names(sep("d/*"), HVR_MASK_FILES, namesOnly), Names{"x"});
    fs::rename("d", "d.gone");
    file(sep("d/y"));
    EXPECT_EQ(names(sep("d/*"), HVR_MASK_ALL, namesOnly), Names{"y"});
    file(sep("d/z"));
    EXPECT_EQ(names(sep("d/*"), HVR_MASK_ALL, namesOnly), (Names{"y", "z"}));
    fs::remove_all("d");
    fs::remove_all("d.gone");
    file(sep("d/x"));
  }
}

// What an open of the platform layer reads, or "(none)" when it opens nothing.
std::string readAll(const std::string& path, bool listed = false) {
  bool whole = false;
  SysFile file = hvr_sys->openRead(path.c_str(), listed, &whole);
  if (file == noFile) return "(none)";
  std::string text;
  char buf[64];
  for (ptrdiff_t n; (n = hvr_sys->readFile(file, buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  hvr_sys->closeFile(file);
  return text;
}

// Opens of files one after another in the same directories read what is
// there, even when a directory was replaced, removed or made between them.
TEST_F(TempTree, OpensReadTheDirectoryThatIsThere) {
  file(sep("d/x"), "old\n");
  file(sep("e/x"), "other\n");
  EXPECT_EQ(readAll(sep("d/x"), true), "old\n");
  EXPECT_EQ(readAll(sep("e/x")), "other\n");
  EXPECT_EQ(readAll(sep("e/missing")), "(none)");

  // Removed and made again without a search between: a name that is only in
  // the new directory is still found.
  fs::remove_all("e");
  file(sep("e/y"), "again\n");
  EXPECT_EQ(readAll(sep("e/y")), "again\n");
  EXPECT_EQ(readAll(sep("e/x")), "(none)");

  // Replaced, then a search, as the walk makes before each directory.
  fs::rename("d", "d.gone");
  file(sep("d/x"), "new\n");
  EXPECT_EQ(names(sep("d/*"), HVR_MASK_FILES), Names{"x"});
  EXPECT_EQ(readAll(sep("d/x"), true), "new\n");

  // A counterpart that is no regular file is never opened.
  dir(sep("e/sub"));
  EXPECT_EQ(readAll(sep("e/sub")), "(none)");
#ifndef _WIN32
  ASSERT_EQ(mkfifo("e/fifo", 0600), 0);
  EXPECT_EQ(readAll("e/fifo"), "(none)");
#endif
}

}  // namespace
