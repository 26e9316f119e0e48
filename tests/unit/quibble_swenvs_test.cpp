// The logo line, option values and stream order of the message layer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "joined_streams.h"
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

// Standard output held in its buffer and a message on standard error, both
// into one file: the held line comes first when the message flushes it.
std::string joinedAfter(void (*message)(), bool flushFirst) {
  JoinedStreams joined;
  static char buf[256];
  setvbuf(stdout, buf, _IOFBF, sizeof buf);
  hvr_setprogram("quibble", "1", "ENV", "");
  hvr_setquiet(3);
  hvr_flushfirst(flushFirst);
  fputs("identical: a and b\n", stdout);
  message();
  fflush(stdout);
  hvr_flushfirst(false);
  hvr_setquiet(0);
  std::string text = joined.end();
  setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
  return text;
}

// A warning keeps the order when hvr_flushfirst is on; the error lines of the
// path helpers and the sweeper keep it always.
TEST(StreamOrder, HeldOutputGoesOutBeforeAMessage) {
  auto warning = [] { hvr_warning(3, "late"); };
  auto errorLine = [] { hvr_errorline("out of memory in %s", "sweeper()"); };
  EXPECT_EQ(joinedAfter(warning, true), "identical: a and b\nquibble warning: late\n");
  EXPECT_EQ(joinedAfter(warning, false), "quibble warning: late\nidentical: a and b\n");
  for (bool flushFirst : {true, false})
    EXPECT_EQ(joinedAfter(errorLine, flushFirst),
              "identical: a and b\nout of memory in sweeper()\n")
        << flushFirst;
}

}  // namespace
