// The difference search: read alternately, consume equal heads, and after a
// difference look ahead for as many equal pairs in a row as resynchronise.
#include "diffsearch.h"

#include "lineread.h"
#include "report.h"
#include "swenvs.h"
#include "unified.h"

namespace {

bool equalSlots(const Engine& e, int a, int b) { return sameKey(e.a.slots[a], e.b.slots[b]); }

void setCandidate(Engine& e, int a, int b, int matches) {
  e.sync.atA = a;
  e.sync.atB = b;
  e.sync.matches = matches;
}

bool fileDone(const LookAhead* buffer) {
  return buffer->atEof || buffer->used >= buffer->settings->lookahead;
}

// Reads at most one line, file 1 first while its window holds no more than
// file 2's; returns the longest cut of what it read.
int64_t readNext(Engine& e) {
  LookAhead& a = e.a;
  LookAhead& b = e.b;
  // A read that found the end may still have cut the empty lines it passed over.
  int64_t cutA = 0;
  const int lookahead = e.settings.lookahead;
  if (a.used < lookahead && (a.used <= b.used || b.atEof)) {
    LineRead got = readLine(&a);
    if (got.got) {
      if (e.sync.matches == 0) findSync(e, a.used - 1, 0);
      return got.longestCut;
    }
    cutA = got.longestCut;
  }
  if (b.used < lookahead && (b.used < a.used || a.atEof)) {
    LineRead got = readLine(&b);
    if (got.got && e.sync.matches == 0) findSync(e, 0, b.used - 1);
    return got.longestCut > cutA ? got.longestCut : cutA;
  }
  return cutA;
}

}  // namespace

int findSync(Engine& e, int a0, int b0) {
  // A search "from the newest line" of an empty window has nothing to look at.
  if (b0 < 0) b0 = 0;
  int a = a0 < 0 ? 0 : a0;
  while (a < e.a.used) {
    bool rescan = false;
    for (int b = b0; b < e.b.used; ++b) {
      if (!equalSlots(e, a, b)) continue;
      while (a > 0 && b > 0 && equalSlots(e, a - 1, b - 1)) {
        --a;
        --b;
      }
      if (a == 0 && b == 0) {
        // Nothing differs before this pair: both lines are settled.
        if (e.unified != nullptr) e.unified->equalLine(e.a.slots[0]);
        purgeLines(&e.a, 1);
        purgeLines(&e.b, 1);
        clearSync(&e.sync);
        if (e.a.used == 0) ++a;
        rescan = true;
        break;
      }
      setCandidate(e, a, b, 1);
      dumpBuffers("initial resync", e);
      return 1;
    }
    if (!rescan) ++a;
  }
  clearSync(&e.sync);
  return 0;
}

void verifySync(Engine& e) {
  int j = e.sync.atA + e.sync.matches;
  int i = e.sync.atB + e.sync.matches;
  while (j < e.a.used && i < e.b.used && e.sync.matches < e.settings.resync) {
    if (equalSlots(e, j, i)) {
      ++e.sync.matches;
      ++j;
      ++i;
      continue;
    }
    hvr_debugln("CP: resync aborted in midstream! %c.%lu =/= %c.%lu", '1',
                static_cast<unsigned long>(e.a.slots[j]->lineNum), '2',
                static_cast<unsigned long>(e.b.slots[i]->lineNum));
    if (e.sync.matches > 1) dumpBuffers("", e);
    if (!findSync(e, e.a.used - 1, 0) && !findSync(e, 0, e.b.used - 1)) return;
    j = e.sync.atA + e.sync.matches;
    i = e.sync.atB + e.sync.matches;
  }
}

PairResult compareLoop(Engine& e) {
  PairResult result = {0, 0, 0, 0};
  // The unified report takes equal lines from the read blocks only where it
  // can read them back from both files; chunks it shows from their records.
  const bool skip = e.skipEqual && (e.unified == nullptr ||
                                    (e.a.input.whole && e.b.input.whole && !e.settings.binary));
  auto report = [&] {
    ReportedBlock shown = makeReport(e);
    result.blocks += shown.made ? 1 : 0;
    result.shownA += shown.linesA;
    result.shownB += shown.linesB;
  };
  for (;;) {
    if (skip && e.a.used == 0 && e.b.used == 0 && e.sync.matches == 0)
      skipEqualLines(&e.a, &e.b, e.unified);
    int64_t cut = readNext(e);
    if (cut > result.longestCut) result.longestCut = cut;
    if (e.sync.matches > 0) verifySync(e);
    if (e.sync.matches >= e.settings.resync) {
      report();
      if (e.settings.stopAfter > 0 && result.blocks >= e.settings.stopAfter) return result;
    }
    if (fileDone(&e.a) && fileDone(&e.b)) {
      hvr_debugln("CP: both files at an end");
      if (e.a.used > 0 || e.b.used > 0) report();
      return result;
    }
  }
}
