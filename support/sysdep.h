// The platform layer of quibble and its support library: every service that
// differs between Windows and POSIX is reached through these functions only.
// sysdep_win32.cpp and sysdep_posix.cpp implement them; the build picks one.
#pragma once

#include <cstdint>
#include <cstdio>

// The character that texts show in front of an option name ("/" on Windows,
// "-" on POSIX), and the path separator that quibble writes.
extern const char hvr_optchar;
extern const char hvr_dirsep;

// True when an argument that begins with c is a group of options.
bool sys_isoptionstart(char c);

// True when a command-line argument is the file spec that names standard
// input: "-" alone on POSIX; never on Windows, where "-" alone is an empty
// group of options.
bool sys_isstdin(const char* spec);

// Standard input, opened anew for reading raw bytes (pipes and terminals
// included); closing it leaves the process's own standard input open. Null
// when it cannot be had.
FILE* sys_openstdin();

// True when the shell expands wildcards before the program sees them (POSIX),
// so that the names of one pattern arrive with its directory written on each.
bool sys_shellexpands();

// True when c separates path components ("\" and "/" on Windows, "/" on POSIX).
bool sys_isdirsep(char c);

// True when the stream is an interactive console or terminal.
bool sys_isconsole(FILE* stream);

// Milliseconds from an arbitrary start; only differences are meaningful.
uint32_t sys_clockms();

// Last-modification time of a file in whole seconds since 1970; false when
// the file's status cannot be read.
bool sys_mtime(const char* path, int64_t* seconds);

// Formats a time of sys_mtime as local time with a strftime format.
void sys_formattime(int64_t seconds, const char* format, char* buf, size_t size);

// Opens a file for reading raw bytes (no line-end translation); null when it
// cannot be opened.
FILE* sys_openread(const char* path);

// ---- Directory search, full paths and directory identity (file sets) ----

// Attribute bits of a directory entry, as the directory search gives them.
enum SysAttrib : unsigned {
  ATTR_READONLY = 1,
  ATTR_HIDDEN = 2,
  ATTR_SYSTEM = 4,
  ATTR_SUBDIR = 16,
  ATTR_ARCHIVE = 32,
};

// The record that a directory search fills for each entry.
struct DirEntry {
  unsigned attrib;     // ATTR_ bits
  int64_t createTime;  // seconds since 1970
  int64_t accessTime;
  int64_t writeTime;
  uint64_t size;   // bytes
  char name[260];  // the entry's name, terminator included
};

// An open directory search; nullptr is the failure value.
typedef void* SysFind;

// Starts a search on a pattern (a path whose last component may hold "*" and
// "?") and fills the first entry; nullptr when nothing matches.
SysFind sys_findfirst(const char* pattern, DirEntry* entry);

// The next entry of the search; false at the end.
bool sys_findnext(SysFind handle, DirEntry* entry);

// Ends a search; harmless on nullptr.
void sys_findclose(SysFind handle);

// True when c ends the directory part of a path: a separator, and on Windows
// the ":" of a drive.
bool sys_ispathbreak(char c);

// True when path is a bare drive ("D:"); never on POSIX.
bool sys_isbaredrive(const char* path);

// True when a full path (as sys_fullpath gives it) is a root that has no
// directory entry of its own: "D:\" on Windows, "/" on POSIX.
bool sys_isroot(const char* fullpath);

// The full form of a path, resolved against the current directory, in memory
// that the caller frees; nullptr when it cannot be made.
char* sys_fullpath(const char* path);

// False when the platform cannot use a path this long (Windows: its path
// limit, the full form included); always true on POSIX.
bool sys_pathfits(const char* path);

// The identity of an existing directory, the same for every path (links
// included) that leads to it.
struct SysDirId {
  uint64_t volume;
  uint64_t index;
};

// Fills the identity of a directory; false when it cannot be read.
bool sys_dirid(const char* path, SysDirId* id);
