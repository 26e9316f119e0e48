// The names that a multiple compare leaves out: the patterns of --exclude
// and of the lines of --exclude-from files.
#pragma once

#include <string>
#include <vector>

class Exclusions {
 public:
  // Takes a pattern; one that holds a path separator ends the run with a
  // user alert, for a pattern matches names, never paths.
  void add(const char* pattern);

  // Takes every line of a file as a pattern, but empty lines; a CR before a
  // line feed is no part of its line. A file that cannot be read whole ends
  // the run as a file that does not exist.
  void addFile(const char* path);

  void clear() { patterns_.clear(); }
  bool empty() const { return patterns_.empty(); }
  const std::vector<std::string>& patterns() const { return patterns_; }

  // True when name matches a pattern by the platform's wildcard rules.
  // Allocates nothing.
  bool excludes(const char* name) const;

 private:
  std::vector<std::string> patterns_;
};
