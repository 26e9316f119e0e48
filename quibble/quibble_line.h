// Line records and the two look-ahead windows.
#pragma once

#include <cstdint>
#include <cstdio>

struct LineRecord {
  unsigned char* key;   // the compare key: the key area, or the text area
  unsigned char* text;  // the line as read and trimmed, or the binary chunk
  uint32_t lineNum;     // number of the line (or chunk) in its file, from 1
  int keyLen;           // key bytes that take part in comparisons
  int textLen;          // text bytes
};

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

// Fixes the line-equality test for the run.
void fixSameKey();

// Creates the record of one slot; reports the memory estimate on its first call.
LineRecord* newLineRecord(int slotIndex);
void freeLineRecord(LineRecord* record);
