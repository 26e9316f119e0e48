// Option checks and the settings report.
#include "optcheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "optable.h"
#include "options.h"
#include "quibble_line.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

// The character shown in front of every option name, by the rules of the
// platform layer in use.
char O() { return hvr_sys->optChar(); }

// The option named by winner makes the option named by loser pointless.
void ignored(const char* winner, const char* loser) {
  // Only the warning is given here; a caller that must drop the loser clears its field itself. The
  // texts go in without the option character, so with "/" the pair "R (binary)" and "B" reads "The
  // /R (binary) option is set; therefore /B is ignored."
  hvr_warning(2, "The %c%s option is set; therefore %c%s is ignored.", O(), winner, O(), loser);
}

// Builds lineNumFmtC from the final style and the /F value; lineNumFmt
// refers to the same format after its leading "%c".
void buildLineNumFormat() {
  // The style must be settled by now: the format depends on op.unixStyle, which checkOptions may
  // still clear while it resolves conflicts.
  if (!lineNumberFormat(op.lineNumFmtC, op.unixStyle, lineNumWidth, lineNumZero != 0))
    hvr_failure(KIND_FAILURE, EXIT_INTERNAL, "internal error at op.lineNumFmtC");
  // Points into op's own buffer, two characters in, past the "%c". A copy of op would still point
  // into the global record.
  op.lineNumFmt = op.lineNumFmtC + 2;
}

const char* onOff(int on, const char* whenOn, const char* whenOff) { return on ? whenOn : whenOff; }

}  // namespace

// Call it after the last option is scanned and before reportOptions. The order of the rules
// matters, as later ones test fields that earlier ones may have cleared.
void checkOptions() {
  // While scanning, a switch only flips its switchState entry, so /B given twice ends at 0. The
  // copy has to come before the conflict rules, which read the fields, and it overwrites whatever
  // the fields held.
  for (const OptionRow& row : optionRows())
    if (row.kind == OptionKind::SWITCH) *row.value.field = switchOf(row.letter);

  // Conflicts: the lower-ranking option is dropped, in this fixed order.
  if (op.binary) {
    if (op.collapseBlanks) {
      op.collapseBlanks = 0;
      ignored("R (binary)", "B");
    }
    // Clearing this before the --unified rules matters: with /R /E --unified, /E is dropped here
    // and the unified report stays.
    if (op.ignoreEmpty) {
      op.ignoreEmpty = 0;
      ignored("R (binary)", "E");
    }
  }
  // The unified report stands in for the UNIX style; it cannot be made from
  // what /Q2 and /Q3 keep, nor around the lines that /E skips.
  if (op.unified) {
    op.unixStyle = 0;
    // The quietness level is tested first, so with both /Q2 and /E a single warning names the
    // level.
    if (op.quiet >= 2) {
      hvr_warning(2, "The %cQ2 or Q3 option is set; therefore --unified is ignored.", O());
      op.unified = 0;
    } else if (op.ignoreEmpty) {
      hvr_warning(2, "The %cE option is set; therefore --unified is ignored.", O());
      op.unified = 0;
    }
  }
  // Tested again because the block above may just have dropped --unified; /N and /F then keep
  // their meaning.
  if (op.unified) {
    // For N and F the entry only records that the option was given. Their values stay stored, and
    // just the warning depends on it.
    if (switchOf('N'))
      hvr_warning(2, "The --unified option is set; therefore %cN is ignored.", O());
    if (switchOf('F'))
      hvr_warning(2, "The --unified option is set; therefore %cF is ignored.", O());
  }
  if (op.quiet >= 2) {
    if (op.unixStyle) {
      ignored("Q2 or Q3", "U (UNIX output)");
      op.unixStyle = 0;
    }
    if (op.quiet == 3) {
      if (switchOf('A')) hvr_warning(2, "With %cQ3, %cA1 is implied.", O(), O());
      // Replaces any count from /A: /A5 /Q3 stops after 1 block, with the warning above.
      op.stopAfter = 1;
      if (switchOf('F')) ignored("Q3", "F");
    }
  }
  // Reads unixStyle after the quietness rule: /Q2 /U /N warns about U alone, since U is already
  // off here.
  if ((op.unixStyle || op.quiet == 3) && switchOf('N')) ignored("Q3 or U", "N");
  // Uses the settled values, so /R /B /M loses M as well: /R has cleared collapseBlanks, and
  // without /I nothing is left to massage.
  if (op.showMassaged && !op.collapseBlanks && !op.ignoreCase) {
    hvr_warning(2, "The %cM option has meaning only when %cB or %cI is set.", O(), O(), O());
    op.showMassaged = 0;
  }
  // Checked here because the two numbers can be given separately. The defaults 100 and 2 pass;
  // /L,99 leaves 100 - 99 = 1 and fails.
  if (op.lookahead - op.resync < 2)
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "%cL option: lookahead must be at least 2 greater than resync.", O());

  // From here on every file is read as raw bytes: the platform layer opens files
  // untranslated on every platform, and the line reader finds the line ends.

  buildLineNumFormat();
}

// Prints the fields as checkOptions left them, so an option dropped there is shown as not set. The
// line-number format also exists only after that call.
void reportOptions(int pairsAtOnce) {
  hvr_debugln("CC: These option settings affect input:");
  // In binary mode the width is a chunk size, and the /B and /E lines are left out because
  // checkOptions has cleared both.
  if (op.binary) {
    hvr_debugmore("(%cR) all files are read as binary", O());
    hvr_debugmore("(%cW%d) files are read %d characters at a time", O(), op.width, op.width);
  } else {
    hvr_debugmore("(no %cR) all files are read as text", O());
    hvr_debugmore("(%cW%d) only the first %d characters of each line are compared", O(), op.width,
                  op.width);
    hvr_debugmore("(%s%cB) runs of spaces/tabs are%s collapsed to one space",
                  onOff(op.collapseBlanks, "", "no "), O(), onOff(op.collapseBlanks, "", " not"));
    hvr_debugmore("(%s%cE) empty lines are %s", onOff(op.ignoreEmpty, "", "no "), O(),
                  onOff(op.ignoreEmpty, "ignored", "treated like any other lines"));
  }
  hvr_debugmore("(%s%cS) files in subdirectories will%s also be compared",
                onOff(op.subdirs, "", "no "), O(), onOff(op.subdirs, "", " not"));

  hvr_debugln("CC: These option settings affect comparison:");
  hvr_debugmore("(%s%cI) A-Z compare %s a-z", onOff(op.ignoreCase, "", "no "), O(),
                onOff(op.ignoreCase, "the same as", "different from"));
  hvr_debugmore("(%cL%d,%d) look ahead %d lines to try to find the end of a ", O(), op.lookahead,
                op.resync, op.lookahead);
  hvr_debugmore("          difference block, and require %d line%s to resync", op.resync,
                op.resync == 1 ? "" : "s");
  if (op.newerSecond)
    hvr_debugmore("(%c2) put newer file second in every comparison", O());
  else
    hvr_debugmore("(no %c2) compare files in command-line order", O());
  hvr_debugmore("(%cC%d) %scomplain about missing files", O(), op.complain,
                op.complain != 0 ? "" : "don't ");
  if (op.stopAfter != 0)
    hvr_debugmore("(%cA%d) stop reading each file after %d difference block%s", O(), op.stopAfter,
                  op.stopAfter, op.stopAfter == 1 ? "" : "s");
  else
    hvr_debugmore("(%cA0) read all files to the end and report all differences", O());

  hvr_debugln("CC: These option settings affect output:");
  // The separator is shown only for the traditional style, the one case where neither other style
  // is on.
  if (op.unified) {
    hvr_debugmore(
        "(--unified) differing lines will be displayed in unified style with %d lines "
        "of context",
        op.context);
  } else if (op.unixStyle) {
    hvr_debugmore("(%cU) differing lines will be displayed in UNIX style", O());
  } else {
    hvr_debugmore("(no %cU) differing lines will be displayed in traditional style", O());
    hvr_debugmore("(%cN%s) line number and line separated by '%s'", O(), op.lineNumSep,
                  op.lineNumSep);
  }
  // The sign of the width carries the justification: -6 prints as left justified in 6 columns.
  hvr_debugmore("(%cF%d) line numbers %s justified in %d columns, format %s", O(), lineNumWidth,
                lineNumWidth < 0 ? "left" : "right", abs(lineNumWidth), op.lineNumFmtC);
  if (op.showMassaged)
    hvr_debugmore("(%cM) massaged lines will be shown in difference reports", O());
  else
    hvr_debugmore("(no %cM) reports will show lines as originally read from file", O());

  hvr_debugln("CC: These general options are set:");
  switch (op.quiet) {
    case 0:
      hvr_debugmore("(%cQ0) all messages will be displayed", O());
      break;
    case 1:
      hvr_debugmore("(%cQ1) suppress logo, individual line truncation warnings,", O());
      hvr_debugmore("      and summary counts");
      break;
    case 2:
      hvr_debugmore("(%cQ2) show only the lines that are different", O());
      break;
    default:
      hvr_debugmore("(%cQ3) one line of output per pair of files compared", O());
      break;
  }
  // Both codes are 0 until /0 or /1 is given, which makes them opposites; equal codes therefore
  // mean that neither was.
  if (op.exitIfDiff == op.exitIfSame) {
    hvr_debugmore("(no %c0 or %c1) ERRORLEVEL always 0 if program runs to completion", O(), O());
  } else {
    hvr_debugmore("(%c%d) ERRORLEVEL returns %d if any files compare different", O(), op.exitIfDiff,
                  op.exitIfDiff);
    hvr_debugmore("                         %d if no differences at all", op.exitIfSame);
  }
  // The caller passes the count because op.jobs may hold jobsAuto, which is 0 and no number of
  // pairs.
  hvr_debugmore("(--jobs) up to %d pairs compared at once", pairsAtOnce);
}
