// The difference report, in the traditional style or the UNIX style, on
// standard output.
#include "report.h"

#include <cstdio>

#include "jobs.h"
#include "unified.h"

namespace {

unsigned long numAt(const LookAhead* buffer, int slot) {
  return static_cast<unsigned long>(buffer->slots[slot]->lineNum);
}

// The number of the line behind which the other file's lines go: the line
// before the window's first, or the last line read when the window is empty.
unsigned long before(const LookAhead* buffer) {
  return buffer->used > 0 ? numAt(buffer, 0) - 1 : static_cast<unsigned long>(buffer->linesRead);
}

// Writes the number of the first line of a part, and ",last" when it has more than one.
void range(const LookAhead* buffer, int n) {
  const EngineSettings& s = *buffer->settings;
  jobPrintf(stdout, s.lineNumFmt(), numAt(buffer, 0));
  if (n > 1) jobPrintf(stdout, s.lineNumFmtC, ',', numAt(buffer, n - 1));
}

// The UNIX-style header: "NaM", "NdM" or "NcM" with ranges.
void unixHeader(const Engine& e, int nA, int nB) {
  const EngineSettings& s = e.settings;
  if (s.color) jobPuts(colorCyan, stdout);
  if (nA == 0) {
    jobPrintf(stdout, s.lineNumFmt(), before(&e.a));
    jobPrintf(stdout, s.lineNumFmtC, 'a', numAt(&e.b, 0));
    if (nB > 1) jobPrintf(stdout, s.lineNumFmtC, ',', numAt(&e.b, nB - 1));
  } else if (nB == 0) {
    range(&e.a, nA);
    jobPrintf(stdout, s.lineNumFmtC, 'd', before(&e.b));
  } else {
    range(&e.a, nA);
    jobPrintf(stdout, s.lineNumFmtC, 'c', numAt(&e.b, 0));
    if (nB > 1) jobPrintf(stdout, s.lineNumFmtC, ',', numAt(&e.b, nB - 1));
  }
  jobPuts(s.color ? colorEndLine : "\n", stdout);
}

}  // namespace

void showChunk(const unsigned char* data, int len, const char* end) {
  static const char hex[] = "0123456789ABCDEF";
  char out[4096];
  size_t k = 0;
  for (int i = 0; i < len; ++i) {
    // Room for one escape.
    if (k > sizeof out - 4) {
      jobWrite(out, 1, k, stdout);
      k = 0;
    }
    unsigned char c = data[i];
    if (c >= 0x20 && c <= 0x7E) {
      out[k++] = static_cast<char>(c);
    } else {
      out[k++] = '<';
      out[k++] = hex[c >> 4];
      out[k++] = hex[c & 15];
      out[k++] = '>';
    }
  }
  jobWrite(out, 1, k, stdout);
  jobPuts(end, stdout);
}

void showLine(const EngineSettings& s, const LineRecord* record, char id) {
  if (s.color) jobPuts(id == '1' ? colorRed : colorGreen, stdout);
  if (s.unixStyle)
    jobPuts(id == '1' ? "< " : "> ", stdout);
  else
    jobPrintf(stdout, s.lineNumFmtC, id, static_cast<unsigned long>(record->lineNum), s.lineNumSep);
  const char* end = s.color ? colorEndLine : "\n";
  if (s.binary) {
    showChunk(record->text, record->textLen, end);
  } else {
    jobWrite(record->text, 1, static_cast<size_t>(record->textLen), stdout);
    jobPuts(end, stdout);
  }
}

void showBlock(const LookAhead* buffer, int count) {
  for (int i = 0; i < count; ++i) showLine(*buffer->settings, buffer->slots[i], buffer->id);
}

ReportedBlock makeReport(Engine& e) {
  dumpBuffers("about to make report", e);
  int nA = eod(&e.a, e.sync.atA, e.sync.matches);
  int nB = eod(&e.b, e.sync.atB, e.sync.matches);
  ReportedBlock shown = {false, 0, 0};
  if (nA == 0 && nB == 0) return shown;
  shown.made = true;
  int settledA = settledLines(&e.a, e.sync.atA);
  int settledB = settledLines(&e.b, e.sync.atB);
  const EngineSettings& s = e.settings;
  if (s.quiet >= 3) {
    purgeLines(&e.a, settledA);
    purgeLines(&e.b, settledB);
    clearSync(&e.sync);
    return shown;
  }
  if (e.unified != nullptr) {
    // The block, then the confirmed run that ends it: equal lines.
    e.unified->block(nA, nB);
    if (e.sync.matches >= s.resync)
      for (int i = nA; i < settledA; ++i) e.unified->equalLine(e.a.slots[i]);
    purgeLines(&e.a, settledA);
    purgeLines(&e.b, settledB);
    clearSync(&e.sync);
    shown.linesA = static_cast<uint32_t>(nA);
    shown.linesB = static_cast<uint32_t>(nB);
    return shown;
  }
  if (s.unixStyle)
    unixHeader(e, nA, nB);
  else if (s.quiet < 2)
    jobPutc('\n', stdout);
  showBlock(&e.a, nA);
  purgeLines(&e.a, settledA);
  if (s.unixStyle && nA > 0 && nB > 0) jobPuts("---\n", stdout);
  showBlock(&e.b, nB);
  purgeLines(&e.b, settledB);
  clearSync(&e.sync);
  shown.linesA = static_cast<uint32_t>(nA);
  shown.linesB = static_cast<uint32_t>(nB);
  dumpBuffers("finished post-report purge", e);
  return shown;
}
