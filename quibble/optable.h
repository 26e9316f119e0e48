// The option table: a row for each character that may stand in an option
// token, in the order of the usage text, with the headings of that text
// between them. The scanner takes an option's grammar from its row, the
// checks take the switches from it, and the usage text is printed from it,
// so the three cannot tell different stories.
#pragma once

#include <cstddef>
#include <span>

#include "optscan.h"

// How an option is written and what it does.
enum class OptionKind {
  HEADING,       // no option: a heading line of the usage text
  SEPARATOR,     // "/" or "-" inside a token: separates options, does nothing
  EXIT_CODE,     // /0, /1: the exit code when some pair differed; the other is its opposite
  TOGGLE,        // /2: the field is reversed at once
  SWITCH,        // its switchState entry is reversed; checkOptions copies it into the field
  NUMBER,        // a decimal value in its range, into the field
  LINE_WIDTH,    // /F: a NUMBER that asks for zero padding when written with a leading 0
  LOOKAHEAD,     // /Llook, /Llook,resync or /L,resync
  STRING,        // /Nstr: the rest of the token up to white space, with escapes
  QUIET,         // /Q (switches between 0 and 1), /Qdigit or /QQ (level 2)
  DEBUG,         // /D, /D- or /Dfile: the rest of the token
  RETIRED,       // /T: a warning and nothing else
  RESET,         // /Z: every option back to its default
  USAGE,         // /?: the usage text, which ends the run; as --help the long options too
  BRIEF,         // --brief: quietness level 3, the one-line verdicts
  VERSION,       // --version: the version text, which ends the run
  UNIFIED,       // --unified[=N]: the unified report with N lines of context (bare: 3)
  COLOR,         // --color[=WHEN]: never, always or auto (bare: auto)
  EXCLUDE,       // --exclude=PATTERN: a name that multiple compares leave out
  EXCLUDE_FROM,  // --exclude-from=FILE: the names of the lines of a file, likewise
  EXTRA,         // --extra: files found only in a second directory are reported
  JOBS,          // --jobs=N|auto: up to N pairs of a walk compared at once
};

// Whether a long option takes a value after "=" (or, when it is required,
// as the next argument).
enum class LongValue { NONE, REQUIRED, OPTIONAL };
LongValue longValueOf(OptionKind kind);

// A field that an option sets, and the number it reads into it.
struct OptionValue {
  int* field = nullptr;
  int min = 0, max = 0;        // the range of the number, both ends included
  const char* name = nullptr;  // the option's name in messages about the number
};

// A row fills in only what its kind uses; the rest stays empty.
struct OptionRow {
  char letter = '\0';  // upper case; none in a heading
  OptionKind kind;
  OptionValue value = {};  // the field; with its range where the option reads a number
  OptionValue comma = {};  // /L: the resynchronisation count after the comma
  // The row's lines of the usage text, without their last line end: a printf
  // format, written with "/" in front of option names, that a row with
  // fields is filled with their values (the defaults, when it is printed).
  // Null for an option the text does not show.
  const char* usage = nullptr;
  // The long name, without its "--"; null for an option without one.
  const char* longName = nullptr;
  // The --help line of the long name: its value as it is written ("=N",
  // "[=FILE]"; empty for none) and a one-line meaning.
  const char* longValue = "";
  const char* meaning = nullptr;
};

// Every row, in the order of the usage text.
std::span<const OptionRow> optionRows();

// The row of an option character, upper case; null when it is no option.
const OptionRow* findOption(int c);

// The row of a long name, or of a prefix of exactly one long name (a whole
// name wins over the longer ones that it begins). Null with ambiguous set
// when the prefix begins several names, null alone when it begins none.
const OptionRow* findLongOption(const char* name, size_t length, bool* ambiguous);

// The usage text, with the defaults (it resets every option).
void showUsage();

// The answer to --help: the usage text, then a line for each long option
// and for "--"; on POSIX also where bugs are reported.
void showHelp();

// The version text: the name and version, then the licence.
void showVersion();

// The end of a run that the usage or version text answered: closes the debug
// log and returns the exit code. An answer to --help or --version that did
// not reach standard output ends with the failure "can't write standard output".
int endAfterText(TokenUse ending);
