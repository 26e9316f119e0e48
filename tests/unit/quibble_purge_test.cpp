// Dropping lines from the front of a window, and the window's state line.
#include <gtest/gtest.h>

#include <string>

#include "quibble_engine_helpers.h"

using namespace engine_test;

namespace {

// Each case fills the global windows through the engine helpers, purges from the front or dumps,
// then checks what remains. Options come first, then makeWindows, and emptyWindows before lines
// are put in by hand.
TEST(PurgeLines, AReportSettlesTheBlockAndItsConfirmedRun) {
  useOptions();
  makeWindows();
  emptyWindows();
  putLines(&buffA, "abcdefgh", 11);
  // The candidate sits in slot 3 and its confirmed run is 2 lines, so 3 + 2 = 5 lines (11 to 15)
  // are settled and 16 to 18 stay.
  EXPECT_EQ(settledLines(&buffA, 3), 5);
  purgeLines(&buffA, settledLines(&buffA, 3));
  EXPECT_EQ(buffA.used, 3);
  EXPECT_EQ(lineNums(&buffA), "16 17 18");
  EXPECT_EQ(textOf(buffA.slots[0]) + textOf(buffA.slots[1]) + textOf(buffA.slots[2]), "fgh");
}

TEST(PurgeLines, WithoutCandidateAReportSettlesEveryLine) {
  useOptions();
  makeWindows();
  emptyWindows();
  putLines(&buffA, "abc");
  purgeLines(&buffA, settledLines(&buffA, -1));
  EXPECT_EQ(buffA.used, 0);
  putLines(&buffA, "abc");
  // A count beyond the 3 lines held empties the window, with no underflow of used.
  purgeLines(&buffA, 7);
  EXPECT_EQ(buffA.used, 0);
}

TEST(PurgeLines, KeepsOrderTextAndKeyOfTheRest) {
  // With /B the records have a key area of their own; copies must aim at it.
  useOptions("B");
  makeWindows();
  openWith(&buffA, "purge.txt", "one\nTwo  2\n\tthree \t3\nfour\n");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(readLine(&buffA).got);
  purgeLines(&buffA, 2);
  ASSERT_EQ(buffA.used, 2);
  EXPECT_EQ(lineNums(&buffA), "3 4");
  const LineRecord* r = buffA.slots[0];
  EXPECT_EQ(textOf(r), "\tthree \t3");
  EXPECT_EQ(keyOf(r), " three 3");
  // A record moved with its old pointers would still aim at the slot it came from, so both
  // addresses are checked against the new one.
  EXPECT_NE(r->key, r->text);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(r + 1), r->text);
  EXPECT_EQ(textOf(buffA.slots[1]), "four");
  EXPECT_EQ(keyOf(buffA.slots[1]), "four");
  closeBuffer(&buffA);
}

TEST(PurgeLines, NulBytesSurviveTheMove) {
  useOptions();
  makeWindows();
  emptyWindows();
  putLines(&buffA, "x");
  // The explicit length keeps the byte after the NUL, which a move that stops at NUL would lose.
  putLine(&buffA, std::string("a\0b", 3), 2);
  purgeLines(&buffA, 1);
  EXPECT_EQ(textOf(buffA.slots[0]), std::string("a\0b", 3));
}

TEST(DumpBuffer, StateLines) {
  useOptions();
  makeWindows();
  emptyWindows();
  std::string log = startLog("dump.log");
  putLines(&buffA, "abc", 7);
  putLines(&buffB, "xyz", 3);
  quibbleEngine.sync = {2, 1, 2};
  buffB.atEof = 1;
  dumpBuffers("title", quibbleEngine);
  emptyWindows();
  dumpBuffers("", quibbleEngine);
  std::string text = endLog(log);
  std::string expected =
      "quibble CP: title\n"
      "quibble CP: buffA used 3, eod 2, syncAt 2(9), matches 2, line #s 7 8 9\n"
      "quibble CP: buffB used 3, eod 1, syncAt 1(4), matches 2, at EOF, line #s 3 4 5\n"
      "quibble CP: buffA used 0, eod 0, no sync\n"
      "quibble CP: buffB used 0, eod 0, no sync\n";
  // Only the log's tail is compared, and this check keeps the subtraction below from wrapping.
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

}  // namespace
