// What the quibble engine targets share: options taken from the first input
// bytes, the windows (../quibble_windows.h), scratch files, and a reference reading
// of a file that follows the rules of line input on its own (it shares no code
// with the engine), so that every record read can be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../quibble_windows.h"
#include "lineread.h"
#include "optcheck.h"
#include "options.h"
#include "quibble_harness.h"
#include "quibble_line.h"

namespace fuzz {

// The switches the engine reads, in the order of the bits of an option byte.
inline void setSwitches(uint8_t bits, const char* letters) {
  for (int i = 0; letters[i] != '\0'; ++i) switchOf(letters[i]) = (bits >> i) & 1;
}

// Runs checkOptions on the options set so far; false when it ended the run.
inline bool checkedOptions() {
  try {
    checkOptions();
  } catch (const Ended&) {
    return false;
  }
  return true;
}

// Writes bytes to a file of the working folder (the target's scratch folder).
inline void writeScratch(const char* path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path, "wb");
  if (f == nullptr) abort();
  if (size > 0 && fwrite(data, 1, size, f) != size) abort();
  if (fclose(f) != 0) abort();
}

// One line (or chunk) as the rules of line input make it.
struct RefLine {
  uint32_t lineNum;
  std::string text;     // what the record's text holds (the massaged key under /M)
  std::string key;      // the compare key
  std::string display;  // what a report shows after the line's prefix
};

struct RefFile {
  std::vector<RefLine> lines;
  uint32_t total = 0;      // lines (chunks) of the file, skipped ones included
  bool truncated = false;  // some line was longer than the width
  int64_t longestCut = 0;  // the most characters cut from one line
};

inline bool whiteByte(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The key: runs of white space as one blank under /B, A-Z folded under /I.
inline std::string refKey(const std::string& text) {
  std::string key;
  bool blank = false;
  for (unsigned char c : text) {
    if (op.collapseBlanks && whiteByte(c)) {
      if (!blank) key += ' ';
      blank = true;
      continue;
    }
    blank = false;
    key += static_cast<char>(op.ignoreCase && c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return key;
}

inline std::string refDisplay(const std::string& text) {
  if (!op.binary) return text;
  std::string shown;
  char esc[8];
  for (unsigned char c : text) {
    if (c >= 0x20 && c <= 0x7E) {
      shown += static_cast<char>(c);
    } else {
      snprintf(esc, sizeof esc, "<%02X>", c);
      shown += esc;
    }
  }
  return shown;
}

inline RefFile refRead(const uint8_t* data, size_t size) {
  RefFile ref;
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t width = static_cast<size_t>(op.width);
  const bool massaged = op.collapseBlanks || op.ignoreCase;
  size_t pos = 0;
  while (pos < all.size()) {
    std::string text;
    if (op.binary) {
      text = all.substr(pos, width);
      pos += text.size();
    } else {
      size_t lf = all.find('\n', pos);
      size_t end = lf == std::string::npos ? all.size() : lf;
      std::string line = all.substr(pos, end - pos);
      pos = lf == std::string::npos ? all.size() : lf + 1;
      if (line.size() > width) {
        ref.truncated = true;
        int64_t cut = static_cast<int64_t>(line.size() - width);
        if (cut > ref.longestCut) ref.longestCut = cut;
        line.resize(width);
      }
      while (!line.empty() && whiteByte(static_cast<unsigned char>(line.back()))) line.pop_back();
      text = line;
    }
    ++ref.total;
    if (!op.binary && op.ignoreEmpty && text.empty()) continue;
    RefLine r;
    r.lineNum = ref.total;
    r.key = massaged ? refKey(text) : text;
    r.text = op.showMassaged ? r.key : text;
    r.display = refDisplay(r.text);
    ref.lines.push_back(r);
  }
  return ref;
}

}  // namespace fuzz
