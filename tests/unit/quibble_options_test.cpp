// The line-number formats that checkOptions builds for the difference reports.
#include <gtest/gtest.h>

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

}  // namespace
