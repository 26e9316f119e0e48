// The path helpers and the sweeper on the in-memory file system, in the path
// forms of both platforms, whatever the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hvrpath.h"
#include "quibble_memfs.h"
#include "sweeper.h"

namespace {

using Names = std::vector<std::string>;

std::string owned(char* text) {
  std::string s(text);
  free(text);
  return s;
}

// Every name that a search on pattern with mask accepts, in search order.
Names names(const std::string& pattern, unsigned mask) {
  Names out;
  DirEntry entry;
  SysFind handle;
  for (bool more = hvr_findfirst(pattern.c_str(), mask, &entry, &handle); more;
       more = hvr_findnext(mask, &entry, handle))
    out.push_back(entry.name);
  hvr_findclose(handle);
  return out;
}

struct Recorder final : SweepVisitor {
  void visit(const char* dir) override { visited.push_back(dir); }
  Names visited;
};

// A file system of one form, in use for the test.
class PathForms : public ::testing::TestWithParam<MemFs::Form> {
 protected:
  PathForms() : fs_(GetParam()), use_(fs_) {}
  bool windows() const { return GetParam() == MemFs::WINDOWS; }
  // "a/b" with the form's own separator.
  std::string sep(std::string s) const {
    for (char& c : s)
      if (c == '/') c = fs_.dirSep();
    return s;
  }
  MemFs fs_;
  UseSys use_;
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, PathForms, ::testing::Values(MemFs::WINDOWS, MemFs::POSIX),
                         MemFsFormName());

TEST_P(PathForms, BaseDirectoryAndJoinedNames) {
  struct Case {
    const char* path;
    const char* windowsBase;  // what hvr_filebase leaves; hvr_filedir is the rest
    const char* posixBase;
  };
  for (const Case& c : {
           Case{"a/b/c.txt", "c.txt", "c.txt"},
           Case{"a\\b", "b", "a\\b"},  // "\" is a name character on POSIX
           Case{"D:x", "x", "D:x"},    // and so is ":"
           Case{"D:", "", "D:"},
           Case{"a\\..", "", "a\\.."},
           Case{"a/..", "", ""},
           Case{"..", "", ""},
           Case{"dir/", "", ""},
           Case{"\\\\srv\\share\\f.c", "f.c", "\\\\srv\\share\\f.c"},
           Case{"...", "...", "..."},
           Case{"c.txt", "c.txt", "c.txt"},
           Case{"a/.", "", ""},
           Case{"a/.x", ".x", ".x"},
           Case{"", "", ""},
       }) {
    std::string path = c.path;
    std::string base = windows() ? c.windowsBase : c.posixBase;
    EXPECT_EQ(hvr_filebase(c.path), c.path + path.size() - base.size()) << path;
    EXPECT_EQ(hvr_filebase(c.path), base) << path;
    EXPECT_EQ(owned(hvr_filedir(c.path)), path.substr(0, path.size() - base.size())) << path;
  }

  struct Join {
    const char* dir;
    const char* name;
    const char* windowsJoined;
    const char* posixJoined;
  };
  for (const Join& j : {
           Join{"dir", "a.txt", "dir\\a.txt", "dir/a.txt"},
           Join{"dir/", "*.c", "dir/*.c", "dir/*.c"},
           Join{"dir", "", "dir\\*", "dir/*"},
           Join{"dir", nullptr, "dir\\*", "dir/*"},
           Join{"", "x", "x", "x"},
           Join{"D:", "x", "D:x", "D:/x"},
           Join{"a\\", "x", "a\\x", "a\\/x"},
       })
    EXPECT_EQ(owned(hvr_filefullname(j.dir, j.name)), windows() ? j.windowsJoined : j.posixJoined)
        << j.dir << " + " << (j.name != nullptr ? j.name : "(null)");
}

TEST_P(PathForms, PathKindTellsDirectoriesFilesAndNothing) {
  fs_.file("w/a.txt");
  fs_.dir("w/sub");
  fs_.cd("w");
  struct Case {
    const char* path;
    PathKind windowsKind;
    PathKind posixKind;
  };
  for (const Case& c : {
           Case{"sub", PATH_DIRECTORY, PATH_DIRECTORY},
           Case{"a.txt", PATH_FILE, PATH_FILE},
           Case{"none", PATH_NOTHING, PATH_NOTHING},
           Case{"", PATH_NOTHING, PATH_NOTHING},
           Case{".", PATH_DIRECTORY, PATH_DIRECTORY},
           Case{"..", PATH_DIRECTORY, PATH_DIRECTORY},
           Case{"sub/..", PATH_DIRECTORY, PATH_DIRECTORY},
           Case{"sub/", PATH_NOTHING, PATH_NOTHING},  // no last component to find
           Case{"*.txt", PATH_FILE, PATH_FILE},
           Case{"s?b", PATH_FILE, PATH_FILE},  // a pattern is never a directory
           Case{"*.c", PATH_NOTHING, PATH_NOTHING},
           Case{"SUB", PATH_DIRECTORY, PATH_NOTHING},  // names are case-blind on Windows
           Case{"A.TXT", PATH_FILE, PATH_NOTHING},
           Case{"*.TXT", PATH_FILE, PATH_NOTHING},
           Case{"sub\\..", PATH_DIRECTORY, PATH_NOTHING},
       })
    EXPECT_EQ(hvr_pathkind(c.path), windows() ? c.windowsKind : c.posixKind) << c.path;
}

TEST_P(PathForms, RootsAreDirectoriesWhenTheyListAnything) {
  fs_.dir("w");
  fs_.cd("w");
  EXPECT_EQ(hvr_pathkind(windows() ? "C:\\" : "/"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind(windows() ? "\\" : "/"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind(windows() ? "..\\.." : "../.."), PATH_DIRECTORY);
  if (!windows()) return;
  // A drive root that holds nothing, and a bare drive whose current
  // directory is that root, name nothing; a bare drive below it names its
  // current directory.
  fs_.dir("D:\\");
  EXPECT_EQ(hvr_pathkind("D:\\"), PATH_NOTHING);
  EXPECT_EQ(hvr_pathkind("D:"), PATH_NOTHING);
  fs_.cd("D:\\x");
  fs_.cd("C:\\w");
  EXPECT_EQ(hvr_pathkind("D:"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("d:\\"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("D:y"), PATH_NOTHING);
  // Network names: the share has no entry of its own.
  fs_.file("\\\\srv\\share\\dir\\f.c");
  EXPECT_EQ(hvr_pathkind("\\\\srv\\share\\dir"), PATH_DIRECTORY);
  EXPECT_EQ(hvr_pathkind("\\\\SRV\\Share\\dir\\F.C"), PATH_FILE);
  EXPECT_EQ(hvr_pathkind("//srv/share/dir/*.c"), PATH_FILE);
  EXPECT_EQ(hvr_pathkind("\\\\srv\\share"), PATH_NOTHING);
}

TEST_P(PathForms, SearchesFilterByAttributesInTheFormsOrder) {
  fs_.cd("w");
  for (const char* name : {"b.txt", "A.txt", "C.txt", ".h.txt"}) fs_.file(name);
  fs_.file("s.txt", "x\n", 0, ATTR_SYSTEM | ATTR_HIDDEN);
  fs_.dir("d");
  fs_.dir("e.txt");
  // Windows lists case-blind by name (and its "." and ".." never pass);
  // POSIX in byte order.
  Names files = windows() ? Names{".h.txt", "A.txt", "b.txt", "C.txt", "s.txt"}
                          : Names{".h.txt", "A.txt", "C.txt", "b.txt", "s.txt"};
  EXPECT_EQ(names("*.txt", HVR_MASK_FILES), files);
  EXPECT_EQ(names("*", HVR_MASK_FILES), files);
  EXPECT_EQ(names("*", HVR_MASK_ALL).size(), files.size() + 2);
  EXPECT_EQ(names("d", HVR_MASK_FILES), Names{});
  EXPECT_EQ(names("d", HVR_MASK_ALL), Names{"d"});
  EXPECT_EQ(names(sep("d/*"), HVR_MASK_ALL), Names{});
  EXPECT_EQ(names("?.TXT", HVR_MASK_FILES),
            windows() ? (Names{"A.txt", "b.txt", "C.txt", "s.txt"}) : Names{});
  DirEntry entry;
  SysFind handle = reinterpret_cast<SysFind>(1);
  EXPECT_FALSE(hvr_findfirst(sep("nothing/*").c_str(), HVR_MASK_ALL, &entry, &handle));
  EXPECT_EQ(handle, nullptr);
}

TEST_P(PathForms, OnlyWindowsLimitsThePathLength) {
  // 240 characters relative to a current directory that is itself long.
  std::string deep(30, 'd');
  fs_.cd(windows() ? "C:\\" + deep : "/" + deep);
  std::string name(240, 'n');
  hvr_pathcheck(name.substr(0, 200).c_str());
  if (!windows()) {
    hvr_pathcheck((name + "/" + name).c_str());
    return;
  }
  EXPECT_EXIT(hvr_pathcheck(name.c_str()), ::testing::ExitedWithCode(255),
              "user alert: path too long: n+\n");
  EXPECT_EXIT(hvr_pathcheck((name + name).c_str()), ::testing::ExitedWithCode(255),
              "user alert: path too long: n+\n");
}

TEST_P(PathForms, JoiningWithoutMemoryEndsAbnormally) {
  FailPathAllocs fail({1});
  EXPECT_EXIT(hvr_filefullname("dir", "x"), ::testing::ExitedWithCode(3),
              "^hvr_filefullname: can't allocate 6 bytes for " +
                  std::string(windows() ? "dir\\\\x" : "dir/x") +
                  "\nabnormal program termination\n$");
  EXPECT_EXIT(hvr_filedir("a/b.txt"), ::testing::ExitedWithCode(3),
              "^hvr_filedir: can't allocate 3 bytes for directory of a/b.txt\n"
              "abnormal program termination\n$");
}

// The sweeper on t: b/ (b1/ (deep/)) a/ C/ and a file.
class SweepForms : public PathForms {
 protected:
  void SetUp() override {
    fs_.dir("t/b/b1/deep");
    fs_.dir("t/a");
    fs_.dir("t/C");
    fs_.file("t/f.txt");
  }
  Names walk(const std::string& path, int depth, bool expect = true) {
    Recorder r;
    EXPECT_EQ(sweeper(path.c_str(), depth, r), expect) << path;
    return r.visited;
  }
  // The order of t's subdirectories: case-blind on Windows, by byte on POSIX.
  Names level1() const {
    return windows() ? Names{"t", sep("t/a"), sep("t/b"), sep("t/C")}
                     : Names{"t", sep("t/C"), sep("t/a"), sep("t/b")};
  }
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, SweepForms, ::testing::Values(MemFs::WINDOWS, MemFs::POSIX),
                         MemFsFormName());

TEST_P(SweepForms, DepthLimitsTheWalk) {
  EXPECT_EQ(walk("t", 0), Names{"t"});
  EXPECT_EQ(walk("t", 1), level1());
  Names two = level1();
  two.insert(two.begin() + (windows() ? 3 : 4), sep("t/b/b1"));
  EXPECT_EQ(walk("t", 2), two);
  two.insert(two.begin() + (windows() ? 4 : 5), sep("t/b/b1/deep"));
  EXPECT_EQ(walk("t", -1), two);
}

TEST_P(SweepForms, OneTrailingSeparatorIsDroppedAndARootKeepsIt) {
  EXPECT_EQ(walk(sep("t/"), 1), level1());
  EXPECT_EQ(walk(sep("t/a/"), -1), Names{sep("t/a")});  // an empty directory is a success
  EXPECT_EQ(walk(windows() ? "C:\\" : "/", 0), Names{windows() ? "C:\\" : "/"});
  EXPECT_EQ(walk(windows() ? "\\" : "/", 1).size(), 2u);  // the root and t
  if (windows()) {
    fs_.cd("t");
    EXPECT_EQ(walk("C:", 1), (Names{"C:.", "C:.\\a", "C:.\\b", "C:.\\C"}));
  }
}

TEST_P(SweepForms, FileNothingOrPatternIsFailureWithoutAVisit) {
  EXPECT_EQ(walk(sep("t/f.txt"), -1, false), Names{});
  EXPECT_EQ(walk("none", -1, false), Names{});
  EXPECT_EQ(walk("t*", 0, false), Names{});
  EXPECT_EQ(walk("T", 0, windows()), windows() ? Names{"T"} : Names{});
}

TEST_P(SweepForms, LinkBackUpTheTreeIsSkippedAndASidewaysOneWalked) {
  fs_.link("t/b/b1/up", "t");
  fs_.link("t/C/toa", "t/a");
  Names all = walk("t", -1);
  EXPECT_EQ(std::count(all.begin(), all.end(), sep("t/b/b1/up")), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), sep("t/C/toa")), 1);
  EXPECT_EQ(all.size(), 7u);
}

TEST_P(SweepForms, PosixDirectoryNamesMayHoldWildcardCharacters) {
  if (windows()) GTEST_SKIP() << "such names do not exist on Windows";
  fs_.dir("t/w*x/y?");
  Names all = walk("t", -1);
  EXPECT_EQ(Names(all.end() - 2, all.end()), (Names{"t/w*x", "t/w*x/y?"}));
}

TEST_P(SweepForms, NoMemoryAtTheTopFailsTheWalk) {
  {
    FailPathAllocs fail({1});  // the path buffer: nothing is visited
    testing::internal::CaptureStderr();
    EXPECT_EQ(walk("t", -1, false), Names{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "out of memory in sweeper()\n");
  }
  FailPathAllocs fail({2});  // the search record, once t was visited
  testing::internal::CaptureStderr();
  EXPECT_EQ(walk("t", -1, false), Names{"t"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "out of memory in sweeper()\n");
}

TEST_P(SweepForms, NoMemoryBelowTheTopCostsOnlyThatPart) {
  // Allocations: t's buffer, t's record, then the first subdirectory's buffer
  // (fails: it is skipped), the next one's buffer and record, ...
  FailPathAllocs fail({3, 7});
  testing::internal::CaptureStderr();
  Names all = walk("t", -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "out of memory in sweeper()\nout of memory in sweeper()\n");
  // Windows: a is skipped, and b1's record fails so deep is never reached;
  // POSIX: C is skipped, and b's record fails so b1 is never reached.
  EXPECT_EQ(all, windows() ? (Names{"t", "t\\b", "t\\b\\b1", "t\\C"}) : (Names{"t", "t/a", "t/b"}));
}

}  // namespace
