// Pairs that cannot be compared, and the notices about missing files.
#include <gtest/gtest.h>

#include <string>

#include "compare.h"
#include "quibble_engine_helpers.h"
#include "sysdep.h"

using namespace engine_test;

namespace {

// What one captured call returned and wrote. The streams are caught apart, so the order between a
// line on one and a line on the other is lost.
struct Written {
  int result;
  std::string out;
  std::string err;
};

// An outcome as a number: -1 missing, else the difference blocks.
int asNumber(PairOutcome outcome) {
  return outcome.kind == PairOutcome::Kind::MISSING ? -1 : outcome.blocks;
}
// Lets capture() also take a callable that returns a plain int, such as the one around
// reportTruncation below.
int asNumber(int value) { return value; }

template <typename F>
Written capture(F f) {
  // Text still buffered from earlier output would otherwise reach the capture and be counted as
  // the call's own.
  fflush(stdout);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int result = asNumber(f());
  // The capture sees only what has left the stdio buffers, so both streams are flushed before it
  // is read back.
  fflush(stdout);
  fflush(stderr);
  std::string err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  return {result, out, err};
}

// A relative name that no test here creates; a file of this name in the working directory would
// break the tests.
const std::string missing = "quibble_engine_missing.txt";

TEST(CompareFiles, UnopenableFirstFileOfAWalkIsMissing) {
  useOptions();
  makeWindows();
  std::string other = writeFile("other.txt", "a\n");
  Written w = capture([&] {
    return compareFiles(quibbleEngine, missing.c_str(), other.c_str(), PairOrigin::WALK);
  });
  EXPECT_EQ(w.result, -1);
  EXPECT_EQ(w.out, "");
  EXPECT_EQ(w.err, "quibble warning: can't open " + missing + " for comparison\n");
}

TEST(CompareFiles, MissingSecondFileOfAWalk) {
  std::string first = writeFile("first.txt", "a\n");
  // Up to complain 1 nothing is said. From 2 on, quiet picks the place: at 0 and 1 the notice goes
  // to both streams, at 2 to standard error alone, at 3 a short line goes to standard output
  // alone.
  struct {
    int complain;
    int quiet;
    std::string out;
    std::string err;
  } cases[] = {
      {0, 0, "", ""},
      {1, 0, "", ""},
      {2, 0, "\nquibble warning: " + missing + " not found in second directory\n",
       "quibble warning: " + missing + " not found in second directory\n"},
      {3, 1, "\nquibble warning: " + missing + " not found in second directory\n",
       "quibble warning: " + missing + " not found in second directory\n"},
      {2, 2, "", "quibble warning: " + missing + " not found in second directory\n"},
      {3, 3, "not found: " + missing + "\n", ""},
  };
  for (const auto& c : cases) {
    useOptions();
    caseSettings.complain = c.complain;
    caseSettings.quiet = c.quiet;
    makeWindows();
    // The quiet level is set in two places, the settings and the hvr layer, and both must agree
    // for a case to mean what its row says.
    hvr_setquiet(c.quiet);
    Written w = capture([&] {
      return compareFiles(quibbleEngine, first.c_str(), missing.c_str(), PairOrigin::WALK);
    });
    EXPECT_EQ(w.result, -1);
    // A failure prints complain and quiet as two digits: "31" is the row {3, 1}.
    EXPECT_EQ(w.out, c.out) << c.complain << c.quiet;
    EXPECT_EQ(w.err, c.err) << c.complain << c.quiet;
    // The first file exists, so this checks that it is not left attached to its buffer when the
    // second is missing.
    EXPECT_EQ(buffA.file, noFile);
  }
}

TEST(CompareFiles, UnopenableFileOfASingleCompareEndsTheProgram) {
  useOptions();
  makeWindows();
  hvr_setquiet(1);
  std::string other = writeFile("other.txt", "a\n");
  // EXPECT_EXIT runs the call in a child process, so the test itself survives the exit; the
  // pattern is matched against the child's standard error.
  EXPECT_EXIT(compareFiles(quibbleEngine, missing.c_str(), other.c_str(), PairOrigin::NAMED),
              testing::ExitedWithCode(254),
              "quibble user alert: file '.*quibble_engine_missing.txt' not found for comparison");
  EXPECT_EXIT(compareFiles(quibbleEngine, other.c_str(), missing.c_str(), PairOrigin::NAMED),
              testing::ExitedWithCode(254),
              "quibble user alert: file '.*quibble_engine_missing.txt' not found for comparison");
}

TEST(CompareFiles, NewerSecondLeavesAPairWithAMissingFileInOrder) {
  useOptions("").newerSecond = true;
  makeWindows();
  std::string first = writeFile("first.txt", "a\n");
  std::string log = startLog("newer.log");
  Written w = capture([&] {
    return compareFiles(quibbleEngine, first.c_str(), missing.c_str(), PairOrigin::WALK);
  });
  std::string text = endLog(log);
  EXPECT_EQ(w.result, -1);
  std::string expected = "quibble CF: _stat('" + first + "') = 0\n" + "quibble CF: _stat('" +
                         missing + "') = -1\n" + "quibble CF:     bypassed: other file '" +
                         missing + "' not found\n";
  // Searched for as one piece: the three lines must be adjacent and in this order, while other log
  // lines may surround them.
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// The verdict of a pair holds the cuts of that pair alone; the closing
// warning takes the longest cut of the whole run.
TEST(CompareFiles, CutLinesMarkTheirPairAndTheRunKeepsTheLongestCut) {
  // The switch character comes from the system layer, so the expected texts are built with it
  // instead of a fixed one.
  const std::string W = std::string(1, hvr_sys->optChar()) + "W";
  struct {
    const char* switches;
    std::string a, b;
    std::string verdict;
  } pairs[] = {
      {"", "s\n" + std::string(40, 'x') + "\n", "s\n" + std::string(40, 'x') + "\n",
       "effectively identical within the " + W + " width"},
      {"", std::string(20, 'x') + "\n", std::string(20, 'x') + "\n",
       "effectively identical within the " + W + " width"},
      {"", "a\n", "a\n", "identical"},
      // Under /E an over-long blank line at the end is cut, then dropped.
      {"E", "a\n" + std::string(14, ' ') + "\n", "a\n",
       "effectively identical for the options and " + W + " width"},
  };
  // At width 10 the pairs lose 30, 10, 0 and 4 characters from their longest lines.
  useOptions("", 10);
  makeWindows();
  hvr_setquiet(1);
  for (const auto& p : pairs) {
    // Switched on the engine itself, so that all pairs run under one setup and the longest cut can
    // build up across them. For "" the character read is the terminating NUL, which leaves the
    // option off.
    quibbleEngine.settings.ignoreEmpty = p.switches[0] == 'E';
    quibbleEngine.settings.quiet = 1;
    std::string a = writeFile("cut1.txt", p.a);
    std::string b = writeFile("cut2.txt", p.b);
    Written w = capture(
        [&] { return compareFiles(quibbleEngine, a.c_str(), b.c_str(), PairOrigin::NAMED); });
    EXPECT_EQ(w.result, 0);
    EXPECT_NE(w.out.find("** The files are " + p.verdict + ".\n"), std::string::npos) << w.out;
  }
  // The first pair's 40 - 10 = 30 stands; the smaller cuts after it must not replace it.
  EXPECT_EQ(quibbleEngine.longestCut, 30);
  Written w = capture([&] {
    reportTruncation(quibbleEngine.settings, quibbleEngine.longestCut);
    return 0;
  });
  // The advised width is the current one plus the longest cut: 10 + 30 = 40.
  EXPECT_EQ(w.err, "\nquibble warning: lines were truncated -- use " + W +
                       "40 for complete comparison\n\n");
}

}  // namespace
