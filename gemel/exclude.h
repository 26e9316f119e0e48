// The names a run leaves out (--exclude, --exclude-from): patterns of "*"
// and "?" matched against the name of each entry that a walk finds, under
// the rules of the platform's directory search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmdline.h"
#include "platform.h"

class TExclusions {
 public:
  // Adds the patterns of the sources in order: a pattern as given, a file's
  // lines (an empty line and the CR before a line feed are ignored). False,
  // with the message, at the first pattern that holds a separator or the
  // first file that cannot be opened or read.
  bool Add(const std::vector<TExclusionSource>& sources, std::string& error);

  bool Empty() const { return Patterns.empty(); }

  // True when name matches one of the patterns. Allocates nothing.
  bool Matches(const std::string& name) const;

  // The entries of the first tree left out, for the run's "Excluded:" line.
  int32_t Files = 0;
  int32_t Directories = 0;

 private:
  bool AddPattern(const std::string& pattern, std::string& error);
  std::vector<std::string> Patterns;
};

// The match of one name with one pattern under the rules of form: "*" any
// run of characters (the empty run too), "?" one character, every other
// character itself; where the form's directory search knows DOS names,
// letters match without regard to case and a final ".*" may also match
// nothing, so that "*.*" matches every name, with or without a full stop.
bool NameMatches(const char* pattern, const char* name, const plat::TPathForm& form);
