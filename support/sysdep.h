// The platform layer of quibble and its support library: every service that
// differs between Windows and POSIX is reached through the interface SysDep,
// by the one pointer hvr_sys. sysdep_win32.cpp and sysdep_posix.cpp each
// implement it for their platform (the build compiles one of them); the unit
// tests put an in-memory file system in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "pathrules.h"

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

// What a directory search found.
enum SysFindResult {
  FIND_READ,        // the listing was read whole and at least one entry matches
  FIND_MISSING,     // nothing matches, or the pattern's directory does not exist
  FIND_UNREADABLE,  // the directory could not be listed, or its listing failed part way
};

// A file open for reading: a descriptor or handle of the platform; noFile is
// the failure value.
typedef intptr_t SysFile;
inline constexpr SysFile noFile = -1;

// What an exact path names (see SysDep::entryKind).
enum class EntryKind { NOTHING, FILE, DIRECTORY };

// The identity of an existing directory, the same for every path (links
// included) that leads to it.
struct SysDirId {
  uint64_t volume;
  uint64_t index;
};

class SysDep {
 public:
  // ---- Command line and path forms ----

  // The platform's rules of command lines and paths (windowsRules or
  // posixRules); the calls below ask them.
  virtual const PathRules& rules() const = 0;

  char optChar() const { return rules().optChar; }
  bool isOptionStart(char c) const { return rules().isOptionStart(c); }
  bool isStdin(const char* spec) const { return rules().isStdin(spec); }
  bool shellExpands() const { return rules().shellExpands; }
  char dirSep() const { return rules().dirSep; }
  bool isDirSep(char c) const { return rules().isDirSep(c); }
  bool isPathBreak(char c) const { return rules().isPathBreak(c); }
  bool isBareDrive(const char* path) const { return rules().isBareDrive(path); }
  bool isRoot(const char* fullpath) const { return rules().isRoot(fullpath); }

  // False when the platform cannot use a path this long (Windows: its path
  // limit, the full form included); always true on POSIX.
  virtual bool pathFits(const char* path) = 0;

  // The full form of a path, resolved against the current directory, in
  // memory that the caller frees; nullptr when it cannot be made.
  virtual char* fullPath(const char* path) = 0;

  // ---- Files ----

  // Opens a file for reading raw bytes (no line-end translation); noFile
  // when it cannot be opened. *whole is set true when the file is a regular
  // one, whose reads come back short only at its end. listed: a directory
  // search has just listed path as a file, so a platform that looks at what
  // it opened before reading it may take the listing's word instead.
  virtual SysFile openRead(const char* path, bool listed, bool* whole) = 0;

  // Standard input, opened anew for reading raw bytes (pipes and terminals
  // included); closing it leaves the process's own standard input open.
  // noFile when it cannot be had. *whole as for openRead.
  virtual SysFile openStdin(bool* whole) = 0;

  // Reads up to size bytes into buf: the number read, 0 at the end of the
  // file, -1 on a read error.
  virtual ptrdiff_t readFile(SysFile file, void* buf, size_t size) = 0;

  // Closes a file of openRead or openStdin.
  virtual void closeFile(SysFile file) = 0;

  // Last-modification time of a file in whole seconds since 1970; false when
  // the file's status cannot be read.
  virtual bool mtime(const char* path, int64_t* seconds) = 0;

  // ---- Directory search and directory identity ----

  // Starts a search on a pattern (a path whose last component may hold "*"
  // and "?"). The directory's whole listing is read first, so that a listing
  // cut short is never taken for a complete one: FIND_READ fills the first
  // entry and puts the search in *handle; otherwise *handle is nullptr. A
  // last component without wildcards that reaches a device instead of a
  // file is not found. With namesOnly the caller needs no more than the
  // names and the ATTR_SUBDIR, ATTR_HIDDEN and ATTR_SYSTEM bits: a platform
  // that would read each entry's status for the rest may leave the times and
  // the size 0 and ATTR_READONLY clear where the directory itself tells what
  // an entry is.
  virtual SysFindResult findFirst(const char* pattern, DirEntry* entry, bool namesOnly,
                                  SysFind* handle) = 0;

  // The next entry of the search; false at the end.
  virtual bool findNext(SysFind handle, DirEntry* entry) = 0;

  // Ends a search; harmless on nullptr.
  virtual void findClose(SysFind handle) = 0;

  // Fills the identity of a directory; false when it cannot be read.
  virtual bool dirId(const char* path, SysDirId* id) = 0;

  // What path names, its last component taken as written (never as a
  // pattern, whatever characters it holds): a file, a directory, or nothing
  // that can be read.
  virtual EntryKind entryKind(const char* path) = 0;

  // True when a name matches a pattern by the platform's search rules.
  bool nameMatches(const char* pattern, const char* name) const {
    return rules().nameMatches(pattern, name);
  }

  // ---- Console, clock and time ----

  // True when the stream is an interactive console or terminal.
  virtual bool isConsole(FILE* stream) = 0;

  // Milliseconds from an arbitrary start; only differences are meaningful.
  virtual uint32_t clockMs() = 0;

  // Formats a time of mtime as local time with a strftime format.
  virtual void formatTime(int64_t seconds, const char* format, char* buf, size_t size) = 0;

  // ---- What the unified report needs ----
  // The in-memory doubles of the tests keep these defaults.

  // Reads up to size bytes at offset of a regular file of openRead, leaving
  // the position of its sequential reads where it was: the number read, -1
  // on an error.
  virtual ptrdiff_t readAt(SysFile file, int64_t offset, void* buf, size_t size);

  // Last-modification time of a file in seconds since 1970 and nanoseconds
  // (as fine as the file system keeps it); false when the file's status
  // cannot be read.
  virtual bool mtimeNs(const char* path, int64_t* seconds, int32_t* nanos);

  // The time now, in seconds since 1970 and nanoseconds.
  virtual void now(int64_t* seconds, int32_t* nanos);

  // A time as local calendar time and the offset of the zone from universal
  // time then, in minutes (summer time included); false when it cannot be
  // converted. The doubles keep the default: universal time.
  virtual bool localTime(int64_t seconds, struct tm* local, long* offsetMinutes);

  // Writes a time as local time, "YYYY-MM-DD HH:MM:SS.NNNNNNNNN +ZZZZ" (the
  // offset from universal time in hours and minutes); empty when it cannot
  // be converted.
  void formatStamp(int64_t seconds, int32_t nanos, char* buf, size_t size);

  // Makes standard output carry bytes as written, line ends untranslated
  // (Windows writes a line feed to a text stream as CR LF); nothing on POSIX.
  virtual void rawStdout();

  // True when stream is a terminal that shows colour sequences: one whose
  // terminal type is not "dumb" on POSIX; a console that takes them on
  // Windows, where this turns them on.
  virtual bool colorTerminal(FILE* stream);

  // ---- Memory ----

 protected:
  ~SysDep() = default;
};

// A test's fault in the platform's directory listings: the platform's search
// calls it before each read of a listing's entries (the first read of a
// listing is read 0), with the search's pattern; true makes that read fail
// as a failing disk would. Null, as it stays outside the tests: no faults.
using SysListFault = bool (*)(const char* pattern, unsigned long read);
extern SysListFault hvr_listfault;

// A test's fault in the memory of the path helpers and the sweeper
// (hvr_pathalloc): called with each request, true makes it fail. Null, as it
// stays outside the tests: no faults.
using PathAllocFault = bool (*)(size_t size);
extern PathAllocFault hvr_allocfault;

// The platform's own layer, which lives for the whole run.
SysDep& platformSysDep();

// The layer in use: the platform's own from the start of the process (before
// any static initialiser runs), so that nothing needs setting up. A test puts
// a double in its place and back.
extern SysDep* hvr_sys;
