// The run sequence of quibble, and the set-up of the engine's windows.
#pragma once

#include "quibble_line.h"

int quibbleMain(int argc, char** argv);

struct OptionSet;

// What the engine reads of the checked options.
EngineSettings engineSettings(const OptionSet& options);

// Gives the engine its settings, creates the records of both windows for them
// (writing the memory estimate to the debug log) and readies the engine for
// its first pair. Memory that cannot be had ends the program.
void allocateBuffers(Engine* engine, const EngineSettings& settings);

// Releases what allocateBuffers made.
void freeBuffers(Engine* engine);
