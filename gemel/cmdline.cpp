#include "cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "jobcount.h"

namespace {

// What a long option does: answers (--help, --version), takes a value, or
// is a switch.
enum class TKind { Help, Version, Exclude, ExcludeFrom, KeepGoing, Extra, Jobs };

// A long option: its name without "--", the name of its value (null for
// none), and its --help line's meaning.
struct TLongOption {
  const char* Name;
  TKind Kind;
  const char* Value;
  const char* Meaning;
};

const TLongOption kLongOptions[] = {
    {"exclude", TKind::Exclude, "PATTERN", "Leave out the entries of both trees that match."},
    {"exclude-from", TKind::ExcludeFrom, "FILE", "The same for each pattern of FILE, one a line."},
    {"keep-going", TKind::KeepGoing, nullptr, "Compare every pair; fail at the end if any failed."},
    {"extra", TKind::Extra, nullptr, "Also report what only the copy holds, as failures."},
    {"jobs", TKind::Jobs, "N", "Compare up to N pairs at once (1 to 1024, or auto)."},
    {"help", TKind::Help, nullptr, "Display this text and end."},
    {"version", TKind::Version, nullptr, "Display the version and the licence, and end."},
};

const char* const kLongIntroduction =
    "Long options (a prefix of a name that begins no other name will do):";
const char* const kEndOfOptions = "End the options; later arguments are paths.";
const char* const kReportBugs =
    "Report bugs on the issue tracker of the quibble and gemel project.";
const size_t kMeaningColumn = 24;

// The option of a name or of a prefix of exactly one name (a whole name wins
// over the longer ones it begins); null when there is none, with ambiguous
// set when the prefix begins several.
const TLongOption* FindLongOption(const std::string& name, bool& ambiguous) {
  ambiguous = false;
  const TLongOption* found = nullptr;
  int begun = 0;
  for (const TLongOption& option : kLongOptions) {
    if (std::strncmp(option.Name, name.c_str(), name.size()) != 0) continue;
    if (option.Name[name.size()] == '\0') return &option;
    found = &option;
    ++begun;
  }
  if (begun == 1) return found;
  ambiguous = begun > 1;
  return nullptr;
}

bool IsLongOption(const std::string& arg) {
  return arg.size() > 2 && arg[0] == '-' && arg[1] == '-' &&
         std::isalpha(static_cast<unsigned char>(arg[2]));
}

TCommandLine Failed(const std::string& message) {
  TCommandLine line;
  line.Want = TWant::Error;
  line.Error = message;
  return line;
}

std::string HelpLine(const std::string& option, const char* meaning) {
  std::string line = "  " + option;
  line.resize(std::max(line.size() + 1, kMeaningColumn), ' ');
  return line + meaning;
}

// An option as --help shows it: "--", its name and "=" with the name of
// its value; valueName false leaves the value's name out.
std::string Shown(const TLongOption& option, bool valueName) {
  std::string shown = "--";
  shown += option.Name;
  if (option.Value != nullptr) {
    shown += '=';
    if (valueName) shown += option.Value;
  }
  return shown;
}

// The count of --jobs=value: 1 to kJobsMost in decimal digits, or auto;
// false for anything else.
bool JobsValue(const std::string& value, int& jobs) {
  if (value == "auto") {
    jobs = kJobsAuto;
    return true;
  }
  if (value.empty() || value.size() > 5) return false;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kJobsMost) return false;
  jobs = n;
  return true;
}

}  // namespace

TCommandLine ScanCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool optionsEnded = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (optionsEnded || !IsLongOption(arg)) {
      if (!optionsEnded && arg == "--") {
        optionsEnded = true;
      } else {
        line.Words.push_back(arg);
      }
      continue;
    }
    const size_t equals = arg.find('=');
    bool ambiguous = false;
    const TLongOption* option = FindLongOption(arg.substr(2, equals - 2), ambiguous);
    if (ambiguous) return Failed("option '" + arg + "' is ambiguous");
    if (option == nullptr) return Failed("unknown option '" + arg + "'");
    const std::string name = "--" + std::string(option->Name);
    std::string value;
    if (option->Value == nullptr) {
      if (equals != std::string::npos) return Failed("option '" + name + "' takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (k + 1 < args.size()) {
      value = args[++k];
    } else {
      return Failed("option '" + name + "' requires a value");
    }
    switch (option->Kind) {
      case TKind::Help:
        line.Want = TWant::Help;
        return line;
      case TKind::Version:
        line.Want = TWant::Version;
        return line;
      case TKind::Exclude:
      case TKind::ExcludeFrom:
        line.Exclusions.push_back({option->Kind == TKind::ExcludeFrom, value});
        break;
      case TKind::KeepGoing:
        line.KeepGoing = true;
        break;
      case TKind::Extra:
        line.Extra = true;
        break;
      case TKind::Jobs:
        if (!JobsValue(value, line.Jobs))
          return Failed("invalid value for --jobs: '" + value + "'");
        break;
    }
  }
  return line;
}

std::vector<std::string> LongOptionNames() {
  std::vector<std::string> names;
  for (const TLongOption& option : kLongOptions) names.push_back(Shown(option, false));
  return names;
}

std::vector<std::string> LongOptionLines(bool bugs) {
  std::vector<std::string> lines = {"", kLongIntroduction};
  for (const TLongOption& option : kLongOptions)
    lines.push_back(HelpLine(Shown(option, true), option.Meaning));
  lines.push_back(HelpLine("--", kEndOfOptions));
  if (bugs) {
    lines.push_back("");
    lines.push_back(kReportBugs);
  }
  return lines;
}
