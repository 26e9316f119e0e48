// How many pairs a run compares at once (--jobs).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The most jobs that auto gives, and the largest N that --jobs takes.
inline constexpr int kAutoJobsMost = 8;
inline constexpr int kJobsMost = 1024;

// The processors this process may run on (its affinity), at least 1.
int processorCount();

// What --jobs=auto gives for a run over these paths (files, directories or
// patterns, as typed; an empty path is the current directory): the
// processors, at most kAutoJobsMost, when every path lies on a device
// without seek cost, and 1 when any does not or when it cannot be told.
int autoJobCount(const std::vector<std::string>& paths);

// A count the user asked for (1 to kJobsMost), capped at the processors.
int cappedJobCount(int requested);

// What auto gives on a machine of `processors` processors when
// withoutSeekCost judges each path (the platform's autoJobCount calls it
// with its own judge; the tests with theirs).
int autoJobCountWith(const std::vector<std::string>& paths, int processors,
                     const std::function<bool(const std::string&)>& withoutSeekCost);
