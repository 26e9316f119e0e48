// The command line of gemel: its long options, which may stand anywhere
// before "--", and the words left, which are its paths. The table of the
// long options and the lines that --help writes about them are side by side.
#pragma once

#include <string>
#include <vector>

// What the command line asks for.
enum class TWant {
  Run,      // compare the paths
  Help,     // --help
  Version,  // --version
  Error,    // an option error: its message, then the hint, exit code 1
};

// Where a run's exclusion patterns come from: a pattern given on the command
// line, or a file of patterns, one a line.
struct TExclusionSource {
  bool FromFile;
  std::string Text;  // the pattern, or the file's path
};

// The jobs of a run that gives no --jobs, and the value that stands for
// --jobs=auto (the count that the paths' devices allow).
inline constexpr int kJobsAuto = 0;
inline constexpr int kDefaultJobs = kJobsAuto;

struct TCommandLine {
  TWant Want = TWant::Run;
  std::vector<std::string> Words;            // the arguments that are no options, in order
  std::string Error;                         // Want Error: the message, without its line end
  std::vector<TExclusionSource> Exclusions;  // --exclude and --exclude-from, in order
  bool KeepGoing = false;                    // --keep-going
  bool Extra = false;                        // --extra
  int Jobs = kDefaultJobs;                   // --jobs: 1 to kJobsMost, or kJobsAuto
};

// Scans the arguments (without the program name) left to right: the first
// --help or --version, or the first error, ends the scan. An argument of
// "--" and a letter is a long option (an unambiguous prefix of a name will
// do); "--" alone ends the options; every other argument is a word. An
// option that takes a value has it after "=" or as the next argument.
TCommandLine ScanCommandLine(const std::vector<std::string>& args);

// The line that follows an option error on standard error.
inline constexpr const char* kTryHelp = "Try 'gemel --help'.";

// The names of the long options, with their "--" (and a "=" after a
// name that takes a value), in the order of --help (for the shell's
// completion).
std::vector<std::string> LongOptionNames();

// The lines that --help writes after the usage text: a line for each long
// option and for "--"; with bugs, also where bugs are reported.
std::vector<std::string> LongOptionLines(bool bugs);
