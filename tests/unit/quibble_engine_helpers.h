// Shared set-up of the engine tests: options, the two windows and input files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../quibble_windows.h"
#include "lineread.h"
#include "optcheck.h"
#include "options.h"
#include "quibble_line.h"
#include "swenvs.h"

namespace engine_test {

// Options from the defaults: switches by letter (e.g. "BI"), then the values.
inline void useOptions(const char* switches = "", int width = 254, int look = 100, int resync = 2) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  setDefaultOptions();
  for (const char* s = switches; *s != '\0'; ++s) switchOf(*s) = 1;
  op.width = width;
  op.lookahead = look;
  op.resync = resync;
  checkOptions();
}

using ::makeWindows;

// The windows of the run's engine, as the debug log names them.
inline LookAhead& buffA = quibbleEngine.a;
inline LookAhead& buffB = quibbleEngine.b;

// Writes a file in the working folder (the build's own, so that builds that
// run their tests at the same time never share a file) and returns its path.
inline std::string writeFile(const std::string& name, const std::string& bytes) {
  std::string path = "quibble_engine_" + name;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

// Opens a file with the given bytes into a buffer.
inline void openWith(LookAhead* buffer, const std::string& name, const std::string& bytes) {
  static std::string paths[2];
  std::string& path = paths[buffer == &buffB ? 1 : 0];
  path = writeFile(name, bytes);
  openBuffer(buffer, path.c_str());
  ASSERT_NE(buffer->file, noFile);
}

inline void closeBuffer(LookAhead* buffer) {
  if (buffer->file != noFile) hvr_sys->closeFile(buffer->file);
  buffer->file = noFile;
}

// Appends a line with the given key (the text is the key) to a window.
inline void putLine(LookAhead* buffer, const std::string& key, uint32_t lineNum) {
  LineRecord* r = buffer->slots[buffer->used++];
  memcpy(r->text, key.data(), key.size());
  r->text[key.size()] = '\0';
  r->textLen = static_cast<int>(key.size());
  memcpy(r->key, key.data(), key.size());
  r->keyLen = r->textLen;
  r->lineNum = lineNum;
}

// Fills a window with one line per character of keys, numbered from first.
inline void putLines(LookAhead* buffer, const std::string& keys, uint32_t first = 1) {
  for (char c : keys) putLine(buffer, std::string(1, c), first++);
}

// Empties both windows and drops the candidate for a search test.
inline void emptyWindows() {
  clearSync(&quibbleEngine.sync);
  for (LookAhead* b : {&buffA, &buffB}) {
    b->used = 0;
    b->atEof = 0;
    b->linesRead = 0;
  }
}

inline std::string textOf(const LineRecord* r) {
  return std::string(reinterpret_cast<const char*>(r->text), static_cast<size_t>(r->textLen));
}
inline std::string keyOf(const LineRecord* r) {
  return std::string(reinterpret_cast<const char*>(r->key), static_cast<size_t>(r->keyLen));
}

// The line numbers held in a window, as "7 8 9".
inline std::string lineNums(const LookAhead* buffer) {
  std::string s;
  for (int i = 0; i < buffer->used; ++i) {
    if (i > 0) s += ' ';
    s += std::to_string(buffer->slots[i]->lineNum);
  }
  return s;
}

// Opens a debug log file of the test's own (as /D with a file name would).
inline std::string startLog(const std::string& name) {
  std::string path = "quibble_engine_" + name;
  remove(path.c_str());
  std::string token = "D" + path;
  const char* cursor = token.c_str();
  hvr_debugopen(&cursor);
  op.debug = 1;
  return path;
}

// Closes the debug log and returns what it holds, with line feeds for line ends.
inline std::string endLog(const std::string& path) {
  hvr_debugclose();
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return text;
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  fclose(f);
  std::erase(text, '\r');
  return text;
}

}  // namespace engine_test
