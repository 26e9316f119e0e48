// The wildcard match of a name in the last component of a pattern, for the
// layers that match names themselves (the POSIX directory search, and the
// in-memory file system of the tests).
#pragma once

#include <cctype>

// "*" any run of characters (the empty run included), "?" one character,
// every other character itself; foldCase compares A-Z equal to a-z.
inline bool wildMatch(const char* pat, const char* name, bool foldCase = false) {
  auto same = [foldCase](char p, char n) {
    return p == n || (foldCase && tolower(static_cast<unsigned char>(p)) ==
                                      tolower(static_cast<unsigned char>(n)));
  };
  const char* starPat = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (*pat == '*') {
      starPat = ++pat;
      starName = name;
    } else if (*pat != '\0' && (*pat == '?' || same(*pat, *name))) {
      ++pat;
      ++name;
    } else if (starPat != nullptr) {
      pat = starPat;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  return *pat == '\0';
}
