#include "pairverify.h"

#include <cstdio>
#include <cstring>

#include "bdtimer.h"
#include "fileclas.h"
#include "jobs.h"
#include "numfmt.h"
#include "platform.h"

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

// The warning beep of a data mismatch, in its place among the writes.
void MismatchBeep(unsigned type) { plat::Sys().MessageBeep(type); }

}  // namespace

TPairVerifier::TPairVerifier() : Blocks(std::make_unique<TBlocks>()) {}

void TPairVerifier::AppendQuoted(const std::string& name) {
  Text += '"';
  AppendShortened(Text, name, 30);
  Text += '"';
}

TPairResult TPairVerifier::ComparePair(const std::string& first, const std::string& second) {
  const TPairResult result = Compare(first, second);
  File1.Close();
  File2.Close();
  return result;
}

TPairResult TPairVerifier::Compare(const std::string& first, const std::string& second) {
  Text.assign("Comparing ");
  AppendQuoted(first);
  Text += " and ";
  AppendQuoted(second);
  Text += '\n';
  Out(Text);
  TPairResult result;
  File1.FileName = first;
  File2.FileName = second;
  if (!File1.Open(kShareAllRead)) {
    Out("File 1 open error " + Quoted(first) + "\n");
    result.Verdict = TVerdict::FirstUnopened;
    return result;
  }
  if (!File2.Open(kShareAllRead)) {
    Out("\nFile 2 open error " + Quoted(second) + "\n");
    result.Verdict = TVerdict::SecondUnopened;
    return result;
  }
  const int64_t size1 = File1.Size();
  const int64_t size2 = File2.Size();
  // A file whose size the system cannot tell is one that cannot be read:
  // two such files are never taken for the same.
  if (size1 < 0 || size2 < 0) {
    Out("Error reading " + Quoted(size1 < 0 ? first : second) + "\n");
    result.Verdict = TVerdict::ReadFailed;
    return result;
  }
  if (size1 != size2) {
    std::string text1 = SizeText(size1), text2 = SizeText(size2);
    // Sizes that round to the same text are told apart in bytes.
    if (text1 == text2) {
      text1 = FormatNumber(static_cast<double>(size1), 0, true) + " B";
      text2 = FormatNumber(static_cast<double>(size2), 0, true) + " B";
    }
    Out("File size mismatch: " + text1 + " <> " + text2 + "\n");
    result.Verdict = TVerdict::SizesDiffer;
    return result;
  }
  const int64_t size = size1;
  result.Size = size;
  int64_t pos = 0;
  // Both timers count from now; the progress timer, of period 0, has
  // expired at once.
  TBdTimer rateTimer;
  TBdTimer progressTimer = rateTimer;
  if (size <= 0) return result;

  unsigned char* b1 = Blocks->First;
  unsigned char* b2 = Blocks->Second;
  while (pos < size) {
    // A pair before this one ended the run: nothing of this pair will be
    // written, and its reads would only hold up the end.
    if (jobCancelled()) {
      result.Verdict = TVerdict::Cancelled;
      return result;
    }
    if (pos == 0 || progressTimer.Expired(true)) {
      result.Rate = Rate(rateTimer, pos);
      const plat::NumberMarks& marks = plat::Sys().LocaleMarks();
      Text.assign("File Size: ");
      Text += SizeText(size, marks);
      Text += ", ";
      AppendNumber(Text, static_cast<double>(pos) / static_cast<double>(size) * 100, 0, true,
                   marks);
      Text += " % complete (";
      AppendNumber(Text, result.Rate, 1, true, marks);
      Text += " KB/sec)\r";
      Out(Text);
      FlushStatus();
      // Only a block after this one asks the timer again.
      if (size - pos > CompareBlockSize) progressTimer.Start(250);
    }
    plat::Sys().ProcessMessages();
    const int32_t chunk =
        pos + CompareBlockSize > size ? static_cast<int32_t>(size - pos) : CompareBlockSize;
    const int32_t words = (chunk + 3) / 4;
    plat::Sys().ProcessMessages();
    if (!File1.Read(b1, static_cast<uint32_t>(chunk))) {
      Out("Error reading " + Quoted(first) + "\n");
      result.Verdict = TVerdict::ReadFailed;
      break;
    }
    plat::Sys().ProcessMessages();
    if (!File2.Read(b2, static_cast<uint32_t>(chunk))) {
      Out("Error reading " + Quoted(second) + "\n");
      result.Verdict = TVerdict::ReadFailed;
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
      jobSignal(MismatchBeep, 0x30);
      result.Verdict = TVerdict::DataDiffer;
      return result;
    }
    pos += chunk;
  }
  result.Rate = Rate(rateTimer, pos);
  const plat::NumberMarks& marks = plat::Sys().LocaleMarks();
  Text.clear();
  AppendNumber(Text, static_cast<double>(pos) / static_cast<double>(size) * 100, 0, false, marks);
  Text += " % (";
  AppendNumber(Text, result.Rate, 1, false, marks);
  Text += " KB/sec)\r";
  Out(Text);
  FlushStatus();
  return result;
}

std::string OemArgument(const std::string& text) { return plat::Sys().OemToAnsiText(text); }
