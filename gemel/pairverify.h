// The comparison of one pair of files, with its progress line and rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fileclas.h"

// Bytes read from each file per pass.
inline constexpr int32_t CompareBlockSize = 131072;

// What the compare of a pair found.
enum class TVerdict {
  Identical,       // both files have the same size and the same bytes
  FirstUnopened,   // file 1 could not be opened
  SecondUnopened,  // file 2 could not be opened
  SizesDiffer,
  ReadFailed,  // a read of either file failed
  DataDiffer,
  Cancelled,  // a pair before it in a run of jobs ended the run: left unfinished
};

// The result of one pair: the verdict, the size of each file once both are
// known to have the same (0 before), and the rate of the compare in KB/sec.
struct TPairResult {
  TVerdict Verdict = TVerdict::Identical;
  int64_t Size = 0;
  float Rate = 0;

  bool Identical() const { return Verdict == TVerdict::Identical; }
};

// The compare of the pairs of a run, one after another. It owns the two
// block buffers, the two files and the text of the lines, made once and
// reused by every pair, so that a run over many small files does not
// allocate for each of them.
class TPairVerifier {
 public:
  TPairVerifier();
  TPairVerifier(const TPairVerifier&) = delete;
  TPairVerifier& operator=(const TPairVerifier&) = delete;

  // Compares first with second: writes the "Comparing" line, progress and any
  // error or mismatch report. Both files are closed again when it returns.
  // In a run of jobs it gives up, between two blocks, with the verdict
  // Cancelled once a pair before it ended the run.
  TPairResult ComparePair(const std::string& first, const std::string& second);

 private:
  // The block buffers start on a page boundary: the system copies file data
  // into a buffer that shares the page cache's alignment several times
  // faster than into one that does not.
  struct alignas(4096) TBlocks {
    unsigned char First[CompareBlockSize];
    unsigned char Second[CompareBlockSize];
  };

  TPairResult Compare(const std::string& first, const std::string& second);
  void AppendQuoted(const std::string& name);

  std::unique_ptr<TBlocks> Blocks;
  TFile File1{std::string()};
  TFile File2{std::string()};
  std::string Text;  // the line being written
};

// A command-line text converted from the OEM to the ANSI code page.
std::string OemArgument(const std::string& text);
