// File sets: the file-spec list, the compare plan and the directory walk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compare.h"
#include "exclude.h"

// The command line's arguments that are not options, in their order. The
// texts belong to the command line; only the array is owned here.
struct FileSpecList {
  const char** specs = nullptr;
  int count = 0;
};

// Collects a command-line argument that is not an option; room is the number
// of arguments from this one to the last.
void addFileSpec(FileSpecList& list, const char* spec, int room);

// Releases the list's array.
void freeFileSpecs(FileSpecList& list);

// What the run compares. Its texts point into the command line, or are "*".
struct ComparePlan {
  bool single = false;             // two named files: names[0] with names[1]
  std::vector<const char*> names;  // single: the two file names; multiple: the name patterns
  std::string pathA;               // multiple: where files are looked for (ends in a separator)
  std::string pathB;               // multiple: where their namesakes are looked for (likewise)
  int walkDepth = 0;               // levels below path A to visit; negative: no limit
  // Multiple: the names that the walk leaves out in both trees (none when
  // null); the names of the file specs that it matches are no part of names.
  const Exclusions* exclude = nullptr;
  bool extra = false;  // multiple: files that only a second directory holds are reported
};

// Makes the compare plan (single or multiple compare) or ends the program.
ComparePlan planCompare(const FileSpecList& list, int subdirs, const Exclusions* exclude = nullptr,
                        bool extra = false);

// Writes the plan into the debug log.
void dumpFileSpecs(const ComparePlan& plan);

// The comparison of one pair, as compareFiles does it in the run's engine.
using PairCompare =
    std::function<PairOutcome(const char* file1, const char* file2, PairOrigin origin)>;

// The same in the engine of one worker of the run's jobs (0 to jobs - 1).
using WorkerCompare =
    std::function<PairOutcome(int worker, const char* file1, const char* file2, PairOrigin origin)>;

// Runs every comparison of the plan, each pair through compare; returns 1
// when any pair differed (files found only in the second tree never count).
// A walk compares up to jobs pairs at once, with the output of one pair
// after another; a single compare is one pair, on worker 0.
int compareSpecs(const ComparePlan& plan, const WorkerCompare& compare, int jobs);

// compareSpecs one pair at a time.
int compareSpecs(const ComparePlan& plan, const PairCompare& compare);
