// The option record and the scanner state beside it, and their defaults.
// The option modules have a header each: optable.h (the table and the texts
// printed from it), optscan.h (scanning) and optcheck.h (checks and report).
#pragma once

#include "exclude.h"

struct OptionSet {
  int binary;              // /R: files are read as fixed-size binary chunks
  int ignoreCase;          // /I: A-Z compare equal to a-z
  int collapseBlanks;      // /B: every run of spaces and tabs becomes one space
  int complain;            // /Cn, 0..3: bit 1 unmatched spec, bit 2 missing counterpart
  int debug;               // /D: a debug log was asked for
  int lookahead;           // /Llook, 2..32000: lines held in each look-ahead window
  int ignoreEmpty;         // /E: empty lines are skipped
  char lineNumSep[7];      // /Nstr: 0 to 6 characters between line number and line
  const char* lineNumFmt;  // lineNumFmtC without its leading "%c"
  char lineNumFmtC[12];    // printf format of a line-number prefix
  int newerSecond;         // /2: the newer file of each pair is compared second
  int quiet;               // /Q, 0..3: quietness level
  int resync;              // /L...,resync, 1..32000: matching lines needed to resync
  int exitIfDiff;          // exit code when some pair differed
  int exitIfSame;          // exit code when no pair differed
  int showMassaged;        // /M: reports show lines as massaged by /B or /I
  int stopAfter;           // /An, 0..2147483645: stop a pair after n blocks; 0 = never
  int subdirs;             // /S: walk down the subdirectory tree
  int unixStyle;           // /U: UNIX-style reports
  int width;               // /Wn, 2..2147483644: compared characters, or chunk size
  int unified;             // --unified: differing pairs are reported as unified diffs
  int context;             // --unified=N, 0..1000: context lines of the unified report
  int color;               // --color=WHEN: 0 never, 1 always, 2 when standard output is a terminal
  int extra;               // --extra: files found only in a second directory are reported
  int jobs;                // --jobs=N|auto, 1..1024: pairs of a walk compared at once; jobsAuto
};

// The value of op.jobs that --jobs=auto gives: the count follows the devices
// of the walk's two paths.
inline constexpr int jobsAuto = 0;

// The job count of a run that does not give --jobs (and after /Z).
inline constexpr int defaultJobs = jobsAuto;

extern OptionSet op;

// --exclude, --exclude-from: the names that a multiple compare leaves out.
extern Exclusions exclusions;

// For the switches B, E, I, M, R, S, U: the on/off state, reversed by each
// occurrence. For the options that take a value of their own (A, C, F, N, W):
// 1 once the option was given. Indexed by letter.
extern int switchState[26];
inline int& switchOf(char letter) { return switchState[letter - 'A']; }

extern int lineNumWidth;  // /F value, -10..10; negative is left-justified
extern int lineNumZero;   // /F value was written with a leading 0

// Puts every option and the scanner state back to its default.
void setDefaultOptions();
