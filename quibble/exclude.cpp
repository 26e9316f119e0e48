// The names that a multiple compare leaves out.
#include "exclude.h"

#include <cstdio>
#include <new>

#include "swenvs.h"
#include "sysdep.h"

void Exclusions::add(const char* pattern) {
  for (const char* p = pattern; *p != '\0'; ++p)
    if (hvr_sys->isPathBreak(*p))
      hvr_failure(KIND_USER, EXIT_USERERROR, "--exclude takes a name, not a path: %s", pattern);
  try {
    patterns_.emplace_back(pattern);
  } catch (const std::bad_alloc&) {
    hvr_nomem("exclude", __LINE__, "can't make space for exclusion patterns");
  }
}

void Exclusions::addFile(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' does not exist", path);
  // The whole file is read before its patterns are judged, so that the file
  // is closed whatever they are.
  std::vector<std::string> lines(1);
  bool outOfMemory = false;
  try {
    for (int c; (c = fgetc(file)) != EOF;) {
      if (c != '\n') {
        lines.back() += static_cast<char>(c);
        continue;
      }
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  // A read that failed (a directory, a disk error) leaves the list unknown.
  bool failed = ferror(file) != 0;
  fclose(file);
  if (outOfMemory) hvr_nomem("exclude", __LINE__, "can't make space for exclusion patterns");
  if (failed) hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' does not exist", path);
  for (const std::string& line : lines)
    if (!line.empty()) add(line.c_str());
}

bool Exclusions::excludes(const char* name) const {
  for (const std::string& pattern : patterns_)
    if (hvr_sys->nameMatches(pattern.c_str(), name)) return true;
  return false;
}
