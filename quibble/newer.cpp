// Newer-second ordering: the report then always reads from the older file to the newer.
#include "newer.h"

#include <cstdint>

#include "swenvs.h"
#include "sysdep.h"

namespace {

void logModified(const char* name, int64_t seconds) {
  char text[20];  // "%Y-%m-%d/%H:%M:%S" and its terminator
  hvr_sys->formatTime(seconds, "%Y-%m-%d/%H:%M:%S", text, sizeof text);
  hvr_debugln("CF: last mod %s file %s", text, name);
}

}  // namespace

void orderNewerSecond(const char** first, const char** second) {
  // Standard input has no time of its own: what it gives is being made now.
  if (hvr_sys->isStdin(*first) || hvr_sys->isStdin(*second)) {
    hvr_debugln("CF: standard input is the newer file");
    if (hvr_sys->isStdin(*first)) {
      const char* swap = *first;
      *first = *second;
      *second = swap;
    }
    return;
  }
  int64_t t1 = 0;
  int64_t t2 = 0;
  if (!hvr_sys->mtime(*first, &t1) || !hvr_sys->mtime(*second, &t2)) {
    hvr_debugln("CF: _stat('%s') = %d", *first, hvr_sys->mtime(*first, &t1) ? 0 : -1);
    hvr_debugln("CF: _stat('%s') = %d", *second, hvr_sys->mtime(*second, &t2) ? 0 : -1);
    return;
  }
  logModified(*first, t1);
  logModified(*second, t2);
  if (t1 - t2 > 0) {
    const char* swap = *first;
    *first = *second;
    *second = swap;
  }
}
