// The comparison of one pair, from header to verdict.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// Where the two files of a pair come from.
enum class PairOrigin {
  NAMED,  // named by the user (a single compare): a file that cannot be opened ends the run
  WALK,   // found by a walk: file 1 was just listed as a file; an unopenable file is missing
};

// What the compare of one pair came to.
struct PairOutcome {
  enum class Kind {
    MISSING,    // a file of a walk's pair could not be opened or does not exist
    SAME,       // no difference blocks
    DIFFERENT,  // blocks difference blocks
  };
  Kind kind;
  int blocks;  // difference blocks reported; 0 unless DIFFERENT
};

// Compares one pair in the engine's windows (set up by allocateBuffers).
PairOutcome compareFiles(Engine& e, const char* file1, const char* file2, PairOrigin origin);

// The word for a pair without difference blocks, truncated when a line of the
// pair was cut at the width. A text made for the option character lies in a
// buffer of the calling thread, until its next call.
const char* verdictText(const EngineSettings& settings, bool truncated);

// A notice about a missing file at quietness level quiet; format holds one %s
// for the name. reportAlone: standard output carries the report alone (the
// unified report), so the notice's copy for the report goes to standard error.
void complainMissing(int quiet, bool reportAlone, const char* name, const char* format);

// The notice about a file that only the second tree holds, which goes where
// complainMissing's go ("extra: NAME" at /Q3).
void complainExtra(int quiet, bool reportAlone, const char* name);

// The closing warning about lines cut at the width, given the most characters
// cut from one line in the run.
void reportTruncation(const EngineSettings& settings, int64_t longestCut);
