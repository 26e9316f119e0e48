// Line records, the look-ahead windows and the engine state of a pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "sysdep.h"

// What the engine reads of the run's options: made once, before the first
// pair, from the checked options (or set directly by the tests). The record
// layout follows from it (RecordLayout).
struct EngineSettings {
  bool binary = false;                 // files are read as fixed-size binary chunks
  bool ignoreCase = false;             // A-Z compare equal to a-z
  bool collapseBlanks = false;         // every run of white space compares as one blank
  bool ignoreEmpty = false;            // empty lines are skipped
  bool showMassaged = false;           // reports show lines as massaged
  bool unixStyle = false;              // UNIX-style reports
  bool newerSecond = false;            // the newer file of each pair is compared second
  bool debug = false;                  // the debug log is written
  int width = 254;                     // compared characters of a line, or the chunk size
  int lookahead = 100;                 // lines held in each look-ahead window
  int resync = 2;                      // matching lines needed to resynchronise
  int stopAfter = 0;                   // a pair stops after this many blocks; 0: never
  int quiet = 0;                       // quietness level, 0..3
  int complain = 0;                    // bit 1 unmatched spec, bit 2 missing counterpart
  int unified = -1;                    // context lines of the unified report; -1: no unified report
  bool color = false;                  // the report's lines are coloured
  char lineNumSep[7] = ">";            // between line number and line (traditional style)
  char lineNumFmtC[12] = "%c.%0lu%s";  // line-number prefix: the default of lineNumberFormat

  // The format of a bare line number: lineNumFmtC after its leading "%c".
  const char* lineNumFmt() const { return lineNumFmtC + 2; }
};

// Writes the printf format of a line-number prefix for a style, a field
// width (negative: left-justified) and a leading zero: "%c" (the file's id,
// or the letter or comma of a range), the number, and in the traditional
// style "%s" (the separator). False when it does not fit.
bool lineNumberFormat(char (&fmt)[12], bool unixStyle, int width, bool zero);

// Where a line (or chunk) lies in its file, for the unified report, which
// writes lines as the file holds them.
struct LinePlace {
  int64_t offset;  // where it begins
  int64_t length;  // its bytes, whole: untrimmed, uncut, without the line feed
  bool noNewline;  // a last line that the file ends without a line feed
};

// Where the text and key areas of a record lie, fixed by the settings.
struct RecordLayout {
  size_t textArea;    // bytes of the text area of every record
  size_t keyArea;     // bytes of the key area, 0 when the key is built over the text
  size_t placeArea;   // bytes of the LinePlace after the key area; 0 without a unified report
  size_t recordSize;  // the whole record; SIZE_MAX when the address space cannot hold it
};

// One line (or binary chunk) and its compare key. The text area and, when
// present, the key area follow the record in the same block of memory.
struct LineRecord {
  unsigned char* key;   // the compare key: the key area, or the text area
  unsigned char* text;  // the line as read and trimmed, or the binary chunk
  uint32_t lineNum;     // number of the line (or chunk) in its file, from 1
  int keyLen;           // key bytes that take part in comparisons
  int textLen;          // text bytes
};

// What has been read from a window's file but not yet taken into lines.
struct ReadBlock {
  static constexpr size_t size = 64 * 1024;
  unsigned char data[size];
  size_t pos;    // next byte to take
  size_t end;    // bytes held
  int64_t base;  // where data[0] lies in the file
  bool eof;      // the file has given everything
  bool whole;    // a read that comes back short ends the file (a regular file)
};

// The window of one file of the pair: lines read but not yet settled.
struct LookAhead {
  const EngineSettings* settings;  // the engine's settings (the window belongs to it)
  const RecordLayout* layout;      // the engine's record layout
  char id;                         // '1' or '2'
  SysFile file;                    // the open file of the current pair, or noFile
  const char* name;                // the path as handed to openBuffer, borrowed
  int atEof;                       // the file has no more lines
  uint32_t linesRead;              // lines (chunks) read in this pair, skipped ones included
  int used;                        // slots that hold lines
  int capacity;                    // records in slots
  LineRecord** slots;              // records owned for the whole run
  ReadBlock input;                 // the file's bytes not yet taken into lines
};

// The candidate run that may end a difference block: slot atA of file 1's
// window and slot atB of file 2's start matches equal pairs in a row.
struct Resync {
  int atA;      // -1 when there is no candidate
  int atB;      // -1 when there is no candidate
  int matches;  // 0 when there is no candidate
};

class UnifiedReport;

// The compare engine of the run: the two windows of the pair, the candidate
// between them, and what the run keeps from pair to pair.
struct Engine {
  EngineSettings settings;  // what the run's options ask of the engine
  RecordLayout layout;      // the records of both windows
  LookAhead a;              // file 1's window
  LookAhead b;              // file 2's window
  Resync sync;              // the candidate of the current pair
  bool skipEqual;           // off: every line goes through readLine (the tests' reference path)
  UnifiedReport* unified = nullptr;  // the unified report that every settled line goes to, if any
  int64_t longestCut;                // the most characters cut from one line in the run so far
};

// True when the two keys are equal byte for byte (lengths first, so most
// unequal lines cost one comparison).
inline bool sameKey(const LineRecord* r1, const LineRecord* r2) {
  return r1->keyLen == r2->keyLen && memcmp(r1->key, r2->key, static_cast<size_t>(r1->keyLen)) == 0;
}

// Fixes the line-equality test for the run.
void fixSameKey();

// The record layout that the settings ask for; writes the memory estimate
// into the debug log.
RecordLayout fixRecordLayout(const EngineSettings& settings);

// Creates the record of one slot of a window of that layout; memory that
// cannot be had ends the program.
LineRecord* newLineRecord(const RecordLayout& layout, int slotIndex);
// The same, null where the memory cannot be had.
LineRecord* tryNewLineRecord(const RecordLayout& layout);
void freeLineRecord(LineRecord* record);

// The place of a record's line, kept behind its key area (the record's
// layout must have a place area); copied, as the area is not aligned for it.
inline LinePlace placeOf(const RecordLayout& layout, const LineRecord* r) {
  LinePlace place;
  memcpy(&place, reinterpret_cast<const unsigned char*>(r + 1) + layout.textArea + layout.keyArea,
         sizeof place);
  return place;
}
inline void setPlace(const RecordLayout& layout, LineRecord* r, const LinePlace& place) {
  memcpy(reinterpret_cast<unsigned char*>(r + 1) + layout.textArea + layout.keyArea, &place,
         sizeof place);
}

// Copies the used part of a record of the window into another and aims its
// pointers at its own areas.
void copyLineRecord(const LookAhead* window, LineRecord* dest, const LineRecord* src);

// Resets a window for a new pair and opens its file (file is noFile on
// failure); listed as for SysDep::openRead.
void openBuffer(LookAhead* buffer, const char* path, bool listed = false);

void clearSync(Resync* sync);

// The end of the current difference block in a window whose candidate run
// starts at slot syncAt: syncAt once the run is confirmed, else every line in
// the window.
int eod(const LookAhead* buffer, int syncAt, int matches);

// The lines of a window that a report settles: the block and its confirmed
// run, or every line when there is no candidate.
int settledLines(const LookAhead* buffer, int syncAt);

// Drops count lines from the front (at most every line held).
void purgeLines(LookAhead* buffer, int count);

// Window states in the debug log.
void dumpBuffer(const char* label, const LookAhead* buffer, int syncAt, int matches);
void dumpBuffers(const char* title, const Engine& engine);
