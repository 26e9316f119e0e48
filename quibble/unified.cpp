// The unified report: file headers, hunk headers and the lines of each hunk.
#include "unified.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "jobs.h"
#include "report.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

constexpr size_t readBackSize = 64 * 1024;

// A range of a hunk header: "start,count", "start" alone for one line, and
// "line before,0" for none.
void writeRange(char sign, uint64_t start, uint64_t count) {
  if (count == 1)
    jobPrintf(stdout, "%c%llu", sign, static_cast<unsigned long long>(start));
  else
    jobPrintf(stdout, "%c%llu,%llu", sign,
              static_cast<unsigned long long>(count == 0 ? start - 1 : start),
              static_cast<unsigned long long>(count));
}

// The time that a file header shows: the file's last change, or the time of
// the run for standard input.
void stampOf(const char* name, char* buf, size_t size) {
  // Only a single compare reads standard input; per thread all the same, as
  // the pairs of a walk are compared on several threads.
  thread_local int64_t runSeconds = -1;
  thread_local int32_t runNanos = 0;
  int64_t seconds = 0;
  int32_t nanos = 0;
  if (hvr_sys->isStdin(name)) {
    if (runSeconds < 0) hvr_sys->now(&runSeconds, &runNanos);
    seconds = runSeconds;
    nanos = runNanos;
  } else if (!hvr_sys->mtimeNs(name, &seconds, &nanos)) {
    seconds = 0;
    nanos = 0;
  }
  hvr_sys->formatStamp(seconds, nanos, buf, size);
}

}  // namespace

UnifiedReport::UnifiedReport(Engine& engine)
    : e_(engine),
      context_(engine.settings.unified),
      bound_(4 * static_cast<size_t>(engine.settings.lookahead) +
             2 * static_cast<size_t>(engine.settings.unified)) {
  readBack_ = static_cast<unsigned char*>(malloc(readBackSize));
  if (readBack_ == nullptr) hvr_nomem("unified", __LINE__, "can't allocate the unified report");
  ring_.resize(static_cast<size_t>(context_));
  for (LineRecord*& r : ring_) r = newLineRecord(e_.layout, 0);
  lead_.reserve(static_cast<size_t>(context_));
}

UnifiedReport::UnifiedReport(Engine& engine, std::nothrow_t)
    : e_(engine),
      context_(engine.settings.unified),
      bound_(4 * static_cast<size_t>(engine.settings.lookahead) +
             2 * static_cast<size_t>(engine.settings.unified)),
      readBack_(nullptr) {
  try {
    ring_.assign(static_cast<size_t>(context_), nullptr);
    lead_.reserve(static_cast<size_t>(context_));
  } catch (const std::bad_alloc&) {
    ring_.clear();
    return;
  }
  for (LineRecord*& r : ring_)
    if ((r = tryNewLineRecord(e_.layout)) == nullptr) return;
  if (!reserveAll()) return;
  readBack_ = static_cast<unsigned char*>(malloc(readBackSize));
}

bool UnifiedReport::reserveAll() {
  // A hunk holds at most its bound before the block that would pass it,
  // and then the trailing context of that block.
  const size_t most = bound_ + static_cast<size_t>(context_);
  try {
    pool_.reserve(most);
    hunk_.reserve(most);
  } catch (const std::bad_alloc&) {
    return false;
  }
  while (pool_.size() < most) {
    LineRecord* r = tryNewLineRecord(e_.layout);
    if (r == nullptr) return false;
    pool_.push_back(r);
  }
  return true;
}

UnifiedReport::~UnifiedReport() {
  for (LineRecord* r : pool_) freeLineRecord(r);
  for (LineRecord* r : ring_) freeLineRecord(r);  // free(nullptr) for one never made
  free(readBack_);
}

LineRecord* UnifiedReport::poolRecord(size_t index) {
  while (pool_.size() <= index) pool_.push_back(newLineRecord(e_.layout, 0));
  return pool_[index];
}

void UnifiedReport::beginPair() {
  open_ = false;
  headersDone_ = false;
  gap_ = 0;
  head_ = 0;
  seenA_ = 0;
  seenB_ = 0;
  ringStart_ = 0;
  ringCount_ = 0;
  hunk_.clear();
}

const LineRecord* UnifiedReport::ringAt(int index) const {
  return ring_[static_cast<size_t>((ringStart_ + index) % context_)];
}

void UnifiedReport::append(char kind, const LineRecord* line) {
  LineRecord* copy = poolRecord(hunk_.size());
  if (copy != line) copyLineRecord(&e_.a, copy, line);
  hunk_.push_back({kind, copy});
}

LineRecord* UnifiedReport::ringSlot() {
  int slot = (ringStart_ + ringCount_) % context_;
  if (ringCount_ == context_) {
    ringStart_ = (ringStart_ + 1) % context_;
  } else {
    ++ringCount_;
  }
  return ring_[static_cast<size_t>(slot)];
}

void UnifiedReport::equalLine(const LineRecord* line) {
  ++seenA_;
  ++seenB_;
  ++gap_;
  if (open_ && head_ < context_) {
    append(' ', line);
    ++head_;
    ++countA_;
    ++countB_;
    return;
  }
  if (context_ == 0) return;
  copyLineRecord(&e_.a, ringSlot(), line);
}

// A record that stands for a line by its place alone: the report writes
// the lines of regular files from the files.
void UnifiedReport::placeOnly(LineRecord* r, int64_t offset, size_t length) const {
  r->textLen = 0;
  r->keyLen = 0;
  r->lineNum = 0;
  r->text[0] = '\0';
  r->key[0] = '\0';
  setPlace(e_.layout, r, {offset, static_cast<int64_t>(length), false});
}

void UnifiedReport::equalRun(const unsigned char* text, size_t n, int64_t offset, uint32_t lines) {
  // The first lines end the open hunk's context...
  size_t at = 0;
  while (lines > 0 && open_ && head_ < context_) {
    const unsigned char* lf = static_cast<const unsigned char*>(memchr(text + at, '\n', n - at));
    const size_t end = static_cast<size_t>(lf - text);
    LineRecord* r = poolRecord(hunk_.size());
    placeOnly(r, offset + static_cast<int64_t>(at), end - at);
    hunk_.push_back({' ', r});
    ++head_;
    ++countA_;
    ++countB_;
    ++seenA_;
    ++seenB_;
    ++gap_;
    --lines;
    at = end + 1;
  }
  seenA_ += lines;
  seenB_ += lines;
  gap_ += lines;
  if (context_ == 0 || lines == 0) return;
  // ...and the last ones may be the context before the next block.
  const uint32_t keep = lines < static_cast<uint32_t>(context_) ? lines : context_;
  size_t starts[1000];  // the start of each kept line, last first (the context is at most 1000)
  size_t end = n;       // one past the line feed of the line in hand
  for (uint32_t k = 0; k < keep; ++k) {
    size_t start = end - 1;  // the line feed
    while (start > at && text[start - 1] != '\n') --start;
    starts[k] = start;
    end = start;
  }
  for (uint32_t k = keep; k-- > 0;) {
    const size_t start = starts[k];
    const size_t next = k == 0 ? n : starts[k - 1];
    placeOnly(ringSlot(), offset + static_cast<int64_t>(start), next - start - 1);
  }
}

// Begins a hunk with the leading context lines, the last equal lines before
// its first change.
void UnifiedReport::startHunk(const std::vector<const LineRecord*>& leading) {
  hunk_.clear();
  const uint64_t n = leading.size();
  startA_ = seenA_ - n + 1;
  startB_ = seenB_ - n + 1;
  countA_ = n;
  countB_ = n;
  leading_ = n;
  // A leading line may be a record of the pool itself (the end of the
  // previous hunk): the copies go front to back, never onto a line still to
  // be copied.
  for (const LineRecord* line : leading) append(' ', line);
  open_ = true;
}

void UnifiedReport::block(int nA, int nB) {
  const uint64_t twice = 2 * static_cast<uint64_t>(context_);
  const size_t ringLines = static_cast<size_t>(ringCount_);
  lead_.clear();
  if (open_ && gap_ <= twice &&
      hunk_.size() + ringLines + static_cast<size_t>(nA) + static_cast<size_t>(nB) <= bound_) {
    // Close enough: the whole gap joins the hunk as context.
    for (int i = 0; i < ringCount_; ++i) append(' ', ringAt(i));
    countA_ += ringLines;
    countB_ += ringLines;
  } else {
    // A new hunk. When the gap is short enough to have joined, it is shared
    // out between the two hunks, so that no line shows in both.
    uint64_t keep = static_cast<uint64_t>(head_);
    uint64_t lead = gap_ < static_cast<uint64_t>(context_) ? gap_ : context_;
    if (open_ && gap_ <= twice) {
      keep = (gap_ + 1) / 2 < static_cast<uint64_t>(context_) ? (gap_ + 1) / 2 : context_;
      lead = gap_ / 2 < static_cast<uint64_t>(context_) ? gap_ / 2 : context_;
    }
    // The last lead lines of the gap: the end of the hunk's trailing lines,
    // then the ring.
    const size_t fromRing = lead < ringLines ? static_cast<size_t>(lead) : ringLines;
    const size_t fromHunk = static_cast<size_t>(lead) - fromRing;
    for (size_t i = hunk_.size() - fromHunk; i < hunk_.size(); ++i) lead_.push_back(hunk_[i].line);
    for (size_t i = ringLines - fromRing; i < ringLines; ++i)
      lead_.push_back(ringAt(static_cast<int>(i)));
    if (open_) {
      const uint64_t drop = static_cast<uint64_t>(head_) - keep;
      countA_ -= drop;
      countB_ -= drop;
      writeHunk(hunk_.size() - static_cast<size_t>(drop), keep, false);
    }
    startHunk(lead_);
  }
  for (int i = 0; i < nA; ++i) append('-', e_.a.slots[i]);
  for (int i = 0; i < nB; ++i) append('+', e_.b.slots[i]);
  countA_ += static_cast<uint64_t>(nA);
  countB_ += static_cast<uint64_t>(nB);
  seenA_ += static_cast<uint64_t>(nA);
  seenB_ += static_cast<uint64_t>(nB);
  gap_ = 0;
  head_ = 0;
  ringStart_ = 0;
  ringCount_ = 0;
}

void UnifiedReport::endPair() {
  if (open_) writeHunk(hunk_.size(), static_cast<uint64_t>(head_), e_.a.atEof && e_.b.atEof);
  open_ = false;
  hunk_.clear();
}

void UnifiedReport::writeHeaders() {
  const bool color = e_.settings.color;
  char stamp[64];
  stampOf(e_.a.name, stamp, sizeof stamp);
  jobPrintf(stdout, "%s--- %s\t%s%s\n", color ? colorBold : "", e_.a.name, stamp,
            color ? colorEnd : "");
  stampOf(e_.b.name, stamp, sizeof stamp);
  jobPrintf(stdout, "%s+++ %s\t%s%s\n", color ? colorBold : "", e_.b.name, stamp,
            color ? colorEnd : "");
  headersDone_ = true;
  if (warnedAsCompared_ || e_.settings.binary) return;
  jobFlush(stdout);  // what went before the warning stays before it when the streams are joined
  for (const LookAhead* w : {&e_.a, &e_.b}) {
    if (!w->input.whole) {
      hvr_warning(1, "unified report of %s shows its lines as compared", w->name);
      warnedAsCompared_ = true;
      return;
    }
  }
}

void UnifiedReport::writeHunk(size_t entries, uint64_t trailing, bool endsTheFiles) {
  // A hunk with less context on one side than on the other is one that the
  // patch program applies only at the start (or the end) of a file: where
  // the start or the end of the files is not what made one side short, the
  // longer side is cut to the shorter.
  size_t from = 0;
  uint64_t cut = 0;
  if (trailing < leading_ && !endsTheFiles) {
    from = static_cast<size_t>(leading_ - trailing);
    startA_ += from;
    startB_ += from;
    cut = from;
  } else if (leading_ < trailing && !(startA_ == 1 && startB_ == 1)) {
    cut = trailing - leading_;
    entries -= static_cast<size_t>(cut);
  }
  countA_ -= cut;
  countB_ -= cut;
  if (!headersDone_) writeHeaders();
  const bool color = e_.settings.color;
  if (color) jobPuts(colorCyan, stdout);
  jobPuts("@@ ", stdout);
  writeRange('-', startA_, countA_);
  jobPutc(' ', stdout);
  writeRange('+', startB_, countB_);
  jobPuts(" @@", stdout);
  if (color) jobPuts(colorEnd, stdout);
  jobPutc('\n', stdout);
  for (size_t i = from; i < entries; ++i) writeLine(hunk_[i]);
  open_ = false;
}

void UnifiedReport::writeLine(const Entry& entry) {
  const LookAhead& window = entry.kind == '+' ? e_.b : e_.a;
  const LineRecord* line = entry.line;
  const bool colored = e_.settings.color && entry.kind != ' ';
  if (colored) jobPuts(entry.kind == '-' ? colorRed : colorGreen, stdout);
  jobPutc(entry.kind, stdout);
  const char* end = colored ? colorEndLine : "\n";
  if (e_.settings.binary) {
    showChunk(line->text, line->textLen, end);
    return;
  }
  if (window.input.whole) {
    writeWhole(window, line, colored);
  } else {
    jobWrite(line->text, 1, static_cast<size_t>(line->textLen), stdout);
    jobPuts(end, stdout);
  }
  if (placeOf(e_.layout, line).noNewline) jobPuts("\\ No newline at end of file\n", stdout);
}

// Writes a line as its file holds it, read back from where it was read,
// and its line end (the colour's end before a CR that ends it).
void UnifiedReport::writeWhole(const LookAhead& window, const LineRecord* line, bool colored) {
  const LinePlace place = placeOf(e_.layout, line);
  int64_t at = place.offset;
  int64_t left = place.length;
  bool endsInCr = false;
  while (left > 0) {
    size_t want =
        left < static_cast<int64_t>(readBackSize) ? static_cast<size_t>(left) : readBackSize;
    ptrdiff_t got = hvr_sys->readAt(window.file, at, readBack_, want);
    if (got <= 0) hvr_failure(KIND_FAILURE, EXIT_IOFAILURE, "read error in %s", window.name);
    size_t n = static_cast<size_t>(got);
    left -= static_cast<int64_t>(n);
    at += static_cast<int64_t>(n);
    endsInCr = left == 0 && readBack_[n - 1] == '\r';
    jobWrite(readBack_, 1, endsInCr && colored ? n - 1 : n, stdout);
  }
  if (colored)
    jobPuts(endsInCr ? "\x1b[m\r\n" : colorEndLine, stdout);
  else
    jobPutc('\n', stdout);
}
