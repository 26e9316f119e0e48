// Digit grouping by the locale's pattern: the C library's form (sizes from the
// right, the last repeated, CHAR_MAX ending it) and the Windows list form.
#include <gtest/gtest.h>

#include <string>

#include "numfmt.h"
#include "platform.h"

namespace {

struct GroupCase {
  const char* digits;
  std::string grouping;
  const char* separator;
  const char* expected;
};

TEST(GroupDigits, FollowsTheGroupingPattern) {
  const std::string noMore(1, '\x7f');  // CHAR_MAX
  const GroupCase cases[] = {
      {"1234567", "\3", ",", "1,234,567"},  // the last size repeats
      {"1234567", "\3\3", ",", "1,234,567"},
      {"1234567", "\3\2", ",", "12,34,567"},
      {"1234567890", "\3\2", ",", "1,23,45,67,890"},
      {"1234567890", "\3\2" + noMore, ",", "12345,67,890"},
      {"123456789", "\3" + noMore, ",", "123456,789"},
      {"1234567", "\3\xff", ",", "1234,567"},                   // CHAR_MAX where char is unsigned
      {"1234567", std::string("\3\0\2", 3), ",", "1,234,567"},  // 0 repeats the size before
      {"1234567", "\1", ".", "1.2.3.4.5.6.7"},
      {"123", "\3", ",", "123"},  // never a separator in front
      {"1234", "\3", ",", "1,234"},
      {"12", "\3\2", ",", "12"},
      {"", "\3", ",", ""},
      {"1234567", "", ",", "1234567"},  // the C locale: no groups
      {"1234567", std::string(1, '\0'), ",", "1234567"},
      {"1234567", "\3", "", "1234567"},
      {"1234567", "\3", "\xe2\x80\xaf",
       "1\xe2\x80\xaf"
       "234\xe2\x80\xaf"
       "567"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupDigits(c.digits, c.grouping, c.separator), c.expected)
        << c.digits << " grouped by " << testing::PrintToString(c.grouping);
  }
}

TEST(GroupingOfList, ReadsTheWindowsListForm) {
  const struct {
    const char* list;
    const char* expected;
  } cases[] = {
      {"3;0", "3,000,000,000,000"}, {"3;2;0", "30,00,00,00,00,000"}, {"3", "3000000000,000"},
      {"3;2", "30000000,00,000"},   {"0", "3000000000000"},          {"", "3000000000000"},
      {"4;0", "3,0000,0000,0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupDigits("3000000000000", plat::GroupingOfList(c.list), ","), c.expected)
        << "list " << c.list;
  }
}

// Appended after the text already there, with marks of several bytes.
TEST(AppendNumber, AppendsToTheTextGiven) {
  const plat::NumberMarks marks{"\xd9\xab", "\xe2\x80\xaf", "\3"};
  std::string text = "file #";
  AppendNumber(text, 1234567.25, 1, true, marks);
  EXPECT_EQ(text,
            "file #1\xe2\x80\xaf"
            "234\xe2\x80\xaf"
            "567\xd9\xab"
            "3");
  AppendNumber(text, -0.04, 1, false, marks);
  EXPECT_TRUE(
      text.ends_with("\xd9\xab"
                     "30\xd9\xab"
                     "0"))
      << text;
  AppendNumber(text, 7, 3, true, marks);
  EXPECT_TRUE(
      text.ends_with("07\xd9\xab"
                     "000"))
      << text;
}

TEST(FormatNumber, GroupsByTheLocalesPattern) {
  const plat::NumberMarks indian{".", ",", "\3\2"};
  EXPECT_EQ(FormatNumber(1234567, 0, true, indian), "12,34,567");
  EXPECT_EQ(FormatNumber(-1234567.25, 1, true, indian), "-12,34,567.3");
  EXPECT_EQ(FormatNumber(1234567, 0, false, indian), "1234567");
}

}  // namespace
