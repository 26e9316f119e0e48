// How a platform writes command lines and paths. These are rules, not
// services: the platform layers and the in-memory double of the tests share
// the two values below, so that tests of either form test the product's own
// rules on any host.
#pragma once

#include <cstring>

#include "wildmatch.h"

struct PathRules {
  char optChar;       // shown in front of an option name ("/" or "-")
  bool slashOptions;  // "/" begins a group of options too, as "-" does
  bool dashIsStdin;   // "-" alone names standard input
  bool shellExpands;  // the shell expands wildcards before the program sees them
  char dirSep;        // the separator written
  bool backslashSep;  // "\" separates components too, as "/" does
  bool drives;        // "D:" drives: a bare drive, ":" ends a directory part
  bool dosNames;      // names match patterns without regard to case, "*.*" every name

  // True when an argument that begins with c is a group of options.
  bool isOptionStart(char c) const { return c == '-' || (slashOptions && c == '/'); }

  // True when a command-line argument is the file name that stands for
  // standard input (where "-" alone does not, it is an empty group of options).
  bool isStdin(const char* spec) const { return dashIsStdin && spec[0] == '-' && spec[1] == '\0'; }

  // True when c separates path components.
  bool isDirSep(char c) const { return c == '/' || (backslashSep && c == '\\'); }

  // True when c ends the directory part of a path: a separator, or the ":"
  // of a drive.
  bool isPathBreak(char c) const { return isDirSep(c) || (drives && c == ':'); }

  // True when path is a bare drive ("D:").
  bool isBareDrive(const char* path) const {
    return drives && path[0] != '\0' && path[1] == ':' && path[2] == '\0';
  }

  // True when a name matches a pattern by the wildcard rules of the
  // platform's directory search: "*" any run of characters, "?" one; with
  // dosNames without regard to case, and a pattern that ends in ".*" also
  // matches the names that the rest matches without a dot ("*.*" matches
  // every name). Allocates nothing.
  bool nameMatches(const char* pattern, const char* name) const {
    return dosNames ? wildMatchWindows(pattern, name) : wildMatch(pattern, name);
  }

  // True when a full path is a root that has no directory entry of its own:
  // "D:\" with drives, else "/".
  bool isRoot(const char* fullpath) const {
    if (!drives) return strcmp(fullpath, "/") == 0;
    return strlen(fullpath) == 3 && fullpath[1] == ':' && fullpath[2] == '\\';
  }
};

// Windows: "/" and "-" begin options, "\" and "/" separate, drives, names
// matched as the system's directory search matches them.
inline constexpr PathRules windowsRules = {'/', true, false, false, '\\', true, true, true};

// POSIX: options begin with "-" ("/" begins an absolute path), "-" names
// standard input, the shell expands wildcards, "/" is the only separator.
inline constexpr PathRules posixRules = {'-', false, true, true, '/', false, false, false};
