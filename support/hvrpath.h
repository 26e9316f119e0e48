// Path helpers: joining and splitting paths, telling directories from files.
#pragma once

// Negative when path names an existing directory, 0 when it names nothing,
// positive when it names a file or is a pattern that matches an entry.
int hvr_pathkind(const char* path);
