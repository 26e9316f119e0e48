// What the quibble fuzz targets share: the program identity, fatal errors
// that come back as exceptions, silenced standard streams, the refusal of
// inputs that would open a debug file, and the invariants of the final
// option record.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "optable.h"
#include "optcheck.h"
#include "options.h"
#include "optscan.h"
#include "swenvs.h"
#include "sysdep.h"

namespace fuzz {

// Thrown by the exit routine where the program would end the process.
struct Ended {
  int code;
};

inline void throwEnded(int code) { throw Ended{code}; }

inline void setUp() {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "text and binary file compare");
  hvr_setexit(throwEnded);
  fuzzcommon::silenceStreams();
}

[[noreturn]] inline void broken(const char* what, int line) {
  fuzzcommon::brokenRule("quibble invariant", what, line);
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : fuzz::broken(#condition, __LINE__))

using fuzzcommon::REFUSED;

// True when a /D in the option token could take a file name: a D (in any
// case) followed by anything but the end of the token or "-". The test looks
// at every D, not only at those the scanner acts on, so it refuses more than
// it must (a D inside a /N string) but never lets a file be created.
inline bool mayOpenDebugFile(const char* token, const char* ends) {
  if (!hvr_sys->isOptionStart(token[0])) return false;
  for (const char* p = token; *p != '\0' && strchr(ends, *p) == nullptr; ++p) {
    if (toupper(static_cast<unsigned char>(*p)) != 'D') continue;
    char next = p[1];
    if (next != '\0' && next != '-' && strchr(ends, next) == nullptr) return true;
  }
  return false;
}

// Runs one option phase as the program does: defaults, the scan (which
// returns OPTIONS or the ending that a token asked for), the checks. Returns
// the exit code of a fatal error or of an ending, or -1 when checkOptions
// returned.
// Whether the scan asked for the unified report, which the checks may clear.
inline bool unifiedAsked = false;

template <class Scan>
int optionPhase(Scan scan) {
  setDefaultOptions();
  try {
    TokenUse use = scan();
    if (endsRun(use)) return endAfterText(use);
    unifiedAsked = op.unified != 0;
    checkOptions();
  } catch (const Ended& ended) {
    return ended.code;
  }
  return -1;
}

// The line-number format is "%c", "." in traditional style, "%" or "%0", the
// width in decimal, "lu", and "%s" in traditional style; it fits its array.
inline bool formatHasItsShape() {
  const char* f = op.lineNumFmtC;
  if (memchr(f, '\0', sizeof op.lineNumFmtC) == nullptr) return false;
  if (op.lineNumFmt != f + 2 || strncmp(f, "%c", 2) != 0) return false;
  f += 2;
  bool traditional = !op.unixStyle;
  if (traditional && *f++ != '.') return false;
  if (*f++ != '%') return false;
  if (lineNumZero && *f++ != '0') return false;
  if (*f != '-' && !isdigit(static_cast<unsigned char>(*f))) return false;
  char* end = nullptr;
  if (strtol(f, &end, 10) != lineNumWidth) return false;
  f = end;
  if (strncmp(f, "lu", 2) != 0) return false;
  f += 2;
  return strcmp(f, traditional ? "%s" : "") == 0;
}

// The prefix printed with the format has the number in at least |width|
// columns and ends with the separator in traditional style.
inline bool formatPrints() {
  char text[64];
  int n = snprintf(text, sizeof text, op.lineNumFmtC, '1', 123UL, op.lineNumSep);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text || text[0] != '1') return false;
  size_t columns = static_cast<size_t>(abs(lineNumWidth));
  size_t number = columns > 3 ? columns : 3;
  size_t lead = op.unixStyle ? 1 : 2;
  size_t tail = op.unixStyle ? 0 : strlen(op.lineNumSep);
  if (static_cast<size_t>(n) != lead + number + tail) return false;
  char plain[64];
  snprintf(plain, sizeof plain, op.lineNumFmt, 123UL, op.lineNumSep);
  return strcmp(plain, text + 1) == 0;
}

inline bool isFlag(int value) { return value == 0 || value == 1; }

// What must hold once checkOptions has returned.
inline void checkFinalOptions() {
  FUZZ_CHECK(op.lookahead - op.resync >= 2);
  FUZZ_CHECK(op.lookahead >= 2 && op.lookahead <= 32000);
  FUZZ_CHECK(op.resync >= 1 && op.resync <= 32000);
  FUZZ_CHECK(!op.binary || (!op.collapseBlanks && !op.ignoreEmpty));
  FUZZ_CHECK(op.quiet < 2 || !op.unixStyle);
  FUZZ_CHECK(op.quiet != 3 || op.stopAfter == 1);
  FUZZ_CHECK(!op.showMassaged || op.collapseBlanks || op.ignoreCase);
  FUZZ_CHECK(op.quiet >= 0 && op.quiet <= 3);
  FUZZ_CHECK(op.complain >= 0 && op.complain <= 3);
  FUZZ_CHECK(op.stopAfter >= 0 && op.stopAfter <= 2147483645);
  FUZZ_CHECK(op.width >= 2 && op.width <= 2147483644);
  FUZZ_CHECK(lineNumWidth >= -10 && lineNumWidth <= 10);
  FUZZ_CHECK(isFlag(lineNumZero));
  FUZZ_CHECK(isFlag(op.exitIfDiff) && isFlag(op.exitIfSame));
  FUZZ_CHECK(!(op.exitIfDiff && op.exitIfSame));
  FUZZ_CHECK(isFlag(op.newerSecond) && isFlag(op.debug));
  FUZZ_CHECK(op.debug == (hvr_debugging() ? 1 : 0));
  FUZZ_CHECK(memchr(op.lineNumSep, '\0', 7) != nullptr);
  // The switches are their scanned states, less what a conflict cleared.
  FUZZ_CHECK(op.binary == switchOf('R') && op.ignoreCase == switchOf('I'));
  FUZZ_CHECK(op.subdirs == switchOf('S'));
  FUZZ_CHECK(op.collapseBlanks == (switchOf('B') && !op.binary));
  FUZZ_CHECK(op.ignoreEmpty == (switchOf('E') && !op.binary));
  // The unified report takes the place of the UNIX style; /Q2, /Q3 and /E clear it.
  FUZZ_CHECK(op.unixStyle == (switchOf('U') && op.quiet < 2 && !unifiedAsked));
  FUZZ_CHECK(op.unified == (unifiedAsked && op.quiet < 2 && !op.ignoreEmpty));
  FUZZ_CHECK(op.context >= 0 && op.context <= 1000);
  FUZZ_CHECK(op.color >= 0 && op.color <= 2);
  FUZZ_CHECK(op.showMassaged == (switchOf('M') && (op.collapseBlanks || op.ignoreCase)));
  FUZZ_CHECK(strnlen(op.lineNumFmtC, sizeof op.lineNumFmtC) < 12);
  FUZZ_CHECK(formatHasItsShape());
  FUZZ_CHECK(formatPrints());
}

// The end of one input: an ending must be one that options can cause
// and must have closed the debug log; the record must be sound after checks
// that returned, and the settings report writable. Nothing is left open for
// the next input.
inline void finish(int code) {
  if (code >= 0) {
    FUZZ_CHECK(code == EXIT_ANSWERED || code == EXIT_USAGE || code == EXIT_USERERROR);
    FUZZ_CHECK(!hvr_debugging());
  } else {
    checkFinalOptions();
    if (op.debug) reportOptions(1);  // a run with a debug log compares one pair at a time
  }
  hvr_debugclose();
}

}  // namespace fuzz
