// The difference report: one block of lines from both windows.
#pragma once

#include "quibble_line.h"

// Writes (or at /Q3 only drops) the block at the front of both windows;
// returns 1, or 0 when both parts are empty.
int makeReport();

// Writes slots 0 to eod - 1 of the buffer and counts them as reported.
void showBlock(LookAhead* buffer);

// Writes one line with its prefix.
void showLine(const LineRecord* record, char id);
