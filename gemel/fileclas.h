// fileclas: the file class TFile, and besides it the display helpers and size texts.
// TFile reads one file with its own status codes; Shorten folds a name to fit
// a width, SizeText gives a byte count in B, KB or MB, and Out and
// FlushStatus write to standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "jobs.h"
#include "platform.h"

class TFile {
 public:
  uint8_t Status = 0;    // status code of the last operation (see MapError)
  std::string FileName;  // the name given to the constructor
  bool IsOpen = false;
  int32_t Handle = 0;  // platform handle of the last successful open
  int32_t Mode = 0;    // open mode of the last attempt that reached the platform

  explicit TFile(const std::string& name);
  virtual ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Opens the existing file FileName; never creates one. Mode: access in the
  // low two bits (0 read, 1 write, 2 both), sharing in bits 4 to 6.
  bool Open(int32_t mode);
  // True when exactly count bytes were read into dest.
  bool Read(void* dest, uint32_t count);
  // The size in bytes; 0 when not open, -1 when the query fails.
  int64_t Size();

  // Origin 0 from the start, 1 from the current position, 2 from the end.
  virtual bool Seek(int64_t offset, int32_t origin);
  virtual bool Close();
  virtual uint8_t MapError(int32_t error);
  virtual uint8_t CheckIoResult();
};

// Status codes of TFile.
enum : uint8_t {
  kStatusOk = 0,
  kStatusNotOpen = 1,
  kStatusNoName = 2,
  kStatusNotFound = 4,
  kStatusOther = 16,
  kStatusReadError = 19,
  kStatusSeekError = 20,
};

// A name for display within a maximum length: the full form of the name with
// directory names folded to ".." innermost first, and runs of folds collapsed
// to "..." when that is not enough. The file name itself is never cut.
std::string Shorten(const std::string& name, int32_t maximum);
// The same, appended to out.
void AppendShortened(std::string& out, const std::string& name, int32_t maximum);

// The folding of Shorten on a name already in full form, with sep as the
// separator (":" also ends a directory part when sep is "\").
std::string ShortenFull(const std::string& full, int32_t maximum, char sep);

// A byte count as "%0.0n B", "%0.0n KB" below 1,024,000 bytes, or "%0.1n MB".
std::string SizeText(int64_t bytes);
std::string SizeText(int64_t bytes, const plat::NumberMarks& marks);

// Writes text to standard output as it stands (no line end is added), in
// its place among the output of the pairs compared at once.
inline void Out(const std::string& text) { jobWrite(text.data(), 1, text.size(), stdout); }

// Makes the status text written to standard output so far (a progress or
// browsing line that stays on the console line) reach its reader. On a
// console it is flushed at once. Into a file or a pipe, where each flush is a
// write of its own and a run over many small files would pay for thousands,
// it is flushed when the last such flush is 250 ms or more ago, so that a
// reader at the end of a pipe still sees the progress go on. The pairs
// compared at once share the one clock of the last flush.
void FlushStatus();
