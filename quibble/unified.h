// The unified report: each differing pair as hunks of removed and added lines
// with lines of context, on standard output, in bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "quibble_line.h"

// The report of the pairs of a run. The difference search hands it every
// line of both files in order: pairs of equal lines (equalLine) and the
// difference blocks (block). A hunk is held until it ends (as references to
// the lines, read back from the files when it is written), so that its
// header can give its line counts; the context before a block comes from a
// ring of the last lines of file 1.
class UnifiedReport {
 public:
  // A report for the engine's windows, with its settings' context lines.
  // Memory that cannot be had ends the program.
  explicit UnifiedReport(Engine& engine);
  // The same, for an engine beside the run's first: made() tells whether
  // the memory could be had, and every record a hunk can need is made at
  // once (reserveAll), so that the report never runs short later.
  UnifiedReport(Engine& engine, std::nothrow_t);
  ~UnifiedReport();
  UnifiedReport(const UnifiedReport&) = delete;
  UnifiedReport& operator=(const UnifiedReport&) = delete;

  // False when the memory of a report made with std::nothrow could not be had.
  bool made() const { return readBack_ != nullptr; }

  // Makes every record that the largest hunk needs, so that no pair asks
  // for memory later: false where it cannot be had (what was made is kept).
  bool reserveAll();

  // A new pair is open in the windows.
  void beginPair();

  // The pair of equal lines at the front of both windows is settled; the
  // report shows file 1's.
  void equalLine(const LineRecord* line);

  // Lines that are byte for byte the same in both files, taken whole from
  // the read blocks (text lines of regular files): the n bytes at text,
  // which lie at offset in file 1, hold lines lines, each with its line feed.
  void equalRun(const unsigned char* text, size_t n, int64_t offset, uint32_t lines);

  // The difference block at the front of the windows: the first nA lines of
  // file 1's window, the first nB of file 2's.
  void block(int nA, int nB);

  // The pair ends: writes the hunk that is still open.
  void endPair();

 private:
  struct Entry {
    char kind;         // ' ', '-' or '+'
    LineRecord* line;  // a record of the pool
  };

  LineRecord* poolRecord(size_t index);
  void append(char kind, const LineRecord* line);
  LineRecord* ringSlot();  // the slot for the next line of the ring
  void placeOnly(LineRecord* r, int64_t offset, size_t length) const;
  void startHunk(const std::vector<const LineRecord*>& leading);
  // Writes the first entries of the hunk, which end with trailing lines of
  // context; endsTheFiles: no line of either file follows them.
  void writeHunk(size_t entries, uint64_t trailing, bool endsTheFiles);
  void writeHeaders();
  void writeLine(const Entry& entry);
  void writeWhole(const LookAhead& window, const LineRecord* line, bool colored);
  const LineRecord* ringAt(int index) const;  // index 0: the oldest line in the ring

  Engine& e_;
  const int context_;                    // context lines on each side of a change
  const size_t bound_;                   // lines a hunk may hold before a gap splits it
  std::vector<LineRecord*> pool_;        // records of the hunk's lines, reused from hunk to hunk
  std::vector<Entry> hunk_;              // the open hunk's lines
  std::vector<LineRecord*> ring_;        // the last lines of file 1 not in the hunk
  std::vector<const LineRecord*> lead_;  // the leading context of the next hunk
  int ringStart_ = 0;                    // slot of the oldest line in the ring
  int ringCount_ = 0;                    // lines in the ring
  bool open_ = false;                    // a hunk is open
  bool headersDone_ = false;             // the pair's file headers are written
  bool warnedAsCompared_ = false;        // the run said once that lines are shown as compared
  uint64_t gap_ = 0;                     // equal lines since the hunk's last change (or the start)
  int head_ = 0;             // of these, the ones already in the hunk (at most context_)
  uint64_t seenA_ = 0;       // lines of file 1 handed to the report in this pair
  uint64_t seenB_ = 0;       // lines of file 2
  uint64_t startA_ = 0;      // first line of file 1 in the hunk
  uint64_t startB_ = 0;      // first line of file 2 in the hunk
  uint64_t countA_ = 0;      // lines of file 1 in the hunk (context and removed)
  uint64_t countB_ = 0;      // lines of file 2 in the hunk (context and added)
  uint64_t leading_ = 0;     // context lines before the hunk's first change
  unsigned char* readBack_;  // the block through which lines are read back
};
