// The windows of the quibble engine tests (unit tests and fuzz targets): the
// program's own set-up, made anew for the current options of each case.
#pragma once

#include "compare.h"
#include "quibble.h"

// The engine of the tests, set up by the program's own allocateBuffers.
inline Engine quibbleEngine;

// Releases the records of the previous case and makes the tests' engine ready
// for a first pair under the settings.
inline Engine& makeWindows(const EngineSettings& settings) {
  static bool made = false;
  if (made) freeBuffers(&quibbleEngine);
  allocateBuffers(&quibbleEngine, settings);
  made = true;
  return quibbleEngine;
}
