// Line input: text lines cut at the width, trimmed and keyed, or binary chunks.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// Set when a line of the current pair was cut at the width; cleared per pair.
extern int pairTruncated;
// The most characters cut from one line anywhere in the run; never cleared.
extern int64_t maxChopped;

// Forgets what was buffered from the buffer's previous file (openBuffer calls it).
void resetReader(LookAhead* buffer);

// Puts the next line (or chunk) into slot used and returns 1, or sets atEof
// and returns 0. A read error ends the program.
int readLine(LookAhead* buffer);

// Takes lines (or chunks) that are byte for byte the same in both files, at
// the same place, straight from the read blocks, as the line-by-line path
// would read and consume them in step: both windows must be empty and no
// candidate pending. Lines that the width would cut are left to readLine.
void skipEqualLines();

// Off: every line goes through readLine (the reference path for the tests).
extern bool equalSkipping;

// Character classes of the massaging: no locale is used.
inline bool isWhiteByte(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline unsigned char foldByte(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
