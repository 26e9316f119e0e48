// The rules of command lines and paths of both platforms, which the platform
// layers and the in-memory file system share, and the texts that show them.
#include <gtest/gtest.h>

#include <string>

#include "optcheck.h"
#include "options.h"
#include "pathrules.h"
#include "quibble_memfs.h"
#include "swenvs.h"

namespace {

TEST(PathRules, EachPlatformsForms) {
  const PathRules& w = windowsRules;
  const PathRules& p = posixRules;
  struct {
    const char* what;
    bool windows, posix;
  } cases[] = {
      {"'/' begins options", w.isOptionStart('/'), p.isOptionStart('/')},
      {"'-' begins options", w.isOptionStart('-'), p.isOptionStart('-')},
      {"'-' alone is standard input", w.isStdin("-"), p.isStdin("-")},
      {"'--' is standard input", w.isStdin("--"), p.isStdin("--")},
      {"'\\' separates", w.isDirSep('\\'), p.isDirSep('\\')},
      {"'/' separates", w.isDirSep('/'), p.isDirSep('/')},
      {"':' ends a directory part", w.isPathBreak(':'), p.isPathBreak(':')},
      {"'D:' is a bare drive", w.isBareDrive("D:"), p.isBareDrive("D:")},
      {"'D:x' is a bare drive", w.isBareDrive("D:x"), p.isBareDrive("D:x")},
      {"'D:\\' is a root", w.isRoot("D:\\"), p.isRoot("D:\\")},
      {"'/' is a root", w.isRoot("/"), p.isRoot("/")},
      {"the shell expands wildcards", w.shellExpands, p.shellExpands},
      {"'A*' matches 'abc'", w.nameMatches("A*", "abc"), p.nameMatches("A*", "abc")},
      {"'*.*' matches 'abc'", w.nameMatches("*.*", "abc"), p.nameMatches("*.*", "abc")},
      {"'a?c' matches 'abc'", w.nameMatches("a?c", "abc"), p.nameMatches("a?c", "abc")},
  };
  const bool expected[][2] = {{true, false},  {true, true},  {false, true}, {false, false},
                              {true, false},  {true, true},  {true, false}, {true, false},
                              {false, false}, {true, false}, {false, true}, {false, true},
                              {true, false},  {true, false}, {true, true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].windows, expected[i][0]) << "Windows: " << cases[i].what;
    EXPECT_EQ(cases[i].posix, expected[i][1]) << "POSIX: " << cases[i].what;
  }
  EXPECT_EQ(w.optChar, '/');
  EXPECT_EQ(p.optChar, '-');
  EXPECT_EQ(w.dirSep, '\\');
  EXPECT_EQ(p.dirSep, '/');
}

// The in-memory file system of either form and the build's own layer keep
// no rules of their own.
TEST(PathRules, TheLayersUseTheProductsRules) {
  EXPECT_EQ(&MemFs(MemFs::WINDOWS).rules(), &windowsRules);
  EXPECT_EQ(&MemFs(MemFs::POSIX).rules(), &posixRules);
#ifdef _WIN32
  EXPECT_EQ(&platformSysDep().rules(), &windowsRules);
#else
  EXPECT_EQ(&platformSysDep().rules(), &posixRules);
#endif
}

// The warnings of the option checks name options with the character of the
// layer in use when they are written, not of the one in place at start-up.
TEST(PathRules, CheckWarningsShowTheOptionCharacterOfTheLayerInUse) {
  for (MemFs::Form form : {MemFs::WINDOWS, MemFs::POSIX}) {
    MemFs fs(form);
    UseSys use(fs);
    hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
    setDefaultOptions();
    switchOf('R') = 1;
    switchOf('B') = 1;
    testing::internal::CaptureStderr();
    checkOptions();
    const std::string c(1, form == MemFs::WINDOWS ? '/' : '-');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "quibble warning: The " + c +
                                                          "R (binary) option is set; therefore " +
                                                          c + "B is ignored.\n");
  }
  setDefaultOptions();
}

}  // namespace
