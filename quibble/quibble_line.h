// Line records and the two look-ahead windows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// One line (or binary chunk) and its compare key. The text area and, when
// present, the key area follow the record in the same block of memory.
struct LineRecord {
  unsigned char* key;   // the compare key: the key area, or the text area
  unsigned char* text;  // the line as read and trimmed, or the binary chunk
  uint32_t lineNum;     // number of the line (or chunk) in its file, from 1
  int keyLen;           // key bytes that take part in comparisons
  int textLen;          // text bytes
};

// The window of one file of the pair: lines read but not yet settled.
struct LookAhead {
  char id;                 // '1' or '2'
  FILE* file;              // the open file of the current pair
  const char* name;        // the path as handed to openBuffer, borrowed
  int atEof;               // the file has no more lines
  uint32_t linesRead;      // lines (chunks) read in this pair, skipped ones included
  uint32_t linesReported;  // lines shown in difference blocks in this pair
  int used;                // slots that hold lines
  int syncAt;              // slot of the candidate resync run, or -1
  int matches;             // consecutive equal pairs from syncAt
  LineRecord** slots;      // op.lookahead records, owned for the whole run
};

extern LookAhead buffA;
extern LookAhead buffB;

// True when the two keys are equal byte for byte (lengths first, so most
// unequal lines cost one comparison).
inline bool sameKey(const LineRecord* r1, const LineRecord* r2) {
  return r1->keyLen == r2->keyLen && memcmp(r1->key, r2->key, static_cast<size_t>(r1->keyLen)) == 0;
}

// Fixes the line-equality test for the run.
void fixSameKey();

// Creates the record of one slot; reports the memory estimate on its first call.
LineRecord* newLineRecord(int slotIndex);
void freeLineRecord(LineRecord* record);

// Forgets the record size of the run, so that the next newLineRecord fixes it
// anew from the options (the unit tests build records for several settings).
void resetRecordSize();

// Copies the used part of a record into another and aims its pointers at its own areas.
void copyLineRecord(LineRecord* dest, const LineRecord* src);

// Resets a buffer for a new pair and opens its file (file is null on failure).
void openBuffer(LookAhead* buffer, const char* path);

void clearSync(LookAhead* buffer);

// The end of the current difference block: syncAt once the run is confirmed,
// else every line in the window.
int eod(const LookAhead* buffer);

// Drops count lines from the front; count < 1 means the block and its
// confirmed resynchronising run.
void purgeLines(LookAhead* buffer, int count);

// Buffer states in the debug log.
void dumpBuffer(const char* label, const LookAhead* buffer);
void dumpBuffers(const char* title);
