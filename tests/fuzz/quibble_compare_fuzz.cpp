// Fuzzes the comparison of a pair: the first six bytes choose the options
// (switches, quietness, /A, /L look,resync, /W) and the length of file 1; the
// rest is file 1 followed by file 2. The pair runs through compareFiles as the
// program runs it, with the report written to a scratch file.
//
// At /Q0 and /Q1 the report is read back, in either style: each block must be a run of consecutive
// lines of file 1 followed by a run of consecutive lines of file 2, shown as read; the lines
// between two blocks that no block shows must pair off equal, one of file 1 with one of file 2, in
// order. When the comparison was not stopped by /A, every line read is thus either shown or
// consumed as equal, and a pair that reached both ends has read every line of both files. In the
// UNIX style the header's numbers must also place an empty part between the lines settled before it
// and the next ones. At /Q3 the one verdict line is checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compare.h"
#include "quibble_engine_harness.h"

namespace {

FILE* sink = nullptr;

struct Shown {
  char id;
  uint32_t lineNum;
  std::string text;
};
struct Block {
  std::vector<Shown> lines;
  // In the UNIX style, the number of the line behind which the other file's
  // lines go, for a part that is empty (-1 otherwise).
  int64_t beforeA = -1;
  int64_t beforeB = -1;
};

// Splits the report into blocks; every other line is empty or a "**" line.
std::vector<Block> parseReport(const std::string& report) {
  std::vector<Block> blocks;
  bool inBlock = false;
  size_t pos = 0;
  while (pos < report.size()) {
    size_t lf = report.find('\n', pos);
    FUZZ_CHECK(lf != std::string::npos);  // every line of the report is ended
    std::string line = report.substr(pos, lf - pos);
    pos = lf + 1;
    if (line.empty()) {
      inBlock = true;
      blocks.emplace_back();
      continue;
    }
    if (line.compare(0, 2, "**") == 0) {
      inBlock = false;
      continue;
    }
    // "1." or "2.", the line number, the separator ">", the text.
    FUZZ_CHECK(inBlock);
    FUZZ_CHECK(line.size() >= 4 && (line[0] == '1' || line[0] == '2') && line[1] == '.');
    size_t digits = 2;
    uint32_t num = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
      num = num * 10 + static_cast<uint32_t>(line[digits++] - '0');
    FUZZ_CHECK(digits > 2 && digits < line.size() && line[digits] == '>');
    blocks.back().lines.push_back(Shown{line[0], num, line.substr(digits + 1)});
  }
  std::vector<Block> nonEmpty;
  for (Block& b : blocks)
    if (!b.lines.empty()) nonEmpty.push_back(b);
  return nonEmpty;
}

// Reads a number of a UNIX-style header at *p.
uint32_t headerNumber(const std::string& line, size_t* p) {
  FUZZ_CHECK(*p < line.size() && line[*p] >= '0' && line[*p] <= '9');
  uint32_t num = 0;
  while (*p < line.size() && line[*p] >= '0' && line[*p] <= '9')
    num = num * 10 + static_cast<uint32_t>(line[(*p)++] - '0');
  return num;
}

// A range "N" or "N,M" of a header; single is set when it is one number.
void headerRange(const std::string& line, size_t* p, uint32_t* first, uint32_t* last) {
  *first = headerNumber(line, p);
  *last = *first;
  if (*p < line.size() && line[*p] == ',') {
    ++*p;
    *last = headerNumber(line, p);
    FUZZ_CHECK(*last > *first);
  }
}

// Splits a UNIX-style report into blocks: a header "NaM", "NdM" or "NcM"
// with ranges, the lines of file 1 ("< "), "---" in a change, the lines of
// file 2 ("> "). The header gives the numbers of the first and the last line
// of each part; the lines between get 0 (unknown).
std::vector<Block> parseUnixReport(const std::string& report) {
  std::vector<Block> blocks;
  uint32_t range[2][2] = {{0, 0}, {0, 0}};
  char kind = 0;
  bool inBlock = false;
  bool dashes = false;
  auto endBlock = [&] {
    if (!inBlock) return;
    inBlock = false;
    Block& block = blocks.back();
    std::vector<Shown*> side[2];
    for (Shown& s : block.lines) side[s.id == '1' ? 0 : 1].push_back(&s);
    FUZZ_CHECK(side[0].empty() == (kind == 'a') && side[1].empty() == (kind == 'd'));
    FUZZ_CHECK(kind != 'c' || dashes);
    for (int k = 0; k < 2; ++k) {
      if (side[k].empty()) continue;
      // One line is written as one number, more as a range.
      FUZZ_CHECK((side[k].size() == 1) == (range[k][0] == range[k][1]));
      side[k].front()->lineNum = range[k][0];
      side[k].back()->lineNum = range[k][1];
    }
  };
  size_t pos = 0;
  while (pos < report.size()) {
    size_t lf = report.find('\n', pos);
    FUZZ_CHECK(lf != std::string::npos);
    std::string line = report.substr(pos, lf - pos);
    pos = lf + 1;
    if (line.empty() || line.compare(0, 2, "**") == 0) {
      endBlock();
      continue;
    }
    if (inBlock && line.compare(0, 2, "< ") == 0) {
      FUZZ_CHECK(kind != 'a' && !dashes);
      FUZZ_CHECK(blocks.back().lines.empty() || blocks.back().lines.back().id == '1');
      blocks.back().lines.push_back(Shown{'1', 0, line.substr(2)});
      continue;
    }
    if (inBlock && line.compare(0, 2, "> ") == 0) {
      FUZZ_CHECK(kind != 'd' && (kind != 'c' || dashes));
      blocks.back().lines.push_back(Shown{'2', 0, line.substr(2)});
      continue;
    }
    if (inBlock && line == "---") {
      FUZZ_CHECK(kind == 'c' && !dashes && !blocks.back().lines.empty());
      dashes = true;
      continue;
    }
    endBlock();
    size_t p = 0;
    uint32_t first1, last1, first2, last2;
    headerRange(line, &p, &first1, &last1);
    FUZZ_CHECK(p < line.size());
    kind = line[p++];
    FUZZ_CHECK(kind == 'a' || kind == 'd' || kind == 'c');
    headerRange(line, &p, &first2, &last2);
    FUZZ_CHECK(p == line.size());
    Block block;
    if (kind == 'a') {
      FUZZ_CHECK(first1 == last1);
      block.beforeA = first1;
    }
    if (kind == 'd') {
      FUZZ_CHECK(first2 == last2);
      block.beforeB = first2;
    }
    range[0][0] = first1;
    range[0][1] = last1;
    range[1][0] = first2;
    range[1][1] = last2;
    dashes = false;
    inBlock = true;
    blocks.push_back(block);
  }
  endBlock();
  return blocks;
}

// Lines of a reference that were read by the engine.
std::vector<fuzz::RefLine> readPart(const fuzz::RefFile& ref, uint32_t linesRead) {
  std::vector<fuzz::RefLine> part;
  for (const fuzz::RefLine& r : ref.lines)
    if (r.lineNum <= linesRead) part.push_back(r);
  return part;
}

// Consumes n equal pairs from the fronts of both files.
void consumeEqual(const std::vector<fuzz::RefLine>& a, size_t* pA,
                  const std::vector<fuzz::RefLine>& b, size_t* pB, size_t n) {
  FUZZ_CHECK(*pA + n <= a.size() && *pB + n <= b.size());
  for (size_t k = 0; k < n; ++k) FUZZ_CHECK(a[*pA + k].key == b[*pB + k].key);
  *pA += n;
  *pB += n;
}

// Takes one block's part of one file: consecutive lines from *p, shown as read.
void takeShown(const std::vector<Shown>& shown, const std::vector<fuzz::RefLine>& ref, size_t* p) {
  for (const Shown& s : shown) {
    FUZZ_CHECK(*p < ref.size());
    if (s.lineNum != 0) FUZZ_CHECK(s.lineNum == ref[*p].lineNum);
    FUZZ_CHECK(s.text == ref[*p].display);
    ++*p;
  }
}

void checkBefore(int64_t before, const std::vector<fuzz::RefLine>& ref, size_t p,
                 uint32_t linesRead) {
  if (before < 0) return;
  FUZZ_CHECK(p == 0 || before >= ref[p - 1].lineNum);
  FUZZ_CHECK(p < ref.size() ? before < ref[p].lineNum : before <= linesRead);
}

// Index of the first line numbered num or more.
size_t indexOf(const std::vector<fuzz::RefLine>& ref, uint32_t num) {
  size_t i = 0;
  while (i < ref.size() && ref[i].lineNum < num) ++i;
  return i;
}

// The line counts of the verdict "significantly different (A+B lines in ...)",
// the report's last line; 0 and 0 when the report ends with another verdict.
void verdictCounts(const std::string& report, uint32_t* a, uint32_t* b) {
  static const std::string head = "** The files are significantly different (";
  *a = *b = 0;
  size_t last = report.size() < 2 ? 0 : report.rfind('\n', report.size() - 2);
  last = last == std::string::npos ? 0 : last + 1;
  if (report.compare(last, head.size(), head) != 0) return;
  unsigned long na = 0;
  unsigned long nb = 0;
  FUZZ_CHECK(sscanf(report.c_str() + last + head.size(), "%lu+%lu", &na, &nb) == 2);
  *a = static_cast<uint32_t>(na);
  *b = static_cast<uint32_t>(nb);
}

void checkReport(const std::string& text, const std::vector<Block>& blocks,
                 const fuzz::RefFile& refA, const fuzz::RefFile& refB, bool complete) {
  const LookAhead& windowA = quibbleEngine.a;
  const LookAhead& windowB = quibbleEngine.b;
  const std::vector<fuzz::RefLine> a = readPart(refA, windowA.linesRead);
  const std::vector<fuzz::RefLine> b = readPart(refB, windowB.linesRead);
  size_t pA = 0;
  size_t pB = 0;
  uint32_t shownA = 0;
  uint32_t shownB = 0;
  for (const Block& block : blocks) {
    std::vector<Shown> partA;
    std::vector<Shown> partB;
    for (const Shown& s : block.lines) {
      // File 1's part comes first.
      if (s.id == '1') FUZZ_CHECK(partB.empty());
      (s.id == '1' ? partA : partB).push_back(s);
    }
    // The unshown lines before the block pair off: as many of file 1 as of file 2.
    size_t gapA = partA.empty() ? SIZE_MAX : indexOf(a, partA[0].lineNum) - pA;
    size_t gapB = partB.empty() ? SIZE_MAX : indexOf(b, partB[0].lineNum) - pB;
    FUZZ_CHECK(gapA != SIZE_MAX || gapB != SIZE_MAX);
    if (gapA != SIZE_MAX && gapB != SIZE_MAX) FUZZ_CHECK(gapA == gapB);
    consumeEqual(a, &pA, b, &pB, gapA != SIZE_MAX ? gapA : gapB);
    // An empty part is placed after the last line settled and before the next one.
    checkBefore(block.beforeA, a, pA, windowA.linesRead);
    checkBefore(block.beforeB, b, pB, windowB.linesRead);
    takeShown(partA, a, &pA);
    takeShown(partB, b, &pB);
    shownA += static_cast<uint32_t>(partA.size());
    shownB += static_cast<uint32_t>(partB.size());
  }
  // The verdict counts the lines the blocks show.
  uint32_t countA = 0;
  uint32_t countB = 0;
  verdictCounts(text, &countA, &countB);
  FUZZ_CHECK(shownA == countA && shownB == countB);
  if (!complete) return;
  // Nothing read is left over: what follows the last block pairs off to the end.
  FUZZ_CHECK(a.size() - pA == b.size() - pB);
  consumeEqual(a, &pA, b, &pB, a.size() - pA);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  sink = stdout;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return fuzz::REFUSED;
  const uint8_t switches = data[0];
  const uint8_t levels = data[1];
  // Short windows fill often; bit 6 of the first byte asks for long ones.
  const int look = 3 + (switches & 0x40 ? (levels >> 4) * 8 : levels >> 4);
  const int resync = 1 + data[2] % (look - 2);
  const int width = 2 + (data[3] & 0x80 ? (data[3] & 0x7F) * 40 : data[3] % 24);
  size_t lenA = static_cast<size_t>(data[4] | data[5] << 8);
  data += 6;
  size -= 6;
  if (lenA > size) lenA = size;

  setDefaultOptions();
  fuzz::setSwitches(switches, "BIEMRU");
  op.quiet = levels & 3;
  hvr_setquiet(op.quiet);
  op.stopAfter = (levels >> 2) & 3;
  if (op.stopAfter > 0) switchOf('A') = 1;
  op.lookahead = look;
  op.resync = resync;
  op.width = width;
  if (!fuzz::checkedOptions()) return fuzz::REFUSED;
  fixSameKey();
  const Engine& engine = makeWindows(engineSettings(op));
  const LookAhead& windowA = engine.a;
  const LookAhead& windowB = engine.b;

  fuzz::writeScratch("compare1.in", data, lenA);
  fuzz::writeScratch("compare2.in", data + lenA, size - lenA);
  const fuzz::RefFile refA = fuzz::refRead(data, lenA);
  const fuzz::RefFile refB = fuzz::refRead(data + lenA, size - lenA);

  FILE* report = fopen("compare.out", "w+b");
  if (report == nullptr) abort();
  stdout = report;
  int blocks = 0;
  try {
    PairOutcome pair = compareFiles(quibbleEngine, "compare1.in", "compare2.in", PairOrigin::NAMED);
    FUZZ_CHECK(pair.kind != PairOutcome::Kind::MISSING);
    FUZZ_CHECK((pair.kind == PairOutcome::Kind::DIFFERENT) == (pair.blocks > 0));
    blocks = pair.blocks;
  } catch (const fuzz::Ended&) {
    fuzz::broken("the comparison of two readable files ended the program", __LINE__);
  }
  fflush(report);
  stdout = sink;
  const std::string text = fuzzcommon::readBack(report);
  fclose(report);

  FUZZ_CHECK(blocks >= 0);
  FUZZ_CHECK(windowA.file == noFile && windowB.file == noFile);
  const bool stopped = op.stopAfter > 0 && blocks >= op.stopAfter;
  if (!stopped) {
    // The loop ended with both files at an end, or with both windows full
    // and their lines in a last block.
    FUZZ_CHECK(windowA.atEof || windowB.atEof || blocks > 0);
    if (windowA.atEof) FUZZ_CHECK(windowA.linesRead == refA.total);
    if (windowB.atEof) FUZZ_CHECK(windowB.linesRead == refB.total);
  }
  FUZZ_CHECK(windowA.linesRead <= refA.total && windowB.linesRead <= refB.total);
  // The engine keeps the longest cut of the run: here of this pair alone.
  const int64_t longestRef = refA.longestCut > refB.longestCut ? refA.longestCut : refB.longestCut;
  FUZZ_CHECK(engine.longestCut >= 0 && engine.longestCut <= longestRef);
  if (windowA.atEof && windowB.atEof && !stopped) FUZZ_CHECK(engine.longestCut == longestRef);
  if (op.quiet >= 3) {
    FUZZ_CHECK(text == std::string(blocks > 0
                                       ? "different"
                                       : verdictText(engine.settings, engine.longestCut > 0)) +
                           ": compare1.in and compare2.in\n");
  } else if (op.quiet < 2) {
    const std::vector<Block> shown = op.unixStyle ? parseUnixReport(text) : parseReport(text);
    FUZZ_CHECK(static_cast<int>(shown.size()) == blocks);
    checkReport(text, shown, refA, refB, !stopped);
  }
  // Identical bytes make no block.
  if (lenA == size - lenA && memcmp(data, data + lenA, lenA) == 0) FUZZ_CHECK(blocks == 0);
  return 0;
}
