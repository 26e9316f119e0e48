// The comparison of one pair: header, blocks, time line and verdict.
#include "compare.h"

#include <cstdio>

#include "diffsearch.h"
#include "jobs.h"
#include "newer.h"
#include "swenvs.h"
#include "sysdep.h"
#include "unified.h"

namespace {

// The time line's ending, the first form that applies.
void writeTimeLine(FILE* out, const Engine& e, double seconds, int blocks) {
  const EngineSettings& s = e.settings;
  jobPrintf(out, "\n** Time: %0.1lf s", seconds);
  if (e.a.atEof && e.b.atEof)
    jobPrintf(out, "    %s in file 1: %lu   file 2: %lu\n", s.binary ? "Blocks" : "Lines",
              static_cast<unsigned long>(e.a.linesRead), static_cast<unsigned long>(e.b.linesRead));
  else if (s.stopAfter > 0 && blocks >= s.stopAfter)
    jobPrintf(out, "; compare stopped before end of files (%cA option)\n", hvr_sys->optChar());
  else if (e.a.atEof || e.b.atEof)
    jobPrintf(out, "; file %c ended before file %c\n", e.a.atEof ? e.a.id : e.b.id,
              e.a.atEof ? e.b.id : e.a.id);
  else
    jobPrintf(out, "; %d lines (%cL) from both files with no match\n", s.lookahead,
              hvr_sys->optChar());
}

void closeFiles(Engine& e) {
  if (e.a.file != noFile) hvr_sys->closeFile(e.a.file);
  if (e.b.file != noFile) hvr_sys->closeFile(e.b.file);
  e.a.file = noFile;
  e.b.file = noFile;
}

}  // namespace

PairOutcome compareFiles(Engine& e, const char* file1, const char* file2, PairOrigin origin) {
  const EngineSettings& s = e.settings;
  const bool named = origin == PairOrigin::NAMED;
  const PairOutcome missing = {PairOutcome::Kind::MISSING, 0};
  // Standard output carries the report alone at /Q2 and in the unified report.
  FILE* out = s.quiet < 2 && s.unified < 0 ? stdout : stderr;
  hvr_debugln("CF: comparing '%s' and '%s'", file1, file2);
  // The files are opened as given, each into the window that the ordering
  // gives it, so that a file that cannot be opened is reported by the side it
  // belongs to, whichever of (1) and (2) it became.
  const char* given1 = file1;
  const char* given2 = file2;
  if (s.newerSecond) orderNewerSecond(&file1, &file2);
  LookAhead* window1 = file1 == given1 ? &e.a : &e.b;
  LookAhead* window2 = file1 == given1 ? &e.b : &e.a;
  clearSync(&e.sync);

  openBuffer(window1, given1, !named);
  if (window1->file == noFile) {
    if (named) hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' not found for comparison", given1);
    // A file of the first tree that cannot be read is missing, never the same.
    hvr_warning(2, "can't open %s for comparison", given1);
    return missing;
  }
  openBuffer(window2, given2);
  if (window2->file == noFile) {
    hvr_debugln("CF:     bypassed: other file '%s' not found", given2);
    closeFiles(e);
    if (named) hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' not found for comparison", given2);
    if (s.complain & 2)
      complainMissing(s.quiet, s.unified >= 0, given2, "%s not found in second directory");
    return missing;
  }

  // At /Q2 the header and verdict go to standard error: what the report holds
  // so far goes out first, so that the two streams keep their order when joined.
  // (At /Q3 the message layer does it; see the run sequence.)
  if (out == stderr && s.quiet < 3) jobFlush(stdout);
  if (s.quiet < 3) jobPrintf(out, "\n** comparing (1) %s and (2) %s\n", file1, file2);
  uint32_t start = hvr_sys->clockMs();
  if (e.unified != nullptr) e.unified->beginPair();
  PairResult pair = compareLoop(e);
  if (e.unified != nullptr) e.unified->endPair();
  long ticks = static_cast<long>(hvr_sys->clockMs() - start);
  double seconds = static_cast<double>(ticks) / 1000.0;
  hvr_debugln("CP: end compare in %ld clocks, %0.1lf s elapsed", ticks, seconds);
  int blocks = pair.blocks;
  bool truncated = pair.longestCut > 0;
  if (pair.longestCut > e.longestCut) e.longestCut = pair.longestCut;

  if (out == stderr && s.quiet < 3) jobFlush(stdout);
  if (s.quiet == 0) writeTimeLine(out, e, seconds, blocks);
  if (s.quiet >= 3) {
    jobPrintf(stdout, "%s: %s and %s\n", blocks > 0 ? "different" : verdictText(s, truncated),
              file1, file2);
  } else if (blocks > 0) {
    uint32_t lines = pair.shownA + pair.shownB;
    jobPrintf(out, "** The files are significantly different (%lu+%lu line%s in %d block%s)\n",
              static_cast<unsigned long>(pair.shownA), static_cast<unsigned long>(pair.shownB),
              lines == 1 ? "" : "s", blocks, blocks == 1 ? "" : "s");
  } else {
    jobPrintf(out, "** The files are %s.\n", verdictText(s, truncated));
  }
  const bool stopped = s.stopAfter > 0 && blocks >= s.stopAfter;
  if (e.unified != nullptr && !(e.a.atEof && e.b.atEof) && !stopped)
    hvr_warning(1, "incomplete report of %s and %s: no match within %d lines (use --lookahead)",
                file1, file2, s.lookahead);
  closeFiles(e);
  if (blocks == 0) return {PairOutcome::Kind::SAME, 0};
  return {PairOutcome::Kind::DIFFERENT, blocks};
}

const char* verdictText(const EngineSettings& s, bool truncated) {
  // The texts with the option character are made in buffers of the calling
  // thread, as pairs are compared on several threads at once.
  thread_local char withinWidth[64];
  thread_local char optionsAndWidth[64];
  bool massaged = s.collapseBlanks || s.ignoreEmpty || s.ignoreCase;
  if (s.quiet >= 3) {
    if (!truncated) return massaged ? "identical/massaged" : "identical";
    // "trucated" is the word the one-line verdict has always written, and
    // scripts match on it: it keeps that spelling.
    return massaged ? "identical/truncated/massaged" : "identical/trucated";
  }
  if (!truncated) return massaged ? "effectively identical for the options chosen" : "identical";
  if (massaged) {
    snprintf(optionsAndWidth, sizeof optionsAndWidth,
             "effectively identical for the options and %cW width", hvr_sys->optChar());
    return optionsAndWidth;
  }
  snprintf(withinWidth, sizeof withinWidth, "effectively identical within the %cW width",
           hvr_sys->optChar());
  return withinWidth;
}

namespace {

// A notice about a file of a walk: at /Q3 the line "word: name" among the
// verdicts; else a level-2 warning, and a copy for a report that is not a
// console.
void fileNotice(int quiet, bool reportAlone, const char* name, const char* format,
                const char* word) {
  if (quiet >= 3) {
    jobPrintf(stdout, "%s: %s\n", word, name);
    return;
  }
  hvr_warning(2, format, name);
  if (quiet <= 1 && (!hvr_sys->isConsole(stdout) || !hvr_sys->isConsole(stderr))) {
    // The copy for the report; a report that is a diff alone leaves it on
    // standard error.
    FILE* copy = reportAlone ? stderr : stdout;
    if (reportAlone) jobFlush(stdout);
    jobPrintf(copy, "\n%s warning: ", hvr_progname());
    jobPrintf(copy, format, name);
    jobPutc('\n', copy);
  }
}

}  // namespace

void complainMissing(int quiet, bool reportAlone, const char* name, const char* format) {
  fileNotice(quiet, reportAlone, name, format, "not found");
}

void complainExtra(int quiet, bool reportAlone, const char* name) {
  fileNotice(quiet, reportAlone, name, "%s not found in first directory", "extra");
}

void reportTruncation(const EngineSettings& s, int64_t longestCut) {
  if (longestCut <= 0) return;
  if (s.quiet <= 2) jobPutc('\n', stderr);
  hvr_warning(2, "lines were truncated -- use %cW%lld for complete comparison\n",
              hvr_sys->optChar(),
              static_cast<long long>(s.width) + static_cast<long long>(longestCut));
}
