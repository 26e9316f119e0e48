// The difference search: candidates, their tie-break and backtracking,
// verification, and whole comparisons of small pairs.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "diffsearch.h"
#include "quibble_engine_helpers.h"
#include "unified.h"

using namespace engine_test;

namespace {

void windows(const std::string& a, const std::string& b, int look = 100, int resync = 2) {
  useOptions("", 254, look, resync);
  makeWindows();
  emptyWindows();
  putLines(&buffA, a);
  putLines(&buffB, b);
}

Resync& sync = quibbleEngine.sync;

void setCandidate(int a, int b, int matches) { sync = {a, b, matches}; }

void expectCandidate(int a, int b, int matches) {
  EXPECT_EQ(sync.atA, a);
  EXPECT_EQ(sync.atB, b);
  EXPECT_EQ(sync.matches, matches);
}

int findSync(int a0, int b0) { return ::findSync(quibbleEngine, a0, b0); }
void verifySync() { ::verifySync(quibbleEngine); }

TEST(FindSync, NewLineOfFile1MeetsTheOldestEqualLineOfFile2) {
  windows("abx", "pqxrsx");
  EXPECT_EQ(findSync(2, 0), 1);
  expectCandidate(2, 2, 1);
}

TEST(FindSync, NewLineOfFile2MeetsTheOldestEqualLineOfFile1) {
  windows("pxqx", "abx");
  EXPECT_EQ(findSync(0, 2), 1);
  expectCandidate(1, 2, 1);
}

TEST(FindSync, BacktracksOverEqualPairsBeforeIt) {
  windows("zcd", "ycd");
  EXPECT_EQ(findSync(2, 0), 1);
  expectCandidate(1, 1, 1);
}

TEST(FindSync, ConsumesEqualPairsAtTheHead) {
  windows("cd", "cd");
  EXPECT_EQ(findSync(1, 0), 0);
  EXPECT_EQ(buffA.used, 0);
  EXPECT_EQ(buffB.used, 0);
  expectCandidate(-1, -1, 0);
  // The head pair goes, the rest of the search finds a candidate behind it.
  windows("cxd", "cyd");
  EXPECT_EQ(findSync(0, 0), 1);
  EXPECT_EQ(lineNums(&buffA), "2 3");
  expectCandidate(1, 1, 1);
}

TEST(FindSync, NothingEqualClearsTheState) {
  windows("ab", "cd");
  setCandidate(1, 0, 1);
  EXPECT_EQ(findSync(0, 0), 0);
  expectCandidate(-1, -1, 0);
  EXPECT_EQ(buffA.used, 2);
}

TEST(VerifySync, ConfirmsAsFarAsBothWindowsGo) {
  // One changed line before two equal ones: b c d / x c d with the candidate
  // c = c, which d = d confirms at resync 2.
  windows("bcd", "xcd");
  setCandidate(1, 1, 1);
  verifySync();
  expectCandidate(1, 1, 2);
  EXPECT_EQ(eod(&buffA, sync.atA, sync.matches), 1);
  EXPECT_EQ(eod(&buffB, sync.atB, sync.matches), 1);
  // Resync 3 cannot be reached yet: the candidate stays pending.
  windows("bcd", "xcd", 100, 3);
  setCandidate(1, 1, 1);
  verifySync();
  expectCandidate(1, 1, 2);
  EXPECT_EQ(eod(&buffA, sync.atA, sync.matches), 3);
}

TEST(VerifySync, FailedCandidateSearchesAroundTheNewestLines) {
  windows("bcqr", "xcr", 100, 3);
  setCandidate(1, 1, 1);
  verifySync();
  expectCandidate(3, 2, 1);
  // Nothing around the newest lines: the state is clear, the lines stay.
  windows("bcq", "xcr", 100, 3);
  setCandidate(1, 1, 1);
  verifySync();
  expectCandidate(-1, -1, 0);
  EXPECT_EQ(buffA.used, 3);
  EXPECT_EQ(buffB.used, 3);
}

struct Outcome {
  PairResult result;
  int blocks;
  std::string out;
};

Outcome comparePair(const std::string& a, const std::string& b, std::string* err = nullptr) {
  openWith(&buffA, "pair1.txt", a);
  openWith(&buffB, "pair2.txt", b);
  fflush(stdout);
  testing::internal::CaptureStdout();
  if (err != nullptr) testing::internal::CaptureStderr();
  clearSync(&sync);
  if (quibbleEngine.unified != nullptr) quibbleEngine.unified->beginPair();
  PairResult result = compareLoop(quibbleEngine);
  if (quibbleEngine.unified != nullptr) quibbleEngine.unified->endPair();
  fflush(stdout);
  if (err != nullptr) *err = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  closeBuffer(&buffA);
  closeBuffer(&buffB);
  return {result, result.blocks, out};
}

TEST(CompareLoop, OneChangedLineBetweenEqualOnesIsOneBlock) {
  useOptions();
  makeWindows();
  Outcome o = comparePair("a\nb\nc\nd\ne\n", "a\nx\nc\nd\ne\n");
  EXPECT_EQ(o.blocks, 1);
  EXPECT_EQ(o.out, "\n1.2>b\n2.2>x\n");
  EXPECT_EQ(buffA.used + buffB.used, 0);
  EXPECT_TRUE(buffA.atEof && buffB.atEof);
  EXPECT_EQ(o.result.shownA, 1u);
  EXPECT_EQ(o.result.shownB, 1u);
}

TEST(CompareLoop, EndsOfFiles) {
  struct {
    const char* name;
    int look, resync;
    std::string a, b;
    int blocks;
    std::string out;
  } cases[] = {
      {"identical", 100, 2, "a\nb\nc\n", "a\nb\nc\n", 0, ""},
      {"lines appended", 100, 2, "a\nb\n", "a\nb\nc\nd\ne\n", 1, "\n2.3>c\n2.4>d\n2.5>e\n"},
      {"single equal last line is no resync", 100, 2, "a\nb\nz\n", "a\nx\nz\n", 1,
       "\n1.2>b\n1.3>z\n2.2>x\n2.3>z\n"},
      {"one equal pair resyncs at resync 1", 3, 1, "a\nb\nz\n", "a\nx\nz\n", 1, "\n1.2>b\n2.2>x\n"},
      {"full windows without a match", 3, 1, "1\n2\n3\n4\n5\n", "6\n7\n8\n9\n", 1,
       "\n1.1>1\n1.2>2\n1.3>3\n2.1>6\n2.2>7\n2.3>8\n"},
      {"two blocks", 100, 2, "a\nb\nc\nd\ne\nf\ng\n", "a\nB\nc\nd\ne\nF\ng\n", 2,
       "\n1.2>b\n2.2>B\n\n1.6>f\n1.7>g\n2.6>F\n2.7>g\n"},
  };
  for (const auto& c : cases) {
    useOptions("", 254, c.look, c.resync);
    makeWindows();
    Outcome o = comparePair(c.a, c.b);
    EXPECT_EQ(o.blocks, c.blocks) << c.name;
    EXPECT_EQ(o.out, c.out) << c.name;
  }
}

TEST(CompareLoop, LongerFileBeyondTheWindowIsNotReadToTheEnd) {
  useOptions("", 254, 10, 2);
  makeWindows();
  std::string a = "s\n", b = "s\n";
  for (int i = 0; i < 15; ++i) b += "t" + std::to_string(i) + "\n";
  Outcome o = comparePair(a, b);
  EXPECT_EQ(o.blocks, 1);
  EXPECT_TRUE(buffA.atEof);
  EXPECT_FALSE(buffB.atEof);
  EXPECT_EQ(o.result.shownB, 10u);
  EXPECT_EQ(buffB.linesRead, 11u);
}

TEST(CompareLoop, StopsAfterTheBlockLimit) {
  useOptions().stopAfter = 1;
  makeWindows();
  Outcome o = comparePair("a\nb\nc\nd\ne\nf\ng\n", "a\nB\nc\nd\ne\nF\ng\n");
  EXPECT_EQ(o.blocks, 1);
  EXPECT_EQ(o.out, "\n1.2>b\n2.2>B\n");
  EXPECT_FALSE(buffA.atEof);
}

// Splits a traditional report into the numbers of the lines it shows per file.
void reportedLines(const std::string& out, std::set<uint32_t> shown[2]) {
  size_t pos = 0;
  while (pos < out.size()) {
    size_t end = out.find('\n', pos);
    std::string line = out.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    shown[line[0] - '1'].insert(static_cast<uint32_t>(std::stoul(line.substr(2))));
  }
}

// For many random pairs read to their ends: the lines that no block shows are
// equal, in order, in both files; and every line is either shown or matched.
TEST(CompareLoop, LinesNotReportedMatchInOrder) {
  std::mt19937 random(20261231);
  for (int round = 0; round < 3000; ++round) {
    int look = 4 + static_cast<int>(random() % 12);
    int resync = 1 + static_cast<int>(random() % static_cast<unsigned>(look - 2));
    useOptions("", 254, look, resync);
    makeWindows();
    std::vector<std::string> lines[2];
    std::string text[2];
    int n0 = static_cast<int>(random() % 30);
    for (int i = 0; i < n0; ++i) lines[0].push_back(std::string(1, "abcd"[random() % 4]));
    lines[1] = lines[0];
    for (int edits = static_cast<int>(random() % 9); edits > 0; --edits) {
      size_t at = lines[1].empty() ? 0 : random() % (lines[1].size() + 1);
      if (random() % 2 == 0 && at < lines[1].size())
        lines[1].erase(lines[1].begin() + static_cast<long>(at));
      else
        lines[1].insert(lines[1].begin() + static_cast<long>(at),
                        std::string(1, "abxy"[random() % 4]));
    }
    for (int f = 0; f < 2; ++f)
      for (const std::string& l : lines[f]) text[f] += l + "\n";
    Outcome o = comparePair(text[0], text[1]);
    if (!buffA.atEof || !buffB.atEof) continue;  // the rest of a file was never read
    std::set<uint32_t> shown[2];
    reportedLines(o.out, shown);
    std::vector<std::string> kept[2];
    for (int f = 0; f < 2; ++f)
      for (size_t i = 0; i < lines[f].size(); ++i)
        if (shown[f].count(static_cast<uint32_t>(i + 1)) == 0) kept[f].push_back(lines[f][i]);
    ASSERT_EQ(kept[0], kept[1]) << "round " << round << " L" << look << "," << resync << "\n"
                                << o.out << "\n"
                                << text[0] << "--\n"
                                << text[1];
    EXPECT_EQ(o.result.shownA, shown[0].size());
    EXPECT_EQ(o.result.shownB, shown[1].size());
    EXPECT_EQ(o.blocks == 0, lines[0] == lines[1]) << "round " << round;
  }
}

// A random line of 0 to maxLen bytes: letters of both cases, blanks, tabs,
// carriage returns and NUL bytes.
std::string randomLine(std::mt19937& random, unsigned maxLen) {
  static const char bytes[] = {'a', 'A', 'b', ' ', '\t', '\r', '\0', 'a'};
  std::string line(random() % (maxLen + 1), 'a');
  for (char& c : line) c = bytes[random() % sizeof bytes];
  return line;
}

// A line for a width that the equal lines are scanned for in chunks of 64
// bytes: mostly short, some just within or just beyond the width, some far
// beyond it; a few end in a carriage return.
std::string lineNearWidth(std::mt19937& random, int width) {
  unsigned len;
  switch (random() % 8) {
    case 0:
      len = static_cast<unsigned>(width) - 3 + random() % 7;
      break;
    case 1:
      len = static_cast<unsigned>(width) + random() % (2u * static_cast<unsigned>(width));
      break;
    case 2:
      len = 60 + random() % 80;
      break;
    default:
      len = random() % 50;
  }
  std::string line(len, 'a');
  for (char& c : line) c = "aAb \t"[random() % 5];
  if (random() % 10 == 0 && !line.empty()) line.back() = '\r';
  return line;
}

// Taking equal lines straight from the read blocks must give exactly what the
// line-by-line path gives: blocks, reports, warnings and counts, in text and
// binary mode, with cut lines, massaging, carriage returns and lines across
// read blocks, for widths below a word, at the default, and where the equal
// lines are scanned in chunks (from 127 on: lines of the width and one more
// byte at every place of a chunk). Every third text round writes a unified
// report, whose context the fast path takes from the read blocks.
TEST(CompareLoop, SkippingEqualLinesChangesNothing) {
  std::mt19937 random(7);
  const char* settings[] = {"", "E", "B", "I", "BM", "R", "RI"};
  for (int round = 0; round < 800; ++round) {
    const char* switches = settings[random() % 7];
    const int kind = round % 4;  // 0: default width, 1 and 2: below a word, 3: near the chunks
    int width = kind == 0   ? 254
                : kind == 3 ? 127 + static_cast<int>(random() % 70)
                            : 2 + static_cast<int>(random() % 6);
    bool large = round % 50 < 2;
    useOptions(switches, width, 8, 2);
    const bool unified = round % 3 == 0 && switches[0] != 'R' && switches[0] != 'E';
    if (unified) caseSettings.unified = static_cast<int>(random() % 6);
    makeWindows();
    std::unique_ptr<UnifiedReport> report;
    if (unified) report = std::make_unique<UnifiedReport>(quibbleEngine);
    quibbleEngine.unified = report.get();
    std::string text[2];
    // Every other large pair near the chunks holds lines of up to 2 bytes
    // and few changes: many line feeds in long equal ranges.
    bool dense = large && kind == 3 && round / 100 % 2 == 0;
    int n = large ? (kind == 3 && !dense ? 8000 : 40000) : static_cast<int>(random() % 40);
    int changeEvery = dense ? 40000 : large ? 5000 : 15;
    for (int i = 0; i < n; ++i) {
      std::string line = dense       ? randomLine(random, 2)
                         : kind == 3 ? lineNearWidth(random, width)
                                     : randomLine(random, large ? 12 : 9);
      line += random() % 20 == 0 ? "" : "\n";
      text[0] += line;
      text[1] += random() % changeEvery == 0 ? randomLine(random, 9) + "\n" : line;
    }
    Outcome out[2];
    std::string err[2];
    uint32_t read[2][2];
    for (int skipping = 0; skipping < 2; ++skipping) {
      quibbleEngine.skipEqual = skipping == 1;
      out[skipping] = comparePair(text[0], text[1], &err[skipping]);
      read[skipping][0] = buffA.linesRead;
      read[skipping][1] = buffB.linesRead;
    }
    quibbleEngine.skipEqual = true;
    quibbleEngine.unified = nullptr;
    // The file headers show the times of the files, written anew for each path.
    for (Outcome& o : out) {
      if (o.out.compare(0, 4, "--- ") == 0) o.out.erase(0, o.out.find('\n', o.out.find('\n') + 1));
    }
    ASSERT_EQ(out[1].out, out[0].out)
        << "round " << round << " " << switches << " unified " << unified;
    ASSERT_EQ(out[1].blocks, out[0].blocks) << "round " << round;
    ASSERT_EQ(out[1].result.longestCut, out[0].result.longestCut) << "round " << round;
    ASSERT_EQ(err[1], err[0]) << "round " << round;
    ASSERT_EQ(read[1][0], read[0][0]) << "round " << round;
    ASSERT_EQ(read[1][1], read[0][1]) << "round " << round;
  }
}

}  // namespace
