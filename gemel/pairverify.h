// The comparison of one pair of files, with its progress line and rate.
#pragma once

#include <cstdint>
#include <string>

// Bytes read from each file per pass.
inline constexpr int32_t CompareBlockSize = 131072;

class TReadAhead;

// True when both files exist, have the same size and the same bytes. Writes
// the "Comparing" line, progress and any error or mismatch report; leaves the
// rate in KB/sec and the common size. readAhead: the read-ahead of the pairs
// after this one, told the size once it is known.
bool ComparePair(const std::string& first, const std::string& second, float& pairRate,
                 int64_t& pairSize, TReadAhead* readAhead = nullptr);

// A command-line text converted from the OEM to the ANSI code page.
std::string OemArgument(const std::string& text);
