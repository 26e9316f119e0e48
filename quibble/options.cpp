// The option record and its defaults.
#include "options.h"

#include <cstring>

#include "swenvs.h"

OptionSet op;
Exclusions exclusions;
int switchState[26];
int lineNumWidth;
int lineNumZero;

// Also run by /Z in mid-scan, so options before it are lost and later ones still count.
void setDefaultOptions() {
  op.showMassaged = 0;
  op.binary = 0;
  op.ignoreCase = 0;
  op.collapseBlanks = 0;
  op.complain = 0;
  op.debug = 0;
  hvr_debugclose();
  op.lookahead = 100;
  op.ignoreEmpty = 0;
  strcpy(op.lineNumSep, ">");
  lineNumWidth = 0;
  lineNumZero = 0;
  op.newerSecond = 0;
  op.quiet = 0;
  // The message layer is told the level separately; setting op.quiet alone would not reach it.
  hvr_setquiet(0);
  op.resync = 2;
  op.exitIfSame = 0;
  op.exitIfDiff = 0;
  op.stopAfter = 0;
  op.subdirs = 0;
  op.unixStyle = 0;
  op.width = 254;
  op.unified = 0;
  op.context = 3;
  op.color = 0;
  op.extra = 0;
  op.jobs = defaultJobs;
  exclusions.clear();
  // Without this, checkOptions would copy old switches back into op.
  memset(switchState, 0, sizeof switchState);
}
