#include "jobcount.h"

#include <algorithm>

int cappedJobCount(int requested) {
  int n = processorCount();
  return requested < n ? requested : n;
}

int autoJobCountWith(const std::vector<std::string>& paths, int processors,
                     const std::function<bool(const std::string&)>& withoutSeekCost) {
  if (processors <= 1) return 1;  // nothing to judge
  // No path is the current directory, as an empty one is.
  std::vector<std::string> judged = paths.empty() ? std::vector<std::string>{""} : paths;
  for (const std::string& path : judged)
    if (!withoutSeekCost(path)) return 1;
  return std::min(processors, kAutoJobsMost);
}
