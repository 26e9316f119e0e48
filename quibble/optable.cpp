// The option table and the usage text printed from it; the version text;
// the end of a run that one of these texts answered.
#include "optable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

using K = OptionKind;

// The usage text: the introduction, the rows that have lines, the tip.
// The introduction's %s names the characters that begin an option.
const char* const introduction =
    "usage (1): QUIBBLE [options] file1 file2 [>report]\n"
    "   or (2): QUIBBLE [options] files other-path [>report]\n"
    "\n"
    "Form (1) compares single files. Either or both may have paths.\n"
    "Form (2) compares groups of files. files is one or more file specs, possibly\n"
    "with wildcards. The first one of files may have a path.\n"
    "\n"
    "Options begin with a %s character and can come before, among, or after the\n"
    "file specs.\n";

// Printed through withOptionChar, so where the option character is "-" the command in it reads
// 'quibble -? | more'.
const char* const tip = "\nTIP: Type 'quibble /? | more' to paginate this help message.";

// The section that --help adds after the usage text.
const char* const longIntroduction =
    "\n"
    "Long options, with their letters where they have one. A value follows \"=\",\n"
    "or comes as the next argument where one is required; a prefix of a name that\n"
    "begins no other name will do.";
// "--" has no row in the table; showLongRow falls back to this text when it is given a null row.
const char* const endOfOptions = "End the options; later arguments are files.";
const char* const reportBugs = "Report bugs on the issue tracker of the quibble and gemel project.";

// The column of the meanings in the lines of the long options.
const int meaningColumn = 33;

// One table serves the usage text, the --help list and both lookups, and its order is the order of
// the printed lines. A row shows in the usage text if it has usage, and in the --help list if it
// has both longName and meaning. The conversions in usage must fit what showRow passes for the
// row's kind: one int for NUMBER, LINE_WIDTH and QUIET, two for LOOKAHEAD, a string for STRING. In
// those kinds a literal percent sign would have to be doubled. longValue must not be null, since
// showLongRow appends it untested.
const OptionRow rows[] = {
    {.kind = K::HEADING, .usage = "Options affecting input files:"},
    {.letter = 'R',
     .kind = K::SWITCH,
     .value = {.field = &op.binary},
     .usage = "  /R       Compare files as binary, not text.",
     .longName = "binary",
     .meaning = "Compare files as binary, not text."},
    {.letter = 'W',
     .kind = K::NUMBER,
     .value = {&op.width, 2, 2147483644, "W"},
     .usage = "  /Wwidth  With text files, compare only the first 'width' characters of each\n"
              "           line; with binary files, read 'width' characters at a time.\n"
              "           Default width: %d",
     .longName = "width",
     .longValue = "=N",
     .meaning = "Compare N characters a line; binary: a chunk."},
    {.letter = 'S',
     .kind = K::SWITCH,
     .value = {.field = &op.subdirs},
     .usage = "  /S       After comparing the indicated files, work down through the sub-\n"
              "           directory tree and compare files.",
     .longName = "recursive",
     .meaning = "Also compare the files of every subdirectory."},
    {.kind = K::EXCLUDE,
     .longName = "exclude",
     .longValue = "=PATTERN",
     .meaning = "Leave out files and directories named PATTERN."},
    {.kind = K::EXCLUDE_FROM,
     .longName = "exclude-from",
     .longValue = "=FILE",
     .meaning = "Leave out the names in FILE, one a line."},
    {.letter = 'B',
     .kind = K::SWITCH,
     .value = {.field = &op.collapseBlanks},
     .usage = "  /B       Collapse all runs of spaces and/or tabs to a single space.",
     .longName = "collapse-blanks",
     .meaning = "Collapse runs of spaces and tabs to one space."},
    {.letter = 'E',
     .kind = K::SWITCH,
     .value = {.field = &op.ignoreEmpty},
     .usage = "  /E       Ignore empty lines.",
     .longName = "ignore-empty-lines",
     .meaning = "Ignore empty lines."},

    {.kind = K::HEADING, .usage = "Options affecting comparison:"},
    {.letter = 'I',
     .kind = K::SWITCH,
     .value = {.field = &op.ignoreCase},
     .usage = "  /I       Ignore case: treat A-Z as equal to a-z.",
     .longName = "ignore-case",
     .meaning = "Ignore case: treat A-Z as equal to a-z."},
    {.letter = 'L',
     .kind = K::LOOKAHEAD,
     .value = {&op.lookahead, 2, 32000, "L lookahead"},
     .comma = {&op.resync, 1, 32000, "L resync"},
     .usage = "  /Llook,resync  When a difference is found, look ahead 'look' lines for\n"
              "           matching lines, and require 'resync' consecutive lines to match.\n"
              "           Default: /L%d,%d",
     .longName = "lookahead",
     .longValue = "=LOOK[,RESYNC]",
     .meaning = "Look ahead LOOK lines; RESYNC lines to resync."},
    {.letter = '2',
     .kind = K::TOGGLE,
     .value = {.field = &op.newerSecond},
     .usage = "  /2       Rearrange comparisons so that the newer file of each pair is always\n"
              "           second.",
     .longName = "newer-second",
     .meaning = "Compare the newer file of each pair second."},
    {.letter = 'C',
     .kind = K::NUMBER,
     .value = {&op.complain, 0, 3, "C"},
     .usage = "  /Cn      Complain about expected files not found. 'n' may be\n"
              "           0 = don't complain about missing files\n"
              "           1 = complain about file specs not found in the first directory\n"
              "           2 = complain when file in first dir has no counterpart in second dir\n"
              "           3 = complain about both types of missing files",
     .longName = "complain",
     .longValue = "=N",
     .meaning = "Complain about missing files (N: 0 to 3)."},
    {.kind = K::EXTRA,
     .value = {.field = &op.extra},
     .longName = "extra",
     .meaning = "Report files found only in the second tree."},
    {.letter = 'A',
     .kind = K::NUMBER,
     .value = {&op.stopAfter, 0, 2147483645, "A"},
     .usage = "  /An      Stop reading any given pair of files after reporting 'n' blocks of\n"
              "           differences. The default, /A%d, means to read every file to the end\n"
              "           and report all differences.",
     .longName = "stop-after",
     .longValue = "=N",
     .meaning = "Stop a pair after N blocks of differences."},

    {.kind = K::HEADING, .usage = "Options affecting output:"},
    {.letter = 'U',
     .kind = K::SWITCH,
     .value = {.field = &op.unixStyle},
     .usage = "  /U       Display diffs in UNIX style.",
     .longName = "unix",
     .meaning = "Display differences in UNIX style."},
    {.kind = K::UNIFIED,
     .value = {.field = &op.context},
     .longName = "unified",
     .longValue = "[=N]",
     .meaning = "Display a unified diff, N lines of context (3)."},
    {.kind = K::COLOR,
     .value = {.field = &op.color},
     .longName = "color",
     .longValue = "[=WHEN]",
     .meaning = "Colour the differences: never, always or auto."},
    {.letter = 'F',
     .kind = K::LINE_WIDTH,
     .value = {&lineNumWidth, -10, 10, "F"},
     .usage = "  /Fn      Line numbers take 'n' columns, right justified.\n"
              "  /F-n     Line numbers take 'n' columns, left justified.\n"
              "                   Default: display each line number with no padding.",
     .longName = "line-number-width",
     .longValue = "=N",
     .meaning = "Line numbers take N columns (below 0: left)."},
    {.letter = 'N',
     .kind = K::STRING,
     .usage = "  /Nstr    Separate line numbers from lines with 'str' (1-6 characters).\n"
              "           Default: \"%s\"",
     .longName = "separator",
     .longValue = "=STR",
     .meaning = "Separate line numbers from lines with STR."},
    {.letter = 'M',
     .kind = K::SWITCH,
     .value = {.field = &op.showMassaged},
     .usage = "  /M       Display lines as massaged by the /B or /I option.",
     .longName = "show-massaged",
     .meaning = "Display lines as massaged by /B or /I."},

    {.kind = K::HEADING, .usage = "General options:"},
    {.letter = '?',
     .kind = K::USAGE,
     .usage = "  /?       Display this message.",
     .longName = "help",
     .meaning = "Display this text and end."},
    {.kind = K::VERSION,
     .longName = "version",
     .meaning = "Display the version and the licence, and end."},
    {.letter = '0',
     .kind = K::EXIT_CODE,
     .usage = "  /0       Set ERRORLEVEL to 0 if there were differences in any files,\n"
              "                          or 1 if all files were identical.",
     .longName = "fail-if-same",
     .meaning = "End with 1 if no files differed, else 0."},
    {.letter = '1',
     .kind = K::EXIT_CODE,
     .usage = "  /1       Set ERRORLEVEL to 1 if there were differences in any files,\n"
              "                          or 0 if all files were identical.",
     .longName = "fail-if-different",
     .meaning = "End with 1 if any files differed, else 0."},
    {.letter = 'D',
     .kind = K::DEBUG,
     .value = {.field = &op.debug},
     .usage = "  /Dfile   Append debugging information to the file. Plain /D sends debug\n"
              "           info to stderr; /D- sends it to stdout.",
     .longName = "debug",
     .longValue = "[=FILE]",
     .meaning = "Append debug information to FILE (- stdout)."},
    {.letter = 'Q',
     .kind = K::QUIET,
     .value = {&op.quiet, 0, 3, "Q"},
     .usage = "  /Qlevel  Set quietness level (default %d). 'level' may be\n"
              "           0 = display all messages\n"
              "           1 = suppress program logo, warning messages for truncated lines, and\n"
              "               line counts of compared files\n"
              "           2 = suppress the above as well as blank lines between difference\n"
              "               blocks; send headers and footers to stderr\n"
              "           3 = don't show differing lines, only whether each pair of files had\n"
              "               any differences",
     .longName = "quiet",
     .longValue = "[=N]",
     .meaning = "Quietness level N (0 to 3); bare: as plain /Q."},
    {.kind = K::BRIEF, .longName = "brief", .meaning = "One line for each pair of files, as /Q3."},
    {.kind = K::JOBS,
     .value = {.field = &op.jobs},
     .longName = "jobs",
     .longValue = "=N|auto",
     .meaning = "Compare up to N pairs of files at once."},
    {.letter = 'Z',
     .kind = K::RESET,
     .usage = "  /Z       Reset all options to default values.",
     .longName = "reset",
     .meaning = "Reset all options to default values."},

    // Not in the usage text: the separators, and /T, which only warns.
    {.letter = '/', .kind = K::SEPARATOR},
    {.letter = '-', .kind = K::SEPARATOR},
    {.letter = 'T', .kind = K::RETIRED},
};

// A text of the table with the platform's option character: a "/" names an
// option when it starts a word and a name follows it ("and/or" stays).
std::string withOptionChar(const char* text) {
  // Characters are exchanged one for one in the copy, so the length and the line layout stay as in
  // the table.
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    // The test for i == 0 comes first because it keeps out[i - 1] inside the string. In "massaged
    // by /B or /I" both slashes follow a blank and are replaced; in "spaces and/or tabs" the slash
    // follows a "d" and stays.
    bool startsWord = i == 0 || out[i - 1] == ' ' || out[i - 1] == '(' || out[i - 1] == '\n';
    // A slash that ends the text, or that has a blank after it, names no option. The bound is
    // tested first, since the terminator after the last character would otherwise count as a name.
    bool nameFollows = i + 1 < out.size() && out[i + 1] != ' ';
    if (out[i] == '/' && startsWord && nameFollows) out[i] = hvr_sys->optChar();
  }
  return out;
}

// A row's lines, filled with the current values of its fields.
void showRow(const OptionRow& row) {
  // The option character goes into the format before the values do, so a "/" inside a value, such
  // as the separator string, is printed unchanged.
  std::string format = withOptionChar(row.usage);
  // The kinds listed here have their usage text used as a format; all others go to the default
  // branch.
  switch (row.kind) {
    case K::NUMBER:
    case K::LINE_WIDTH:
    case K::QUIET:
      // The value is passed even when the text has no conversion for it, as with /C and /F; a
      // surplus argument is ignored. Rows of these three kinds must have value.field set, for it
      // is read without a test.
      hvr_helpline(format.c_str(), *row.value.field);
      break;
    case K::LOOKAHEAD:
      // Look before resync, the order of the two conversions in "/L%d,%d".
      hvr_helpline(format.c_str(), *row.value.field, *row.comma.field);
      break;
    case K::STRING:
      // The STRING row has no value.field, so the separator is named here directly. A second
      // option of this kind would need a case of its own.
      hvr_helpline(format.c_str(), op.lineNumSep);
      break;
    default:
      // Printed as an argument, not as a format, so a percent sign in these rows needs no
      // doubling.
      hvr_helpline("%s", format.c_str());
      break;
  }
}

// The --help line of a long option, or of "--" for a null row.
void showLongRow(const OptionRow* row) {
  // The left column is built first and padded as a whole, because its length depends on the
  // letter, the name and the value form.
  std::string left = "  ";
  // The null test must come first: the closing "--" line has no row to read a letter from.
  if (row != nullptr && row->letter != '\0') {
    left += hvr_sys->optChar();
    left += row->letter;
    left += ", ";
  } else {
    // Four blanks, as wide as a letter part such as "/R, ", so that the two dashes line up in
    // every line of the list.
    left += "    ";
  }
  left += "--";
  if (row != nullptr) left += std::string(row->longName) + row->longValue;
  // Pads to the column of the meanings, but leaves at least one blank after a left part that
  // reaches it. "  /L, --lookahead=LOOK[,RESYNC]" has 31 characters and is filled to 33; a left
  // part of 33 would become 34. The new size is above the old one in either case, so nothing is
  // cut off.
  left.resize(std::max<size_t>(left.size() + 1, meaningColumn), ' ');
  // Only the meaning needs withOptionChar; the left part got its option character above.
  hvr_helpline("%s%s", left.c_str(), withOptionChar(row ? row->meaning : endOfOptions).c_str());
}

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and its rows must
// not be copied back or freed.
std::span<const OptionRow> optionRows() { return rows; }

// Says whether the long form of an option takes a value, judged by its kind alone. The answer must
// agree with longValue in the table: OPTIONAL kinds show theirs in brackets, as "[=N]", and
// REQUIRED kinds begin with a bare "=".
LongValue longValueOf(OptionKind kind) {
  switch (kind) {
    case K::NUMBER:
    case K::LINE_WIDTH:
    case K::LOOKAHEAD:
    case K::STRING:
    case K::EXCLUDE:
    case K::EXCLUDE_FROM:
    case K::JOBS:
      return LongValue::REQUIRED;
    case K::QUIET:
    case K::DEBUG:
    case K::UNIFIED:
    case K::COLOR:
      return LongValue::OPTIONAL;
    default:
      // Switches and the kinds that act at once end up here. A new kind that takes a value needs a
      // case above, or its long form counts as one without a value.
      return LongValue::NONE;
  }
}

// Finds a long option by its full name or by a prefix that begins no other name. Only the first
// length characters of name count, so it may run on, as in "width=80" with length 5. A null result
// with *ambiguous false means that no name begins this way; with true, that several do.
const OptionRow* findLongOption(const char* name, size_t length, bool* ambiguous) {
  *ambiguous = false;
  const OptionRow* found = nullptr;
  // Counts the names that begin with the given text, while found keeps the last of them; found is
  // therefore only meaningful when the count is 1.
  int begun = 0;
  for (const OptionRow& row : rows) {
    // Rows without a long name, such as headings and separators, are passed over before strncmp
    // could be handed a null pointer.
    if (row.longName == nullptr || strncmp(row.longName, name, length) != 0) continue;
    // A full name wins at once, even if it also begins another: "exclude" finds its own row
    // although "exclude-from" starts the same way. The index is in range because the first length
    // characters have just matched.
    if (row.longName[length] == '\0') return &row;
    found = &row;
    ++begun;
  }
  // "unif" begins only "unified" and is accepted; "uni" also begins "unix", so the count is 2 and
  // the result is null with *ambiguous set.
  if (begun == 1) return found;
  *ambiguous = begun > 1;
  return nullptr;
}

// Finds the row of an option letter. The comparison is exact, so a small letter does not find the
// row of its capital. "/", "-" and "T" have rows too, though no text lists them, and are told
// apart by their kind.
const OptionRow* findOption(int c) {
  for (const OptionRow& row : rows)
    if (row.kind != K::HEADING && row.letter == c) return &row;
  return nullptr;
}

// Prints the usage text from the table. The values in it are read from the live option fields, so
// the options set so far are given up for it; call it only when the run is to end afterwards.
void showUsage() {
  // The defaults are shown whatever options came before.
  setDefaultOptions();
  hvr_logo(nullptr);
  // The introduction is itself the format and does not pass through withOptionChar: where "/" is
  // the option character, "-" works as well, and the text names both.
  hvr_helpline(introduction, hvr_sys->optChar() == '/' ? "- or /" : "-");
  // Options that have only a long name carry no usage and are left to showHelp.
  for (const OptionRow& row : rows)
    if (row.usage != nullptr) showRow(row);
  hvr_helpline("%s", withOptionChar(tip).c_str());
}

// Prints the usage text and then the list of long options, so it resets the options just as
// showUsage does.
void showHelp() {
  showUsage();
  hvr_helpline("%s", longIntroduction);
  // The headings have no long name, so this list runs on without sections, in table order.
  for (const OptionRow& row : rows)
    if (row.longName != nullptr && row.meaning != nullptr) showLongRow(&row);
  showLongRow(nullptr);
  // Only a POSIX user looks here for it; there the manual page says it too.
  if (hvr_sys->optChar() == '-') hvr_helpline("\n%s", reportBugs);
}

// Unlike the two texts above, this one leaves the options as they are.
void showVersion() {
  hvr_helpline("%s %s", hvr_progname(), hvr_progversion());
  hvr_helpline("Free software under the MIT licence.");
}

// Gives the exit code of a run that one of the texts above answered; ending tells which kind of
// answer it was. The debug output is closed first, on both ways out.
int endAfterText(TokenUse ending) {
  hvr_debugclose();
  // The usage text ends the run with its own code, as it always has, and
  // without a look at standard output; an answer to --help or --version
  // is the run's whole report, and must have arrived.
  if (ending == TokenUse::USAGE) return EXIT_USAGE;
  // The result of hvr_finish is passed on, not EXIT_ANSWERED itself, so that a failed delivery of
  // the text can show in the exit code.
  return hvr_finish(EXIT_ANSWERED);
}
