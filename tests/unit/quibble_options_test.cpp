// The line-number formats that checkOptions builds for the difference reports,
// and the numbers of separator escapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "options.h"
#include "swenvs.h"

namespace {

struct Formats {
  std::string withFile;  // lineNumFmtC
  std::string plain;     // lineNumFmt
};

Formats formatsAfter(const char* token) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  setDefaultOptions();
  if (token != nullptr) scanOptionToken(token, 0);
  checkOptions();
  return {op.lineNumFmtC, op.lineNumFmt};
}

TEST(LineNumberFormat, PlainFormatIsTheFullOneWithoutTheFileCharacter) {
  struct {
    const char* token;
    const char* withFile;
    const char* plain;
  } cases[] = {
      {nullptr, "%c.%0lu%s", ".%0lu%s"},
      {"-F5", "%c.%5lu%s", ".%5lu%s"},
      {"-F-10", "%c.%-10lu%s", ".%-10lu%s"},
      {"-F010", "%c.%010lu%s", ".%010lu%s"},
      {"-U", "%c%0lu", "%0lu"},
      {"-UF-7", "%c%-7lu", "%-7lu"},
  };
  for (const auto& c : cases) {
    Formats f = formatsAfter(c.token);
    EXPECT_EQ(f.withFile, c.withFile) << (c.token ? c.token : "defaults");
    EXPECT_EQ(f.plain, c.plain) << (c.token ? c.token : "defaults");
  }
}

TEST(LineNumberFormat, PrefixesPrintAsTheReportsNeedThem) {
  formatsAfter("-F-4");
  char text[32];
  snprintf(text, sizeof text, op.lineNumFmtC, '1', 7UL, op.lineNumSep);
  EXPECT_STREQ(text, "1.7   >");
  formatsAfter("-F03N:");
  snprintf(text, sizeof text, op.lineNumFmt, 7UL, op.lineNumSep);
  EXPECT_STREQ(text, ".007:");
}

TEST(EscapeValue, ReadsAsTheStandardConversionWithBaseZero) {
  struct {
    const char* text;
    size_t length;  // characters taken; 0: no number
    uint32_t value;
  } cases[] = {
      {"9", 1, 9},
      {"123abc", 3, 123},
      {"0", 1, 0},
      {"072", 3, 58},
      {"08", 1, 0},  // an octal number ends at 8
      {"0x3e", 4, 0x3e},
      {"0XaF", 4, 0xaf},
      {"0x", 1, 0},  // no hexadecimal digit: 0, then an ordinary x
      {"0Xg1", 1, 0},
      {"0x0x1", 3, 0},
      {" \t7", 3, 7},
      {"+7", 2, 7},
      {"-1", 2, UINT32_MAX},
      {"-0x", 2, 0},
      {"4294967295", 10, UINT32_MAX},
      {"4294967296", 10, UINT32_MAX},  // beyond the range: the largest value
      {"0x1000000ff", 11, UINT32_MAX},
      {"-99999999999999999999", 21, UINT32_MAX},
      {"", 0, 0},
      {"z", 0, 0},
      {"x41", 0, 0},
      {"-", 0, 0},
      {" +x", 0, 0},
  };
  for (const auto& c : cases) {
    uint32_t value = 12345;
    const char* end = scanEscapeValue(c.text, &value);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.length) << c.text;
    EXPECT_EQ(value, c.length > 0 ? c.value : 12345u) << c.text;
  }
}

}  // namespace
