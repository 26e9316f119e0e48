// Path helpers: joining and splitting paths, telling directories from files,
// and the directory search filtered by attributes, on the platform layer in
// use (hvr_sys).
#pragma once

#include "sysdep.h"

// Attribute masks: the hidden, system and subdirectory bits that an entry may
// carry and still be accepted.
enum HvrMask : unsigned {
  HVR_MASK_ALL = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_SUBDIR,      // 22: every entry
  HVR_MASK_FILES = ATTR_READONLY | ATTR_HIDDEN | ATTR_SYSTEM,  // 7: every entry but directories
};

// Memory for the path texts and search records of the path helpers and the
// sweeper, released with free(); null when there is none (hvr_allocfault
// lets a test run out on purpose).
void* hvr_pathalloc(size_t size);

// dir, one separator when needed, and name (a missing or empty name stands
// for "*"), in memory that the caller frees. Ends the program abnormally when
// memory runs out.
char* hvr_filefullname(const char* dir, const char* name);

// The directory part of path (everything before its base name), in memory
// that the caller frees. Ends the program abnormally when memory runs out.
char* hvr_filedir(const char* path);

// The base name of path: past the last separator (or drive colon); empty when
// the last component is "." or "..".
const char* hvr_filebase(const char* path);

// What a path names.
enum PathKind {
  PATH_NOTHING,    // nothing that exists
  PATH_DIRECTORY,  // an existing directory
  PATH_FILE,       // a file, or a pattern that matches at least one entry
};

PathKind hvr_pathkind(const char* path);

// True when text holds a wildcard ("*" or "?").
bool hvr_haswildcard(const char* text);

// True when an entry with this name and these attribute bits passes the mask.
bool hvr_attrmatch(const char* name, unsigned attributes, unsigned mask);

// Starts a search on pattern; true with the first accepted entry, false when
// there is none. The handle is nullptr when the search could not start.
bool hvr_findfirst(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle);

// hvr_findfirst for a caller that needs the names and the kinds only (see
// SysDep::findFirst): the walk's searches, which may save a status look-up
// for every entry. FIND_READ with the first accepted entry; FIND_MISSING
// when no entry is accepted; FIND_UNREADABLE when the directory could not
// be listed whole, which the walk takes as a directory it cannot open.
SysFindResult hvr_findnames(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle);

// True with the next accepted entry, false at the end.
bool hvr_findnext(unsigned mask, DirEntry* entry, SysFind handle);

// Ends a search; harmless on nullptr.
void hvr_findclose(SysFind handle);

// Refuses, with a user alert, a path that the platform cannot use.
void hvr_pathcheck(const char* path);
