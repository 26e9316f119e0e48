// Option checks and the settings report.
#include <cstdio>
#include <cstring>

#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

void checkOptions() {
  op.showMassaged = switchOf('M');
  op.binary = switchOf('R');
  op.ignoreCase = switchOf('I');
  op.collapseBlanks = switchOf('B');
  op.ignoreEmpty = switchOf('E');
  op.subdirs = switchOf('S');
  op.unixStyle = switchOf('U');

  char* fmt = op.lineNumFmtC;
  strcpy(fmt, "%c");
  op.lineNumFmt = fmt + 2;
  if (!op.unixStyle) strcat(fmt, ".");
  strcat(fmt, lineNumZero ? "%0" : "%");
  char width[16];
  snprintf(width, sizeof width, "%dlu", lineNumWidth);
  strcat(fmt, width);
  if (!op.unixStyle) strcat(fmt, "%s");
}

void reportOptions() {}
