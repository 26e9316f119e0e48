// File sets: the file-spec list, the compare plan and the directory walk.
#pragma once

// Collects a command-line argument that is not an option; room is the number
// of arguments from this one to the last.
void addFileSpec(const char* spec, int room);

// Makes the compare plan (single or multiple compare) or ends the program.
void planCompare(int subdirs);

// Writes the plan into the debug log.
void dumpFileSpecs();

// Releases the file-spec list.
void freeFileSpecs();

// Runs every comparison of the plan; returns 1 when any pair differed.
int compareSpecs();
