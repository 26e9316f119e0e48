// The option table, the ending of a run by the usage and version texts, the
// line-number formats that checkOptions builds for the difference reports,
// and the numbers of separator escapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "optable.h"
#include "optcheck.h"
#include "options.h"
#include "optscan.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

TEST(OptionTable, EveryOptionHasOneRowWhoseUsageLinesNameIt) {
  std::set<char> letters;
  for (const OptionRow& row : optionRows()) {
    if (row.kind == OptionKind::HEADING) {
      EXPECT_EQ(row.letter, '\0');
      ASSERT_NE(row.usage, nullptr);
      continue;
    }
    if (row.letter == '\0') {  // a long name alone; the usage text knows letters only
      EXPECT_NE(row.longName, nullptr);
      EXPECT_EQ(row.usage, nullptr) << row.longName;
      continue;
    }
    EXPECT_TRUE(letters.insert(row.letter).second) << "two rows for " << row.letter;
    EXPECT_EQ(findOption(row.letter), &row) << row.letter;
    bool unlisted = row.kind == OptionKind::SEPARATOR || row.kind == OptionKind::RETIRED;
    if (unlisted) {
      EXPECT_EQ(row.usage, nullptr) << row.letter;
      EXPECT_EQ(row.longName, nullptr) << row.letter;
    } else {
      ASSERT_NE(row.usage, nullptr) << row.letter;
      EXPECT_EQ(std::string(row.usage, 4), std::string("  /") + row.letter) << row.usage;
      EXPECT_NE(row.longName, nullptr) << row.letter;
    }
  }
  EXPECT_EQ(findOption('X'), nullptr);
  EXPECT_EQ(findOption('b'), nullptr);  // the scanner looks up upper case only
}

TEST(OptionTable, LongNamesAreUniqueAndHaveAHelpLine) {
  std::set<std::string> names;
  for (const OptionRow& row : optionRows()) {
    if (row.longName == nullptr) continue;
    EXPECT_TRUE(names.insert(row.longName).second) << "two rows for " << row.longName;
    EXPECT_NE(row.meaning, nullptr) << row.longName;
    // The help line shows a value exactly where the option takes one.
    EXPECT_EQ(row.longValue[0] != '\0', longValueOf(row.kind) != LongValue::NONE) << row.longName;
  }
}

TEST(OptionTable, ALongOptionIsItsNameOrAPrefixThatBeginsNoOtherName) {
  struct {
    const char* name;
    const char* found;  // null: none
    bool ambiguous;
  } cases[] = {
      {"binary", "binary", false},
      {"bin", "binary", false},
      {"b", nullptr, true},  // binary, brief
      {"unix", "unix", false},
      {"uni", nullptr, true},  // unix, unified
      {"j", "jobs", false},
      {"exclude", "exclude", false},  // the whole name wins over exclude-from
      {"exclude-", "exclude-from", false},
      {"ex", nullptr, true},
      {"ignore-", nullptr, true},
      {"ignore-c", "ignore-case", false},
      {"fail-if-d", "fail-if-different", false},
      {"Binary", nullptr, false},  // names are case-sensitive
      {"binaryx", nullptr, false},
      {"vers", "version", false},
  };
  for (const auto& c : cases) {
    bool ambiguous = true;
    const OptionRow* row = findLongOption(c.name, strlen(c.name), &ambiguous);
    EXPECT_EQ(ambiguous, c.ambiguous) << c.name;
    if (c.found == nullptr) {
      EXPECT_EQ(row, nullptr) << c.name;
    } else {
      ASSERT_NE(row, nullptr) << c.name;
      EXPECT_STREQ(row->longName, c.found);
    }
  }
  bool ambiguous = false;  // the length bounds the name: "width=80" is looked up as "width"
  EXPECT_STREQ(findLongOption("width=80", 5, &ambiguous)->longName, "width");
}

TEST(OptionTable, DefaultsLieInTheRangesOfTheirValues) {
  setDefaultOptions();
  for (const OptionRow& row : optionRows()) {
    for (const OptionValue* v : {&row.value, &row.comma}) {
      if (v->name == nullptr) continue;
      EXPECT_LE(v->min, *v->field) << v->name;
      EXPECT_LE(*v->field, v->max) << v->name;
    }
  }
}

struct Ended {
  int code;
};

void throwEnded(int code) { throw Ended{code}; }

// The scan of a token; the exit code of a fatal error it met is thrown.
TokenUse scanned(const char* token, std::string* out = nullptr) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  hvr_setexit(throwEnded);
  testing::internal::CaptureStdout();
  TokenUse use = scanOptionToken(token, OptionSource::COMMAND_LINE);
  std::string text = testing::internal::GetCapturedStdout();
  if (out != nullptr) *out = text;
  hvr_setexit(nullptr);
  return use;
}

TEST(UsageEnding, TheUsageTextReturnsAndLeavesTheRestOfTheTokenUnread) {
  setDefaultOptions();
  std::string text;
  // X is no option: reading it would end the run with a user alert.
  EXPECT_EQ(scanned("-W80?X", &text), TokenUse::USAGE);
  EXPECT_EQ(op.width, 254);
  EXPECT_EQ(text.rfind("usage (1): QUIBBLE [options] file1 file2 [>report]\n", 0), 0u);
  EXPECT_NE(text.find("Default width: 254\n"), std::string::npos);
  EXPECT_EQ(endAfterText(TokenUse::USAGE), EXIT_USAGE);
}

TEST(UsageEnding, HelpAndVersionAreAnswersAndOtherTokensGoOn) {
  struct {
    const char* token;
    TokenUse use;
  } cases[] = {
      {"--help", TokenUse::ANSWER},
      {"--version", TokenUse::ANSWER},
      {"-B", TokenUse::OPTIONS},
      {"file.txt", TokenUse::FILE_SPEC},
  };
  for (const auto& c : cases) {
    setDefaultOptions();
    EXPECT_EQ(scanned(c.token), c.use) << c.token;
    EXPECT_EQ(endsRun(c.use), c.use == TokenUse::ANSWER) << c.token;
  }
  EXPECT_EQ(endAfterText(TokenUse::ANSWER), EXIT_ANSWERED);
}

// putenv may keep the very buffer it is given.
char usageInEnvironment[] = "HVR_QUIBBLE=-W80 -? -X";

TEST(UsageEnding, TheUsageTextEndsTheScanOfTheEnvironment) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  setDefaultOptions();
  putenv(usageInEnvironment);
  hvr_setexit(throwEnded);
  testing::internal::CaptureStdout();
  TokenUse use = scanEnvironment();  // -X is never reached
  testing::internal::GetCapturedStdout();
  hvr_setexit(nullptr);
  EXPECT_EQ(use, TokenUse::USAGE);
  EXPECT_EQ(op.width, 254);
}

struct Formats {
  std::string withFile;  // lineNumFmtC
  std::string plain;     // lineNumFmt
};

Formats formatsAfter(const char* token) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  setDefaultOptions();
  if (token != nullptr) scanOptionToken(token, OptionSource::COMMAND_LINE);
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
