// The logo line and option values of the message layer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "swenvs.h"

namespace {

std::string logoWith(const char* name, const char* version, const char* notice) {
  hvr_setprogram(name, version, "ENV", notice);
  FILE* f = tmpfile();
  hvr_logo(f);
  std::string text(200, '\0');
  rewind(f);
  text.resize(fread(text.data(), 1, text.size(), f));
  fclose(f);
  return text;
}

const std::string bits = std::to_string(sizeof(void*) * CHAR_BIT);

TEST(Logo, NoticeRightJustifiedToColumn79) {
  std::string line = logoWith("quibble", "5.13", "notice");
  EXPECT_EQ(line, "quibble" + bits + " 5.13" + std::string(79 - 14 - 6, ' ') + "notice\n");
}

TEST(Logo, NoticeThatFillsTheRoomGoesOnItsOwnLine) {
  // room = 76 - 7 - 4 = 65: a notice of 65 characters no longer fits.
  std::string notice(65, 'n');
  std::string text = logoWith("quibble", "5.13", notice.c_str());
  EXPECT_EQ(text, "quibble" + bits + " 5.13\n" + std::string(14, ' ') + notice + "\n");
  std::string shorter(64, 'n');
  text = logoWith("quibble", "5.13", shorter.c_str());
  EXPECT_EQ(text, "quibble" + bits + " 5.13 " + shorter + "\n");
}

TEST(OptionValue, LeavesTheCursorOnTheLastDigit) {
  const char* token = "/W80B";
  const char* cursor = token + 1;
  EXPECT_EQ(hvr_optvalue(&cursor, 2, 1000, "W", token, "command line"), 80);
  EXPECT_EQ(*cursor, '0');
  const char* signedToken = "/F-5";
  cursor = signedToken + 1;
  EXPECT_EQ(hvr_optvalue(&cursor, -10, 10, "F", signedToken, "command line"), -5);
  EXPECT_EQ(cursor[1], '\0');
}

}  // namespace
