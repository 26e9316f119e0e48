/*
 * Collects exclusion patterns and tests entry names against them. Add passes the command line's
 * patterns and the lines of pattern files through AddPattern, which refuses path separators;
 * Matches then tries the stored patterns in order with NameMatches until one fits.
 */
#include "exclude.h"

#include <cstring>

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The match of the whole name with the pattern's characters from p to end.
bool MatchRange(const char* p, const char* end, const char* name, bool fold) {
  // Only the latest star is remembered: on a mismatch it takes one more character of name and
  // matching resumes after it. With *ab on aab the star first takes nothing, then a, and ab fits
  // the rest.
  const char* starP = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    // The star is tested first, or a * in name would use it up as a literal.
    if (p != end && *p == '*') {
      starP = ++p;
      starName = name;
    } else if (p != end && (*p == '?' || *p == *name || (fold && Folded(*p) == Folded(*name)))) {
      ++p;
      ++name;
    } else if (starP != nullptr) {
      p = starP;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (p != end && *p == '*') ++p;
  return p == end;
}

}  // namespace

bool NameMatches(const char* pattern, const char* name, const plat::TPathForm& form) {
  const char* end = pattern + std::strlen(pattern);
  if (MatchRange(pattern, end, name, form.DosNames)) return true;
  // The second try drops the final .* so that readme.* also takes readme; the length test keeps
  // end[-2] inside the pattern.
  return form.DosNames && end - pattern >= 2 && end[-2] == '.' && end[-1] == '*' &&
         MatchRange(pattern, end - 2, name, true);
}

bool TExclusions::Matches(const std::string& name) const {
  const plat::TPathForm& form = plat::Sys().Form();
  for (const std::string& pattern : Patterns)
    if (NameMatches(pattern.c_str(), name.c_str(), form)) return true;
  return false;
}

bool TExclusions::AddPattern(const std::string& pattern, std::string& error) {
  const plat::TPathForm& form = plat::Sys().Form();
  for (char c : pattern) {
    if (form.IsSep(c)) {
      error = "--exclude takes a name, not a path: " + pattern;
      return false;
    }
  }
  Patterns.push_back(pattern);
  return true;
}

bool TExclusions::Add(const std::vector<TExclusionSource>& sources, std::string& error) {
  for (const TExclusionSource& source : sources) {
    if (!source.FromFile) {
      if (!AddPattern(source.Text, error)) return false;
      continue;
    }
    // Read-only access that lets others read and write meanwhile.
    const int32_t kShareAllRead = 0x40;
    int32_t handle = 0, code = 0;
    std::string data;
    bool read = plat::Sys().OpenExisting(source.Text, kShareAllRead, handle, code);
    if (read) {
      char block[4096];
      uint32_t got = 0;
      // A failure midway leaves read false, so the file is refused even if some blocks arrived.
      while ((read = plat::Sys().ReadBytes(handle, block, sizeof block, got, code)) && got > 0)
        data.append(block, got);
      plat::Sys().CloseFile(handle);
    }
    if (!read) {
      error = "Exclusion file open error \"" + source.Text + "\"";
      return false;
    }
    size_t from = 0;
    while (from < data.size()) {
      size_t to = data.find('\n', from);
      // A last line without a line feed still counts; from then passes data.size() and ends the
      // loop.
      if (to == std::string::npos) to = data.size();
      size_t cut = to;
      if (cut > from && data[cut - 1] == '\r') --cut;
      if (cut > from && !AddPattern(data.substr(from, cut - from), error)) return false;
      from = to + 1;
    }
  }
  return true;
}
