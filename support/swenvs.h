// The message layer: program identity, logo, warnings by level, fatal errors,
// help lines and the debug log; also the reading of options from the
// environment variable and of option values.
//
// Every write of the layer goes through the job calls (jobs.h), so that a
// warning or notice of a pair that is compared among others comes in its
// place among the reports; the fatal ends (hvr_failure, hvr_nomem,
// hvr_abnormal) call jobsBeforeExit first, so that their message comes in
// its place and nothing of a later pair is written.
#pragma once

#include <cstdio>

#define HVR_PRINTF(f, a) __attribute__((format(printf, f, a)))

// Exit codes of the program, named once.
enum HvrExit {
  EXIT_ANSWERED = 0,     // --help or --version was asked for and answered
  EXIT_USAGE = 2,        // the usage text was shown (/?)
  EXIT_ABNORMAL = 3,     // a path-joining routine ran out of memory
  EXIT_INTERNAL = 128,   // internal error
  EXIT_NOMEM = 253,      // insufficient memory
  EXIT_NOTFOUND = 254,   // a named file or path does not exist
  EXIT_IOFAILURE = 254,  // a read or a write failed: a file, standard output
  EXIT_USERERROR = 255,  // an error in the options or file specs
};

// Kinds of fatal error for hvr_failure.
enum HvrKind { KIND_USER = 0, KIND_FAILURE = 1 };

void hvr_setprogram(const char* name, const char* version, const char* envName, const char* notice);
const char* hvr_progname();
const char* hvr_progversion();
void hvr_setquiet(int level);

// On: standard output is flushed before each message that goes to standard
// error (warnings, failures, a debug log there), so that the two streams keep
// their order when joined while standard output writes in blocks.
void hvr_flushfirst(bool on);

// The logo: with a null stream on standard error (at most once, and only at
// quietness level 0); with a stream always into that stream.
void hvr_logo(FILE* stream);

void hvr_warning(int level, const char* format, ...) HVR_PRINTF(2, 3);

// A line on standard error outside the levels and the debug log: the
// out-of-memory notices of the path helpers and the sweeper. Standard output
// is flushed first whether hvr_flushfirst is on or not, as before the notice
// of an abnormal end, so that what was reported stands before it.
void hvr_errorline(const char* format, ...) HVR_PRINTF(1, 2);
[[noreturn]] void hvr_nomem(const char* unit, int line, const char* format, ...) HVR_PRINTF(3, 4);
[[noreturn]] void hvr_failure(int kind, int code, const char* format, ...) HVR_PRINTF(3, 4);

// Acts on a /D option; the cursor points at the D and is left on the last
// character that belongs to the option.
void hvr_debugopen(const char** cursor);
void hvr_debugclose();
bool hvr_debugging();  // a debug log is open
void hvr_debughead(const char* tag, const char* date, const char* time, int argc, char** argv);
void hvr_debug(const char* format, ...) HVR_PRINTF(1, 2);
void hvr_debugln(const char* format, ...) HVR_PRINTF(1, 2);
void hvr_debugmore(const char* format, ...) HVR_PRINTF(1, 2);
void hvr_helpline(const char* format, ...) HVR_PRINTF(1, 2);

// Calls the callback with every token of the option environment variable,
// left to right, and context, while it returns true; returns false when the
// callback stopped the scan.
bool hvr_envoptions(bool (*callback)(const char* token, void* context), void* context);

// Reads the decimal number that follows the character at the cursor, checks
// it against min..max and leaves the cursor on its last character.
int hvr_optvalue(const char** cursor, int min, int max, const char* name, const char* token,
                 const char* source);

// The end of a run: returns code once everything written to standard output
// has arrived, and closes the debug log. A report that was lost must not look
// like a finished run: then the failure "can't write standard output" ends
// the process with EXIT_IOFAILURE instead.
int hvr_finish(int code);

// Ends the program abnormally: the notice on standard error, exit code 3.
[[noreturn]] void hvr_abnormal();

// hvr_failure, hvr_nomem and hvr_abnormal end the process by calling this
// routine with the exit code, after everything they write; it is jobsExit()
// (exit() outside a run of jobs) unless replaced, and nullptr puts it back.
// A replacement may leave by throwing (a test harness that must survive
// fatal errors); if it returns, jobsExit() follows all the same.
void hvr_setexit(void (*routine)(int code));
