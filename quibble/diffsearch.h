// The search for differences and the resynchronisation after them.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// What the compare of one pair found.
struct PairResult {
  int blocks;          // difference blocks reported
  uint32_t shownA;     // lines of file 1 shown in the blocks
  uint32_t shownB;     // lines of file 2 shown in the blocks
  int64_t longestCut;  // the most characters cut at the width from one line; 0: none
};

// Compares the open pair in the engine's windows.
PairResult compareLoop(Engine& engine);

// Looks for a candidate resync pair from slot a0 of window a and b0 of window
// b; pairs equal at the head of both windows are consumed. Returns 1 with a
// candidate set.
int findSync(Engine& engine, int a0, int b0);

// Extends the pending candidate as far as both windows allow, replacing it when it fails.
void verifySync(Engine& engine);
