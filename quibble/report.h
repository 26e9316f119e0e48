// The difference report: one block of lines from both windows.
#pragma once

#include <cstdint>

#include "quibble_line.h"

// What makeReport settled.
struct ReportedBlock {
  bool made;        // a block was made: false when both parts were empty
  uint32_t linesA;  // lines of file 1 shown (none at /Q3)
  uint32_t linesB;  // lines of file 2 shown (none at /Q3)
};

// Writes (or at /Q3 only drops) the block at the front of both windows, with
// the candidate run that ends it.
ReportedBlock makeReport(Engine& engine);

// Writes the first count lines of the window.
void showBlock(const LookAhead* buffer, int count);

// The colour sequences of the reports: a coloured line starts with one and
// ends with colorEnd before its line end.
inline constexpr const char* colorBold = "\x1b[1m";
inline constexpr const char* colorRed = "\x1b[31m";
inline constexpr const char* colorGreen = "\x1b[32m";
inline constexpr const char* colorCyan = "\x1b[36m";
inline constexpr const char* colorEnd = "\x1b[m";
inline constexpr const char* colorEndLine = "\x1b[m\n";

// Writes a binary chunk in its display form (printable bytes as themselves,
// others as <XX>) and then end.
void showChunk(const unsigned char* data, int len, const char* end);

// Writes one line with its prefix.
void showLine(const EngineSettings& settings, const LineRecord* record, char id);
