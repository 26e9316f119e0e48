// The usage text.
#include <cstdio>

#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

// What a line of the text is filled with.
enum Fill { NONE, WIDTH, LOOK_RESYNC, SEPARATOR };

// The fill and the conversions in text must agree, since showUsage picks its arguments by the fill
// alone: one %d for WIDTH, two for LOOK_RESYNC, one %s for SEPARATOR. A null text stands for the
// one line whose wording is chosen at run time.
struct UsageLine {
  const char* text;  // a printf format, written with "/" in front of option names
  Fill fill;
};

// Line 8 names the characters that begin an option; it is the only line
// that differs between the platforms in more than the option character.
const char* const bothStarts =
    "Options begin with a - or / character and can come before, among, or after the";
const char* const dashStarts =
    "Options begin with a - character and can come before, among, or after the";

// The entries are printed in this order. A slash meant to stay a slash must not stand at the start
// of a word with a name right behind it, or withOptionChar replaces it.
const UsageLine usageText[] = {
    {"usage (1): QUIBBLE [options] file1 file2 [>report]", NONE},
    {"   or (2): QUIBBLE [options] files other-path [>report]", NONE},
    {"", NONE},
    {"Form (1) compares single files. Either or both may have paths.", NONE},
    {"Form (2) compares groups of files. files is one or more file specs, possibly", NONE},
    {"with wildcards. The first one of files may have a path.", NONE},
    {"", NONE},
    {nullptr, NONE},  // line 8: bothStarts or dashStarts
    {"file specs.", NONE},
    {"", NONE},
    {"Options affecting input files:", NONE},
    {"  /R       Compare files as binary, not text.", NONE},
    {"  /Wwidth  With text files, compare only the first 'width' characters of each", NONE},
    {"           line; with binary files, read 'width' characters at a time.", NONE},
    {"           Default width: %d", WIDTH},
    {"  /S       After comparing the indicated files, work down through the sub-", NONE},
    {"           directory tree and compare files.", NONE},
    {"  /B       Collapse all runs of spaces and/or tabs to a single space.", NONE},
    {"  /E       Ignore empty lines.", NONE},
    {"Options affecting comparison:", NONE},
    {"  /I       Ignore case: treat A-Z as equal to a-z.", NONE},
    {"  /Llook,resync  When a difference is found, look ahead 'look' lines for", NONE},
    {"           matching lines, and require 'resync' consecutive lines to match.", NONE},
    {"           Default: /L%d,%d", LOOK_RESYNC},
    {"  /2       Rearrange comparisons so that the newer file of each pair is always", NONE},
    {"           second.", NONE},
    {"  /Cn      Complain about expected files not found. 'n' may be", NONE},
    {"           0 = don't complain about missing files", NONE},
    {"           1 = complain about file specs not found in the first directory", NONE},
    {"           2 = complain when file in first dir has no counterpart in second dir", NONE},
    {"           3 = complain about both types of missing files", NONE},
    {"  /An      Stop reading any given pair of files after reporting 'n' blocks of", NONE},
    {"           differences. The default, /A0, means to read every file to the end", NONE},
    {"           and report all differences.", NONE},
    {"Options affecting output:", NONE},
    {"  /U       Display diffs in UNIX style.", NONE},
    {"  /Fn      Line numbers take 'n' columns, right justified.", NONE},
    {"  /F-n     Line numbers take 'n' columns, left justified.", NONE},
    {"                   Default: display each line number with no padding.", NONE},
    {"  /Nstr    Separate line numbers from lines with 'str' (1-6 characters).", NONE},
    {"           Default: \"%s\"", SEPARATOR},
    {"  /M       Display lines as massaged by the /B or /I option.", NONE},
    {"General options:", NONE},
    {"  /?       Display this message.", NONE},
    {"  /0       Set ERRORLEVEL to 0 if there were differences in any files,", NONE},
    {"                          or 1 if all files were identical.", NONE},
    {"  /1       Set ERRORLEVEL to 1 if there were differences in any files,", NONE},
    {"                          or 0 if all files were identical.", NONE},
    {"  /Dfile   Append debugging information to the file. Plain /D sends debug", NONE},
    {"           info to stderr; /D- sends it to stdout.", NONE},
    {"  /Qlevel  Set quietness level (default 0). 'level' may be", NONE},
    {"           0 = display all messages", NONE},
    {"           1 = suppress program logo, warning messages for truncated lines, and", NONE},
    {"               line counts of compared files", NONE},
    {"           2 = suppress the above as well as blank lines between difference", NONE},
    {"               blocks; send headers and footers to stderr", NONE},
    {"           3 = don't show differing lines, only whether each pair of files had", NONE},
    {"               any differences", NONE},
    {"  /Z       Reset all options to default values.", NONE},
    {"", NONE},
    {"TIP: Type 'quibble /? | more' to paginate this help message.", NONE},
};

// Copies a line of the text with the platform's option character: a "/"
// names an option when it starts a word and a name follows it ("and/or"
// and the "/" of line 8 stay as they are).
void withOptionChar(const char* text, char* out, size_t size) {
  // Counts the characters written, so it is also the place of the terminator. size must be at
  // least 1, because the terminator is stored even when nothing is copied.
  size_t n = 0;
  // The test n + 1 < size keeps the last byte free for the terminator; a longer text is cut.
  for (const char* p = text; *p != '\0' && n + 1 < size; ++p) {
    // p == text is tested first, so that p[-1] is not read in front of the text. In "and/or" the
    // slash follows a d and stays; in "  /Llook" it follows a blank and can be replaced.
    bool startsWord = p == text || p[-1] == ' ' || p[-1] == '(';
    // The look at p[1] spares a slash that stands alone, as in "- or / character". With "-" as the
    // option character, "/F-n" becomes "-F-n" and "/L%d,%d" becomes "-L%d,%d", whose conversions
    // are filled in later.
    out[n++] = *p == '/' && startsWord && p[1] != ' ' && p[1] != '\0' ? hvr_sys->optChar() : *p;
  }
  out[n] = '\0';
}

}  // namespace

// The options are reset before the loop reads them, so the width, look-ahead, resync and separator
// shown are the defaults and not what the command line had set. A caller cannot count on its
// earlier settings afterwards.
void showUsage() {
  setDefaultOptions();
  hvr_logo(nullptr);
  for (const UsageLine& line : usageText) {
    // Room for 127 characters and the terminator: a longer table line would lose its end, and with
    // it perhaps a conversion.
    char format[128];
    const char* text = line.text;
    // The option character comes from the platform layer in use, so the constant table cannot hold
    // the choice.
    if (text == nullptr) text = hvr_sys->optChar() == '/' ? bothStarts : dashStarts;
    withOptionChar(text, format, sizeof format);
    switch (line.fill) {
      case NONE:
        // The line is passed as data and not as a format, so nothing in it is read as a
        // conversion.
        hvr_helpline("%s", format);
        break;
      case WIDTH:
        hvr_helpline(format, op.width);
        break;
      case LOOK_RESYNC:
        hvr_helpline(format, op.lookahead, op.resync);
        break;
      case SEPARATOR:
        hvr_helpline(format, op.lineNumSep);
        break;
    }
  }
}

// Unlike showUsage, this does not reset the options.
void showVersion() {
  hvr_helpline("%s %s", hvr_progname(), hvr_progversion());
  hvr_helpline("Free software under the MIT licence.");
}
