// The wildcard match of a name in the last component of a pattern, for the
// layers that match names themselves (the POSIX directory search, the names
// that walks leave out, and the in-memory file system of the tests).
#pragma once

#include <cctype>
#include <cstring>

// The first patLen characters of pat against the whole name: "*" any run of
// characters (the empty run included), "?" one character, every other
// character itself; foldCase compares A-Z equal to a-z.
inline bool wildMatchSpan(const char* pat, size_t patLen, const char* name, bool foldCase) {
  auto same = [foldCase](char p, char n) {
    return p == n || (foldCase && tolower(static_cast<unsigned char>(p)) ==
                                      tolower(static_cast<unsigned char>(n)));
  };
  const char* const patEnd = pat + patLen;
  const char* starPat = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (pat != patEnd && *pat == '*') {
      starPat = ++pat;
      starName = name;
    } else if (pat != patEnd && (*pat == '?' || same(*pat, *name))) {
      ++pat;
      ++name;
    } else if (starPat != nullptr) {
      pat = starPat;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (pat != patEnd && *pat == '*') ++pat;
  return pat == patEnd;
}

inline bool wildMatch(const char* pat, const char* name, bool foldCase = false) {
  return wildMatchSpan(pat, strlen(pat), name, foldCase);
}

// The names that a Windows search pattern matches: wildMatch without regard
// to case, where a trailing ".*" may also match the end of the name, as the
// system's search takes it ("*.*" every name, "a.*" the name "a" as well
// as "a.txt").
inline bool wildMatchWindows(const char* pat, const char* name) {
  size_t len = strlen(pat);
  if (wildMatchSpan(pat, len, name, true)) return true;
  return len >= 2 && pat[len - 2] == '.' && pat[len - 1] == '*' &&
         wildMatchSpan(pat, len - 2, name, true);
}
