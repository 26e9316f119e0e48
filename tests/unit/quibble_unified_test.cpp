// The unified report: hunks, their ranges and context, the lines as the
// files hold them, and the rules that join and split hunks.
#include <gtest/gtest.h>

#include <string>

#include "compare.h"
#include "quibble_engine_helpers.h"
#include "unified.h"

using namespace engine_test;

namespace {

struct Report {
  std::string headers;  // the two file-header lines
  std::string hunks;    // everything after them
  std::string err;
};

// Compares the two texts as files with a unified report of context lines
// and returns what standard output and standard error received.
Report unified(const std::string& one, const std::string& two, int context,
               EngineSettings settings) {
  settings.unified = context;
  caseSettings = settings;
  Engine& e = makeWindows();
  UnifiedReport report(e);
  e.unified = &report;
  std::string a = writeFile("unified1.txt", one);
  std::string b = writeFile("unified2.txt", two);
  fflush(stdout);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  compareFiles(e, a.c_str(), b.c_str(), PairOrigin::NAMED);
  fflush(stdout);
  Report r;
  r.err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  e.unified = nullptr;
  size_t second = out.find('\n', out.find('\n') + 1);
  if (out.empty() || second == std::string::npos) {
    r.hunks = out;
    return r;
  }
  r.headers = out.substr(0, second + 1);
  r.hunks = out.substr(second + 1);
  return r;
}

std::string lines(int from, int to, const char* prefix = " ") {
  std::string text;
  for (int i = from; i <= to; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

std::string numbers(int to) { return lines(1, to, ""); }

// numbers(to) with the lines at the given places replaced by "x<line>".
std::string changed(int to, std::initializer_list<int> at) {
  std::string text;
  for (int i = 1; i <= to; ++i) {
    bool c = false;
    for (int n : at) c = c || n == i;
    text += (c ? "x" : "") + std::to_string(i) + "\n";
  }
  return text;
}

TEST(Unified, HunksOfTheDifferencesTheCompareFinds) {
  EngineSettings plain = useOptions();
  EngineSettings narrow = useOptions("", 4);
  EngineSettings blanks = useOptions("B");
  EngineSettings binary = useOptions("R", 4);
  EngineSettings smallLook = useOptions("", 254, 3, 1);
  struct {
    const char* what;
    std::string one, two;
    int context;
    EngineSettings settings;
    std::string hunks;
  } cases[] = {
      {"identical files write nothing", numbers(5), numbers(5), 3, plain, ""},
      {"one changed line", numbers(10), changed(10, {5}), 3, plain,
       "@@ -2,7 +2,7 @@\n" + lines(2, 4) + "-5\n+x5\n" + lines(6, 8)},
      {"context 0", numbers(10), changed(10, {5}), 0, plain, "@@ -5 +5 @@\n-5\n+x5\n"},
      {"a line added to an empty file", "", "x\n", 3, plain, "@@ -0,0 +1 @@\n+x\n"},
      {"every line removed", "x\ny\n", "", 3, plain, "@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {"lines added after the last", numbers(2), numbers(4), 3, plain,
       "@@ -1,2 +1,4 @@\n 1\n 2\n+3\n+4\n"},
      {"a gap of twice the context joins the blocks", numbers(20), changed(20, {5, 12}), 3, plain,
       "@@ -2,14 +2,14 @@\n" + lines(2, 4) + "-5\n+x5\n" + lines(6, 11) + "-12\n+x12\n" +
           lines(13, 15)},
      {"a longer gap makes two hunks", numbers(20), changed(20, {5, 13}), 3, plain,
       "@@ -2,7 +2,7 @@\n" + lines(2, 4) + "-5\n+x5\n" + lines(6, 8) + "@@ -10,7 +10,7 @@\n" +
           lines(10, 12) + "-13\n+x13\n" + lines(14, 16)},
      {"last lines without a line feed", "a\nb", "a\nc", 3, plain,
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n"
       "\\ No newline at end of file\n"},
      {"lines as the file holds them: CR and trailing blanks", "a \r\nb\t \r\n", "a \r\nB\t \r\n",
       3, plain, "@@ -1,2 +1,2 @@\n a \r\n-b\t \r\n+B\t \r\n"},
      {"lines past the width whole", "abcdefgh\nx\n", "abcdefgh\ny\n", 3, narrow,
       "@@ -1,2 +1,2 @@\n abcdefgh\n-x\n+y\n"},
      {"context lines are file 1's", "a  b\nx\n", "a b\ny\n", 3, blanks,
       "@@ -1,2 +1,2 @@\n a  b\n-x\n+y\n"},
      {"binary chunks as lines", "abcdefgh", "abcdXf\ngh", 1, binary,
       "@@ -1,2 +1,3 @@\n abcd\n-efgh\n+Xf<0A>g\n+h\n"},
      // A look-ahead of 3 bounds a hunk at 4 x 3 + 2 x 3 lines: the third
      // change would make it 19 long, so the gap of 5 before it is shared
      // out, 3 lines to the first hunk and 2 to the second, whose trailing
      // context is cut to 2 as well (a hunk with more context after its
      // changes than before applies only at the start of a file).
      {"a hunk that grows past its bound is split", numbers(24), changed(24, {6, 12, 18}), 3,
       smallLook,
       "@@ -3,13 +3,13 @@\n" + lines(3, 5) + "-6\n+x6\n" + lines(7, 11) + "-12\n+x12\n" +
           lines(13, 15) + "@@ -16,5 +16,5 @@\n" + lines(16, 17) + "-18\n+x18\n" + lines(19, 20)},
  };
  for (const auto& c : cases) {
    Report r = unified(c.one, c.two, c.context, c.settings);
    EXPECT_EQ(r.hunks, c.hunks) << c.what;
    EXPECT_EQ(r.headers.empty(), c.hunks.empty()) << c.what;
  }
}

// Digits as 'D' and a zone's sign as '+': the shape of a time stamp.
std::string shape(std::string text) {
  for (char& c : text) {
    if (c >= '0' && c <= '9') c = 'D';
    if (c == '-' && &c != &text[0] && (&c)[-1] == ' ') c = '+';
  }
  return text;
}

TEST(Unified, FileHeadersGiveNamesAndTimes) {
  Report r = unified("a\n", "b\n", 3, useOptions());
  const std::string stamp = "DDDD-DD-DD DD:DD:DD.DDDDDDDDD +DDDD";
  EXPECT_EQ(shape(r.headers), "--- quibble_engine_unifiedD.txt\t" + stamp + "\n" +
                                  "+++ quibble_engine_unifiedD.txt\t" + stamp + "\n");
  EXPECT_EQ(r.headers.substr(0, 29), "--- quibble_engine_unified1.t");
  EXPECT_NE(r.headers.find("\n+++ quibble_engine_unified2.txt\t"), std::string::npos);
}

TEST(Unified, StopAfterTakesOnlyTheLinesAlreadyRead) {
  EngineSettings settings = useOptions();
  settings.stopAfter = 1;
  Report r = unified(numbers(20), changed(20, {5, 15}), 3, settings);
  // The run that confirmed the end of the block is the only context after
  // it, and the context before it is cut to as many lines.
  EXPECT_EQ(r.hunks, "@@ -3,5 +3,5 @@\n" + lines(3, 4) + "-5\n+x5\n" + lines(6, 7));
}

TEST(Unified, ColouredLinesEndTheirColourBeforeTheLineEnd) {
  EngineSettings settings = useOptions();
  settings.color = true;
  Report r = unified("a\r\nb\n", "a\r\nc\n", 3, settings);
  EXPECT_EQ(r.hunks, "\x1b[36m@@ -1,2 +1,2 @@\x1b[m\n a\r\n\x1b[31m-b\x1b[m\n\x1b[32m+c\x1b[m\n");
  r = unified("b\r\n", "c\r\n", 3, settings);
  EXPECT_EQ(r.hunks, "\x1b[36m@@ -1 +1 @@\x1b[m\n\x1b[31m-b\x1b[m\r\n\x1b[32m+c\x1b[m\r\n");
  EXPECT_EQ(r.headers.substr(0, 8), "\x1b[1m--- ");
}

}  // namespace
