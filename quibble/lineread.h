// Line input: text lines cut at the width, trimmed and keyed, or binary chunks.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// What one readLine call did.
struct LineRead {
  bool got;            // a line (or chunk) went into the window
  int64_t longestCut;  // the most characters cut at the width from one line read; 0: none
};

// Forgets what was buffered from the buffer's previous file (openBuffer calls it).
void resetReader(LookAhead* buffer);

// Puts the next line (or chunk) into slot used, or sets atEof. Under /E the
// empty lines it passes over count in the longest cut too. A read error ends
// the program.
LineRead readLine(LookAhead* buffer);

// Takes lines (or chunks) that are byte for byte the same in both files, at
// the same place, straight from the read blocks, as the line-by-line path
// would read and consume them in step: both windows must be empty and no
// candidate pending. Lines that the width would cut are left to readLine.
// A unified report, when given, is handed every run of lines taken.
void skipEqualLines(LookAhead* windowA, LookAhead* windowB, UnifiedReport* report = nullptr);

// Character classes of the massaging: no locale is used.
inline bool isWhiteByte(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline unsigned char foldByte(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
