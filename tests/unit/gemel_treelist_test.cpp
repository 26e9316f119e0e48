// Pairing of listed names with the second path, and the modifier keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform.h"
#include "treelist.h"
#include "w32crt.h"

namespace {

// A path written with backslashes, in this platform's form.
std::string P(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = plat::Sys().Form().Sep;
  }
  return s;
}

void SetRun(const std::string& path1, const std::string& path2) {
  Path1 = P(path1);
  Path2 = P(path2);
  Dir2 = DirPart(Path2);
  PathDepth = 0;
  for (char c : Path1) PathDepth += c == plat::Sys().Form().Sep;
}

TEST(PartnerName, ReplacesTheFirstTreeByTheSecond) {
  struct Row {
    const char* path1;
    const char* path2;
    const char* entry;
    const char* partner;
  } rows[] = {
      {"c:\\xyz\\*.*", "d:\\xyz1\\*.*", "c:\\xyz\\sub\\a.txt", "d:\\xyz1\\sub\\a.txt"},
      {"c:\\xyz\\*.*", "d:\\xyz1\\*.*", "c:\\xyz\\a.txt", "d:\\xyz1\\a.txt"},
      {"\\\\srv\\share\\data\\*.*", "e:\\copy\\*.*", "\\\\srv\\share\\data\\x\\f.bin",
       "e:\\copy\\x\\f.bin"},
      {"xyz\\*.*", "abc\\*.*", "xyz\\a.txt", "abc\\a.txt"},
      {"*.txt", "other\\", "a.txt", "other\\a.txt"},
      {"xyz\\*.txt", "*.*", "xyz\\d.txt\\z.txt", "d.txt\\z.txt"},
  };
  for (const Row& r : rows) {
    SetRun(r.path1, r.path2);
    EXPECT_EQ(PartnerName(P(r.entry)), P(r.partner)) << r.entry;
  }
}

TEST(PartnerName, TheFileOfASingleFileRunPairsWithTheSecondPathAsGiven) {
  const char* name = "gemel_treelist_test.txt";
  FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  SetRun(name, "elsewhere\\other name.bin");
  EXPECT_TRUE(SamePath(name, Path1));
  EXPECT_EQ(PartnerName(name), P("elsewhere\\other name.bin"));
  std::remove(name);
}

TEST(SamePath, APatternNeverMatchesAnEntry) {
  EXPECT_FALSE(SamePath("a.txt", "*.txt"));
  EXPECT_TRUE(SamePath(P("x\\*.txt"), P("x\\*.txt")));
  EXPECT_EQ(NormalizePath(P("gemel_no_such_dir\\x")), "");
}

TEST(PaddedAndParts, StatusLinesAndPathParts) {
  EXPECT_EQ(Padded("abc").size(), 79u);
  EXPECT_EQ(Padded(std::string(90, 'x')).size(), 90u);
  EXPECT_EQ(DirPart(P("a\\b\\c.txt")), P("a\\b\\"));
  EXPECT_EQ(NamePart(P("a\\b\\c.txt")), "c.txt");
  EXPECT_EQ(DirPart("c.txt"), "");
}

TEST(IsModifierKey, OnlyTheSixModifiers) {
  for (uint16_t code : {16, 17, 18, 20, 144, 145}) EXPECT_TRUE(IsModifierKey(code)) << code;
  for (uint16_t code : {0, 15, 19, 21, 65, 112, 143, 146}) EXPECT_FALSE(IsModifierKey(code));
}

}  // namespace
