// The names a run leaves out: the match of a name with a pattern in both
// path forms, the patterns of the command line and of exclusion files and
// their errors, the walks that leave names out, and the walk of the second
// tree for what only the copy holds; on the in-memory platform.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "exclude.h"
#include "gemel.h"
#include "gemel_memfs.h"
#include "treelist.h"

// Counts the allocations made while counting is on. Kept out of line, so
// that no caller sees the allocation and the release meet.
namespace {
// Checks the leaving out of names from the bottom up: NameMatches on bare patterns first, then the
// patterns that TExclusions collects with Add and answers for in Matches, then the walks ListTree
// and ListExtras that are handed a filled TExclusions. The trees live in a TMemPlatform that the
// fixture puts in use before a test body runs. Tests of the fixture run once in Windows form and
// once in POSIX form, so expectations that depend on letter case or on the separator branch on
// GetParam(). The replaced allocation operators serve the single test that demands a match without
// allocation.
std::atomic<bool> counting{false};
// Atomic because the replaced operators below serve the whole test program, whichever thread
// allocates.
std::atomic<int> allocations{0};
}  // namespace

// A request for zero bytes asks malloc for one, since malloc(0) may return null and that would be
// taken here for a failed allocation.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Hands a null from malloc on to the caller, as nothrow new must, instead of throwing.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
// Both forms of delete have to end in free, because the memory handed out above comes from malloc.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using TKind = TMemPlatform::TKind;
using TNames = std::vector<std::string>;

struct TMatchCase {
  const char* Pattern;
  const char* Name;
  bool Windows;  // the expected match in Windows form
  bool Posix;    // and in POSIX form
};

// The forms differ in two ways here. Windows ignores letter case, and it lets a final ".*" match a
// name without a dot, so "*.*" takes "Makefile" and "name.*" takes "name" but not "names". In both
// forms brackets are ordinary characters, "?" needs exactly one character, and an empty pattern
// matches just the empty name.
TEST(NameMatches, TheRulesOfEachFormsDirectorySearch) {
  const TMatchCase cases[] = {
      {"*", "anything", true, true},
      {"*", ".git", true, true},
      {".git", ".git", true, true},
      {".git", ".gitignore", false, false},
      {"*.o", "main.o", true, true},
      {"*.o", "main.O", true, false},
      {"*.O", "main.o", true, false},
      {"BUILD", "build", true, false},
      {"?", "a", true, true},
      {"?", "", false, false},
      {"?", "ab", false, false},
      {"a?c", "abc", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b*c", "aXbYbZ", false, false},
      {"*.*", "Makefile", true, false},
      {"*.*", "a.b.c", true, true},
      {"name.*", "name", true, false},
      {"name.*", "name.txt", true, true},
      {"name.*", "names", false, false},
      {"[ab]", "[ab]", true, true},
      {"[ab]", "a", false, false},
      {"", "", true, true},
      {"", "x", false, false},
      {"**", "", true, true},
  };
  for (const TMatchCase& c : cases) {
    EXPECT_EQ(NameMatches(c.Pattern, c.Name, plat::kWindowsForm), c.Windows)
        << "Windows: " << c.Pattern << " against " << c.Name;
    EXPECT_EQ(NameMatches(c.Pattern, c.Name, plat::kPosixForm), c.Posix)
        << "POSIX: " << c.Pattern << " against " << c.Name;
  }
}

class TExclude : public ::testing::TestWithParam<TKind> {
 protected:
  TMemPlatform fs{GetParam()};
  TUsePlatform use{fs};
  std::string r = GetParam() == TKind::Windows ? "c:\\" : "/";

  // Lets a test write its paths once, with backslashes; the copy passed by value is changed and
  // returned.
  std::string P(std::string s) const {
    for (char& c : s) {
      if (c == '\\') c = fs.Form().Sep;
    }
    return s;
  }
};

TEST_P(TExclude, MatchingANameAllocatesNothing) {
  TExclusions ex;
  std::string error;
  // The last pattern is long so that its text is unlikely to fit inside a string object; a match
  // that copied patterns would then show up in the count.
  ASSERT_TRUE(ex.Add({{false, "*.o"},
                      {false, ".git"},
                      {false, "b?ild*"},
                      {false, "a-pattern-longer-than-any-short-text*"}},
                     error));
  // Built before counting starts, so that the strings' own allocations stay out of the result.
  const std::string names[] = {"main.c", "main.o", ".git", "build-release", "a-long-name.txt"};
  allocations = 0;
  counting = true;
  int matched = 0;
  for (const std::string& name : names) matched += ex.Matches(name);
  // Counting ends before the expectations, because the test library may allocate while it checks
  // and reports.
  counting = false;
  EXPECT_EQ(allocations, 0);
  // The three are main.o by "*.o", .git by its own name, and build-release by "b?ild*".
  EXPECT_EQ(matched, 3);
}

TEST_P(TExclude, AFileGivesOnePatternALine) {
  // Mixes both line ends, two blank lines and a last line without an end.
  fs.AddFile(P(r + "ex.txt"), "*.o\r\n\r\n\n.git\r\nlast");
  fs.AddFile(P(r + "empty.txt"), "");
  TExclusions ex;
  std::string error;
  ASSERT_TRUE(ex.Add({{true, P(r + "ex.txt")}, {true, P(r + "empty.txt")}, {false, "x"}}, error))
      << error;
  for (const char* name : {"a.o", ".git", "last", "x"}) EXPECT_TRUE(ex.Matches(name)) << name;
  // The empty name shows that blank lines add no pattern, since an empty pattern would match it.
  // The names with "\r" show that the carriage return is taken off the line and does not become
  // part of a pattern.
  for (const char* name : {"", "\r", "last\r", "a.c"}) EXPECT_FALSE(ex.Matches(name)) << name;
}

TEST_P(TExclude, ASeparatorOrAFileThatCannotBeReadIsAnError) {
  fs.AddFile(P(r + "bad.txt"), "ok\nsub/x\n");
  fs.AddFile(P(r + "locked.txt"), "x\n");
  fs.SetUnopenable(P(r + "locked.txt"));
  struct TError {
    TExclusionSource Source;
    std::string Message;
  };
  const std::vector<TError> errors = {
      {{false, P("sub\\x")}, "--exclude takes a name, not a path: " + P("sub\\x")},
      {{false, "sub/x"}, "--exclude takes a name, not a path: sub/x"},
      {{true, P(r + "bad.txt")}, "--exclude takes a name, not a path: sub/x"},
      {{true, P(r + "none.txt")}, "Exclusion file open error \"" + P(r + "none.txt") + "\""},
      {{true, P(r + "locked.txt")}, "Exclusion file open error \"" + P(r + "locked.txt") + "\""},
  };
  for (const TError& e : errors) {
    TExclusions ex;
    std::string error;
    // The faulty source stands between a good pattern and a file that does not exist. The message
    // must be that of the faulty source, so a later source may not replace the first error.
    EXPECT_FALSE(ex.Add({{false, "fine"}, e.Source, {true, P(r + "none2")}}, error));
    EXPECT_EQ(error, e.Message);
  }
  // A backslash is a name character on POSIX.
  TExclusions ex;
  std::string error;
  EXPECT_EQ(ex.Add({{false, "a\\b"}}, error), GetParam() == TKind::Posix);
}

TEST_P(TExclude, TheWalkLeavesOutAndCountsWhatMatches) {
  fs.AddFile(P(r + "t\\a.txt"));
  fs.AddFile(P(r + "t\\B.TXT"));
  fs.AddFile(P(r + "t\\keep"));
  fs.AddFile(P(r + "t\\obj\\x.o"));
  fs.AddFile(P(r + "t\\sub\\obj\\y"));
  fs.AddFile(P(r + "t\\sub\\z"));
  TExclusions ex;
  std::string error;
  ASSERT_TRUE(ex.Add({{false, "*.txt"}, {false, "obj"}}, error));
  TNames list;
  ListTree(P(r + "t\\") + fs.Form().AllMask, list, nullptr, &ex);
  if (GetParam() == TKind::Windows) {
    // Matching follows the platform's letter case: "*.txt" takes both a.txt and B.TXT on Windows,
    // but a.txt alone on POSIX.
    EXPECT_EQ(list, (TNames{P(r + "t\\keep"), P(r + "t\\sub\\z")}));
    EXPECT_EQ(ex.Files, 2);
  } else {
    EXPECT_EQ(list, (TNames{P(r + "t\\B.TXT"), P(r + "t\\keep"), P(r + "t\\sub\\z")}));
    EXPECT_EQ(ex.Files, 1);
  }
  // Both obj directories count, one of them below sub. What they hold is neither listed nor added
  // to Files, as an excluded directory is not entered.
  EXPECT_EQ(ex.Directories, 2);
}

TEST_P(TExclude, ExtrasAreWhatTheFirstTreeLacks) {
  for (const char* name : {"a\\x", "a\\Same", "a\\d\\y", "a\\f", "a\\locked\\p"})
    fs.AddFile(P(r + name));
  // Among these, f is a file in the first tree but a directory here, only is missing from the
  // first tree, and skip.o falls under the exclusion.
  for (const char* name : {"b\\x", "b\\SAME", "b\\d\\y", "b\\d\\new", "b\\only\\z", "b\\f\\q",
                           "b\\skip.o", "b\\locked\\extra", "b\\shut\\s"})
    fs.AddFile(P(r + name));
  fs.AddDir(P(r + "a\\shut"));
  fs.SetUnreadable(P(r + "a\\locked"));
  fs.SetUnreadable(P(r + "b\\shut"));
  TExclusions ex;
  std::string error;
  ASSERT_TRUE(ex.Add({{false, "*.o"}}, error));
  TNames list;
  // Must run before ListExtras, which takes the list of the first tree as its input.
  ListTree(P(r + "a\\") + fs.Form().AllMask, list, nullptr, &ex);
  std::vector<TExtra> extras;
  ListExtras(P(r + "a\\"), P(r + "b\\"), fs.Form().AllMask, list, &ex, extras);
  TNames found;
  // The prefix puts the Unlistable flag into the compared text, so a directory reported with the
  // wrong flag fails the test too.
  for (const TExtra& e : extras) found.push_back((e.Unlistable ? "unlistable " : "") + e.Path);
  // Names are found without regard to case on Windows only; a directory
  // that the first walk could not list is not looked into.
  TNames want;
  if (GetParam() == TKind::Posix) want.push_back(P(r + "b\\SAME"));
  for (const char* name : {"b\\f\\", "b\\only\\"}) want.push_back(P(r + name));
  want.push_back("unlistable " + P(r + "b\\shut\\"));
  want.push_back(P(r + "b\\d\\new"));
  // Sorting both sides keeps the test independent of the order in which the walk reports.
  std::sort(found.begin(), found.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(found, want);
}

INSTANTIATE_TEST_SUITE_P(BothForms, TExclude, ::testing::Values(TKind::Windows, TKind::Posix),
                         TMemFormName());

}  // namespace
