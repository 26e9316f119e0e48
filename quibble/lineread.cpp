// Line input through a block buffer of our own per file.
#include "lineread.h"

#include <cstring>

#include "swenvs.h"
#include "unified.h"

namespace {

// Refills the window's empty read block; false at the end of the file. A read
// error ends the program. A regular file ends at the first read that comes
// back short: asking again would cost a system call that reads nothing. Other
// files (standard input, a pipe, a terminal) give what they have at the
// moment, so the block is filled until it is full or the file ends, and
// nothing is asked of them once they ended.
bool fill(LookAhead* buffer) {
  ReadBlock* in = &buffer->input;
  if (in->eof) return false;
  size_t got = 0;
  while (got < ReadBlock::size) {
    ptrdiff_t n = hvr_sys->readFile(buffer->file, in->data + got, ReadBlock::size - got);
    if (n < 0) hvr_failure(KIND_FAILURE, EXIT_IOFAILURE, "read error in %s", buffer->name);
    got += static_cast<size_t>(n);
    if (n == 0 || (in->whole && got < ReadBlock::size)) {
      in->eof = true;
      break;
    }
  }
  if (got == 0) return false;
  in->base += static_cast<int64_t>(in->end);
  in->pos = 0;
  in->end = got;
  return true;
}

// Reads one chunk of up to the width in bytes; returns the number read.
size_t readChunk(LookAhead* buffer, unsigned char* dest) {
  ReadBlock* in = &buffer->input;
  size_t want = static_cast<size_t>(buffer->settings->width);
  size_t got = 0;
  while (got < want && (in->pos < in->end || fill(buffer))) {
    size_t n = in->end - in->pos;
    if (n > want - got) n = want - got;
    memcpy(dest + got, in->data + in->pos, n);
    in->pos += n;
    got += n;
  }
  return got;
}

// Reads one text line into the record: stores its first bytes up to the
// width (and, where the layout keeps it, the line's place in the file), and
// returns the length of the whole line without its line feed, or -1 at the
// end of the file.
int64_t readText(LookAhead* buffer, LineRecord* r) {
  ReadBlock* in = &buffer->input;
  unsigned char* dest = r->text;
  size_t width = static_cast<size_t>(buffer->settings->width);
  size_t stored = 0;
  int64_t total = 0;
  if (in->pos == in->end && !fill(buffer)) return -1;
  LinePlace place = {in->base + static_cast<int64_t>(in->pos), 0, false};
  for (;;) {
    const unsigned char* p = in->data + in->pos;
    size_t avail = in->end - in->pos;
    const void* lf = memchr(p, '\n', avail);
    size_t n =
        lf != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(lf) - p) : avail;
    if (stored < width) {
      size_t take = n < width - stored ? n : width - stored;
      memcpy(dest + stored, p, take);
      stored += take;
    }
    total += static_cast<int64_t>(n);
    in->pos += n;
    if (lf != nullptr) {
      ++in->pos;
      break;
    }
    if (!fill(buffer)) {
      place.noNewline = true;
      break;
    }
  }
  if (buffer->layout->placeArea != 0) {
    place.length = total;
    setPlace(*buffer->layout, r, place);
  }
  return total;
}

// Builds the key from the text: runs of white space become one blank under /B,
// capitals become small letters under /I. dest may be the text itself.
int buildKey(const EngineSettings& settings, const unsigned char* text, int textLen,
             unsigned char* dest) {
  int k = 0;
  bool blank = false;  // the last byte written is a blank standing for white space
  for (int i = 0; i < textLen; ++i) {
    unsigned char c = text[i];
    if (settings.collapseBlanks && isWhiteByte(c)) {
      if (!blank) dest[k++] = ' ';
      blank = true;
    } else {
      dest[k++] = settings.ignoreCase ? foldByte(c) : c;
      blank = false;
    }
  }
  return k;
}

// The length of the common prefix of two byte ranges of n bytes.
size_t equalPrefix(const unsigned char* a, const unsigned char* b, size_t n) {
  constexpr size_t step = 512;
  size_t i = 0;
  while (n - i >= step && memcmp(a + i, b + i, step) == 0) i += step;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Bytes at the start of an equal range that make whole lines no longer than
// the width; counts the lines. One line at a time: the form for widths that
// wholeLines cannot check by chunks, and for the rest of a range after them.
size_t wholeLinesByLine(const unsigned char* p, size_t n, size_t width, uint32_t* lines) {
  size_t done = 0;
  while (done < n) {
    const void* lf = memchr(p + done, '\n', n - done);
    if (lf == nullptr) break;
    size_t len = static_cast<size_t>(static_cast<const unsigned char*>(lf) - (p + done));
    if (len > width) break;
    done += len + 1;
    ++*lines;
  }
  return done;
}

// Sixteen bytes handled as one value; the compiler uses the processor's
// vector registers where it has them.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef signed char Mask16 __attribute__((vector_size(16)));  // a comparison: 0 or -1 a byte
constexpr size_t chunkSize = 64;  // bytes looked at together: four Bytes16

// The first byte of the line that holds byte at (from 0 when no line feed
// comes before it).
size_t lineStartBefore(const unsigned char* p, size_t at) {
  while (at > 0 && p[at - 1] != '\n') --at;
  return at;
}

// What wholeLinesByLine gives, a chunk of 64 bytes at a time: the line feeds
// of a chunk are counted together, and lines are looked at one by one only
// around a chunk that holds no line feed. A line longer than the width, at
// least two chunks less a byte here, covers such a chunk.
size_t wholeLines(const unsigned char* p, size_t n, size_t width, uint32_t* lines) {
  if (width < 2 * chunkSize - 1) return wholeLinesByLine(p, n, width, lines);
  const Bytes16 feed = {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
                        '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'};
  constexpr size_t noGap = SIZE_MAX;
  size_t gapStart = noGap;  // in a run of chunks without a line feed: the start of its line
  size_t count = 0;
  Bytes16 tally = {};  // line feeds per byte lane, taken into count before a lane can wrap
  int tallied = 0;
  bool tooLong = false;
  size_t at = 0;
  for (; n - at >= chunkSize; at += chunkSize) {
    Bytes16 v[4];
    memcpy(v, p + at, sizeof v);
    Mask16 e0 = v[0] == feed, e1 = v[1] == feed, e2 = v[2] == feed, e3 = v[3] == feed;
    Mask16 any = e0 | e1 | e2 | e3;
    uint64_t halves[2];
    memcpy(halves, &any, sizeof halves);
    if ((halves[0] | halves[1]) == 0) {
      if (gapStart == noGap) gapStart = lineStartBefore(p, at);
      tooLong = at + chunkSize - gapStart > width;
      if (tooLong) break;
      continue;
    }
    if (gapStart != noGap) {
      size_t first = 0;
      while (p[at + first] != '\n') ++first;
      tooLong = at + first - gapStart > width;
      if (tooLong) break;
      gapStart = noGap;
    }
    tally -= reinterpret_cast<Bytes16>(e0 + e1 + e2 + e3);  // a line feed compares as -1
    if (++tallied == 255 / 4) {
      for (int i = 0; i < 16; ++i) count += tally[i];
      tally = Bytes16{};
      tallied = 0;
    }
  }
  for (int i = 0; i < 16; ++i) count += tally[i];
  *lines += static_cast<uint32_t>(count);
  // A line longer than the width ends the lines taken at its start; else the
  // rest of the range, from the last line end on, goes line by line.
  if (tooLong) return gapStart;
  size_t done = lineStartBefore(p, at);
  return done + wholeLinesByLine(p + done, n - done, width, lines);
}

}  // namespace

void skipEqualLines(LookAhead* windowA, LookAhead* windowB, UnifiedReport* report) {
  ReadBlock* a = &windowA->input;
  ReadBlock* b = &windowB->input;
  const EngineSettings& settings = *windowA->settings;
  size_t width = static_cast<size_t>(settings.width);
  for (;;) {
    if (a->pos == a->end && !fill(windowA)) return;
    if (b->pos == b->end && !fill(windowB)) return;
    size_t na = a->end - a->pos;
    size_t nb = b->end - b->pos;
    size_t n = na < nb ? na : nb;
    size_t eq = equalPrefix(a->data + a->pos, b->data + b->pos, n);
    uint32_t lines = 0;
    size_t done;
    if (settings.binary) {
      lines = static_cast<uint32_t>(eq / width);
      done = static_cast<size_t>(lines) * width;
    } else {
      done = wholeLines(a->data + a->pos, eq, width, &lines);
    }
    if (lines == 0) return;
    if (report != nullptr) report->equalRun(a->data + a->pos, done, a->base + a->pos, lines);
    a->pos += done;
    b->pos += done;
    windowA->linesRead += lines;
    windowB->linesRead += lines;
  }
}

void resetReader(LookAhead* buffer) {
  ReadBlock* in = &buffer->input;
  in->pos = 0;
  in->end = 0;
  in->base = 0;
  in->eof = buffer->file == noFile;
}

LineRead readLine(LookAhead* buffer) {
  LineRead result = {false, 0};
  if (buffer->atEof) return result;
  LineRecord* r = buffer->slots[buffer->used];
  const EngineSettings& settings = *buffer->settings;
  if (settings.binary) {
    size_t n = readChunk(buffer, r->text);
    if (n == 0) {
      buffer->atEof = 1;
      return result;
    }
    ++buffer->linesRead;
    r->textLen = static_cast<int>(n);
  } else {
    for (;;) {
      int64_t total = readText(buffer, r);
      if (total < 0) {
        buffer->atEof = 1;
        return result;
      }
      ++buffer->linesRead;
      int64_t len = total;
      if (total > settings.width) {
        int64_t cut = total - settings.width;
        len = settings.width;
        hvr_warning(0, "%s line %lu: last %lld char%s chopped", buffer->name,
                    static_cast<unsigned long>(buffer->linesRead), static_cast<long long>(cut),
                    cut == 1 ? "" : "s");
        if (cut > result.longestCut) result.longestCut = cut;
      }
      while (len > 0 && isWhiteByte(r->text[len - 1])) --len;
      r->text[len] = '\0';
      r->textLen = static_cast<int>(len);
      if (!settings.ignoreEmpty || len != 0) break;
    }
  }
  if (settings.collapseBlanks || settings.ignoreCase) {
    r->keyLen = buildKey(settings, r->text, r->textLen, r->key);
    if (!settings.binary) r->key[r->keyLen] = '\0';
    // Built over the text (/M): the report shows the massaged line.
    if (r->key == r->text) r->textLen = r->keyLen;
  } else {
    r->keyLen = r->textLen;
  }
  r->lineNum = buffer->linesRead;
  ++buffer->used;
  result.got = true;
  return result;
}
