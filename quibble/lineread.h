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

// Character classes of the massaging: no locale is used.
inline bool isWhiteByte(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline unsigned char foldByte(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
