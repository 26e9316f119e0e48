// Line records and the look-ahead windows.
#include "quibble_line.h"

#include <cstdlib>

#include "options.h"
#include "swenvs.h"

LookAhead buffA;
LookAhead buffB;

void fixSameKey() {}

LineRecord* newLineRecord(int slotIndex) {
  (void)slotIndex;
  return static_cast<LineRecord*>(malloc(sizeof(LineRecord)));
}

void freeLineRecord(LineRecord* record) { free(record); }
