// The program body of gemel: banner, usage screen, the two paths, the loop
// over the listed pairs, the totals and the exit code.
#pragma once

#include <string>
#include <vector>

// Exit codes.
inline constexpr int kExitIdentical = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitAnswered = 0;  // --help or --version was answered

// Runs gemel with its command-line arguments (without the program name) and
// returns the exit code. capJobs: --jobs=N runs at most as many jobs as
// there are processors; false runs N whatever their number (for tests).
int GemelMain(const std::vector<std::string>& args, bool capJobs = true);

// The exit code of a run that would end with code, once standard output is
// flushed: when anything written to it was lost, the run says so on
// standard error and fails, whatever it found, so that a lost report never
// looks like a finished verification.
int EndOfOutput(int code);

// Asks the drive of path to eject its medium; true when it accepted.
bool EjectMedia(const std::string& path, bool eject);
