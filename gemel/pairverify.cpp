#include "pairverify.h"

#include <cstdio>
#include <cstring>

#include "bdtimer.h"
#include "fileclas.h"
#include "numfmt.h"
#include "platform.h"
#include "readahead.h"

namespace {

// Read access; other processes may read and write meanwhile.
const int32_t kShareAllRead = 0x40;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Word k of a block: bytes 4k to 4k+3, little-endian.
uint32_t WordAt(const unsigned char* block, int32_t k) {
  const unsigned char* p = block + 4 * k;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string WordPair(const unsigned char* b1, const unsigned char* b2, int32_t k) {
  char line[32];
  std::snprintf(line, sizeof line, "$%8.8X | $%8.8X\n", static_cast<unsigned>(WordAt(b1, k)),
                static_cast<unsigned>(WordAt(b2, k)));
  return line;
}

// KB per second of pos bytes since the timer started; 0 within the first tick.
float Rate(const TBdTimer& timer, int64_t pos) {
  if (pos == 0) return 0.0f;
  float t = static_cast<float>(timer.Elapsed());
  return t > 0 ? static_cast<float>(static_cast<double>(pos) / (1.024 * t)) : 0.0f;
}

// The first differing word of two blocks of words words (positions from 1),
// or 0 when they agree.
int32_t FirstDifference(const unsigned char* b1, const unsigned char* b2, int32_t words) {
  if (std::memcmp(b1, b2, static_cast<size_t>(words) * 4) == 0) return 0;
  for (int32_t k = 0; k < words; ++k) {
    if (WordAt(b1, k) != WordAt(b2, k)) return k + 1;
  }
  return 0;
}

// The two block buffers, made once and reused by every pair. They start on a
// page boundary: the system copies file data into a buffer that shares the
// page cache's alignment several times faster than into one that does not.
struct alignas(4096) BlockBuffers {
  unsigned char first[CompareBlockSize];
  unsigned char second[CompareBlockSize];
};
BlockBuffers buffers;

// The files of a pair and the text of its lines, kept from pair to pair so
// that a run over many small files does not allocate for each of them.
TFile file1{std::string()};
TFile file2{std::string()};
std::string text;

// Closes the pair's files however the compare ends.
struct TCloseBoth {
  ~TCloseBoth() {
    file1.Close();
    file2.Close();
  }
};

void AppendQuoted(const std::string& name) {
  text += '"';
  AppendShortened(text, name, 30);
  text += '"';
}

}  // namespace

bool ComparePair(const std::string& first, const std::string& second, float& pairRate,
                 int64_t& pairSize, TReadAhead* readAhead) {
  text.assign("Comparing ");
  AppendQuoted(first);
  text += " and ";
  AppendQuoted(second);
  text += '\n';
  Out(text);
  pairRate = 0;
  TCloseBoth closeBoth;
  file1.FileName = first;
  file2.FileName = second;
  if (!file1.Open(kShareAllRead)) {
    Out("File 1 open error " + Quoted(first) + "\n");
    return false;
  }
  if (!file2.Open(kShareAllRead)) {
    Out("\nFile 2 open error " + Quoted(second) + "\n");
    return false;
  }
  const int64_t size1 = file1.Size();
  const int64_t size2 = file2.Size();
  if (size1 != size2) {
    std::string text1 = SizeText(size1), text2 = SizeText(size2);
    // Sizes that round to the same text are told apart in bytes.
    if (text1 == text2) {
      text1 = FormatNumber(static_cast<double>(size1), 0, true) + " B";
      text2 = FormatNumber(static_cast<double>(size2), 0, true) + " B";
    }
    Out("File size mismatch: " + text1 + " <> " + text2 + "\n");
    return false;
  }
  const int64_t size = size1;
  pairSize = size;
  int64_t pos = 0;
  bool ok = true;
  // Both timers count from now; the progress timer, of period 0, has
  // expired at once.
  TBdTimer rateTimer;
  TBdTimer progressTimer = rateTimer;
  if (size <= 0) return ok;

  if (readAhead != nullptr) readAhead->After(size);
  unsigned char* b1 = buffers.first;
  unsigned char* b2 = buffers.second;
  while (pos < size) {
    if (pos == 0 || progressTimer.Expired(true)) {
      pairRate = Rate(rateTimer, pos);
      const plat::NumberMarks& marks = plat::Sys().LocaleMarks();
      text.assign("File Size: ");
      text += SizeText(size, marks);
      text += ", ";
      AppendNumber(text, static_cast<double>(pos) / static_cast<double>(size) * 100, 0, true,
                   marks);
      text += " % complete (";
      AppendNumber(text, pairRate, 1, true, marks);
      text += " KB/sec)\r";
      Out(text);
      FlushStatus();
      // Only a block after this one asks the timer again.
      if (size - pos > CompareBlockSize) progressTimer.Start(250);
    }
    plat::Sys().ProcessMessages();
    const int32_t chunk =
        pos + CompareBlockSize > size ? static_cast<int32_t>(size - pos) : CompareBlockSize;
    const int32_t words = (chunk + 3) / 4;
    plat::Sys().ProcessMessages();
    if (!file1.Read(b1, static_cast<uint32_t>(chunk))) {
      Out("Error reading " + Quoted(first) + "\n");
      ok = false;
      break;
    }
    plat::Sys().ProcessMessages();
    if (!file2.Read(b2, static_cast<uint32_t>(chunk))) {
      Out("Error reading " + Quoted(second) + "\n");
      ok = false;
      break;
    }
    plat::Sys().ProcessMessages();
    // A short last block compares its partial word against zero padding in
    // both buffers.
    std::memset(b1 + chunk, 0, static_cast<size_t>(words) * 4 - chunk);
    std::memset(b2 + chunk, 0, static_cast<size_t>(words) * 4 - chunk);
    if (int32_t i = FirstDifference(b1, b2, words)) {
      Out("\nData mismatch error at long index: " +
          FormatNumber(static_cast<double>(pos / 4 + (i - 1)), 0, true) + "\n");
      if (i > 1) Out(WordPair(b1, b2, i - 2));
      Out(WordPair(b1, b2, i - 1));
      if (i < words) Out(WordPair(b1, b2, i));
      plat::Sys().MessageBeep(0x30);
      return false;
    }
    pos += chunk;
  }
  pairRate = Rate(rateTimer, pos);
  const plat::NumberMarks& marks = plat::Sys().LocaleMarks();
  text.clear();
  AppendNumber(text, static_cast<double>(pos) / static_cast<double>(size) * 100, 0, false, marks);
  text += " % (";
  AppendNumber(text, pairRate, 1, false, marks);
  text += " KB/sec)\r";
  Out(text);
  FlushStatus();
  return ok;
}

std::string OemArgument(const std::string& text) { return plat::Sys().OemToAnsiText(text); }
