// The comparison of one pair, from header to verdict.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// Compares one pair in the engine's windows (set up by allocateBuffers);
// returns the number of difference blocks, or -1 when a file of a pair found
// by a walk (complain 0) cannot be opened. With complain 1 an unopenable file
// ends the program. In a walk, file1 is one that the directory search has just
// listed as a file.
int compareFiles(Engine& e, const char* file1, const char* file2, int complain);

// The word for a pair without difference blocks, truncated when a line of the
// pair was cut at the width.
const char* verdictText(bool truncated);

// A notice about a missing file; format holds one %s for the name.
void complainMissing(const char* name, const char* format);

// The closing warning about lines cut at the width, given the most characters
// cut from one line in the run.
void reportTruncation(int64_t longestCut);
