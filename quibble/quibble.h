// The run sequence of quibble, and the set-up of the engine's windows.
#pragma once

#include "quibble_line.h"

int quibbleMain(int argc, char** argv);

// Creates the records of both windows for the final options (writing the
// memory estimate to the debug log) and readies the engine for its first
// pair. Memory that cannot be had ends the program.
void allocateBuffers(Engine* engine);

// Releases what allocateBuffers made.
void freeBuffers(Engine* engine);
