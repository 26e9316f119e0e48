// The comparison of one pair, from header to verdict.
#pragma once

// Compares one pair; returns the number of difference blocks, or -1 when a
// file of a pair found by a walk (complain 0) cannot be opened. With complain 1
// an unopenable file ends the program.
int compareFiles(const char* file1, const char* file2, int complain);

// The word for a pair without difference blocks.
const char* verdictText();

// A notice about a missing file; format holds one %s for the name.
void complainMissing(const char* name, const char* format);

// The closing warning about lines cut at the width.
void reportTruncation();
