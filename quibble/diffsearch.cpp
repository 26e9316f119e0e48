// The difference search: read alternately, consume equal heads, and after a
// difference look ahead for op.resync equal pairs in a row.
#include "diffsearch.h"

#include "lineread.h"
#include "options.h"
#include "quibble_line.h"
#include "report.h"
#include "swenvs.h"

namespace {

bool equalSlots(int a, int b) { return sameKey(buffA.slots[a], buffB.slots[b]); }

void setCandidate(int a, int b, int matches) {
  buffA.syncAt = a;
  buffB.syncAt = b;
  buffA.matches = matches;
  buffB.matches = matches;
}

bool fileDone(const LookAhead* buffer) { return buffer->atEof || buffer->used >= op.lookahead; }

// Reads at most one line, file 1 first while its window holds no more than file 2's.
void readNext() {
  if (buffA.used < op.lookahead && (buffA.used <= buffB.used || buffB.atEof)) {
    if (readLine(&buffA)) {
      if (buffA.matches == 0) findSync(buffA.used - 1, 0);
      return;
    }
  }
  if (buffB.used < op.lookahead && (buffB.used < buffA.used || buffA.atEof)) {
    if (readLine(&buffB) && buffA.matches == 0) findSync(0, buffB.used - 1);
  }
}

}  // namespace

int findSync(int a0, int b0) {
  // A search "from the newest line" of an empty window has nothing to look at.
  if (b0 < 0) b0 = 0;
  int a = a0 < 0 ? 0 : a0;
  while (a < buffA.used) {
    bool rescan = false;
    for (int b = b0; b < buffB.used; ++b) {
      if (!equalSlots(a, b)) continue;
      while (a > 0 && b > 0 && equalSlots(a - 1, b - 1)) {
        --a;
        --b;
      }
      if (a == 0 && b == 0) {
        // Nothing differs before this pair: both lines are settled.
        purgeLines(&buffA, 1);
        purgeLines(&buffB, 1);
        if (buffA.used == 0) ++a;
        rescan = true;
        break;
      }
      setCandidate(a, b, 1);
      dumpBuffers("initial resync");
      return 1;
    }
    if (!rescan) ++a;
  }
  clearSync(&buffA);
  clearSync(&buffB);
  return 0;
}

void verifySync() {
  int j = buffA.syncAt + buffA.matches;
  int i = buffB.syncAt + buffB.matches;
  while (j < buffA.used && i < buffB.used && buffA.matches < op.resync) {
    if (equalSlots(j, i)) {
      setCandidate(buffA.syncAt, buffB.syncAt, buffA.matches + 1);
      ++j;
      ++i;
      continue;
    }
    hvr_debugln("CP: resync aborted in midstream! %c.%lu =/= %c.%lu", '1',
                static_cast<unsigned long>(buffA.slots[j]->lineNum), '2',
                static_cast<unsigned long>(buffB.slots[i]->lineNum));
    if (buffA.matches > 1) dumpBuffers("");
    if (!findSync(buffA.used - 1, 0) && !findSync(0, buffB.used - 1)) return;
    j = buffA.syncAt + buffA.matches;
    i = buffB.syncAt + buffB.matches;
  }
}

int compareLoop() {
  int blocks = 0;
  for (;;) {
    if (buffA.used == 0 && buffB.used == 0 && buffA.matches == 0) skipEqualLines();
    readNext();
    if (buffA.matches > 0) verifySync();
    if (buffA.matches >= op.resync) {
      blocks += makeReport();
      if (op.stopAfter > 0 && blocks >= op.stopAfter) return blocks;
    }
    if (fileDone(&buffA) && fileDone(&buffB)) {
      hvr_debugln("CP: both files at an end");
      if (buffA.used > 0 || buffB.used > 0) blocks += makeReport();
      return blocks;
    }
  }
}
