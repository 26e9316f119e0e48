// The directory sweeper: calls a routine for a directory and the directories
// below it, depth first, each directory before its subdirectories.
#pragma once

typedef void (*SweepRoutine)(const char* dir);

// depth 0 is path alone, a positive depth that many levels below it, a
// negative depth no limit. Returns 0 when path is a directory, -1 when it is
// not or when memory ran out at this level. A directory that is already on
// the way from path down to where the walk stands (a link back up the tree)
// is skipped silently.
int sweeper(const char* path, int depth, SweepRoutine routine);
