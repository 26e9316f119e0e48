#include "cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A long option: its name without "--", and its --help line's meaning; none
// for a name taken for an option still to be built, which until then is an
// unknown option.
struct TLongOption {
  const char* Name;
  TWant Want;
  const char* Meaning;
};

const TLongOption kLongOptions[] = {
    {"help", TWant::Help, "Display this text and end."},
    {"version", TWant::Version, "Display the version and the licence, and end."},
    {"exclude", TWant::Error, nullptr},
    {"exclude-from", TWant::Error, nullptr},
    {"keep-going", TWant::Error, nullptr},
    {"extra", TWant::Error, nullptr},
    {"jobs", TWant::Error, nullptr},
};

const char* const kLongIntroduction =
    "Long options (a prefix of a name that begins no other name will do):";
const char* const kEndOfOptions = "End the options; later arguments are paths.";
const char* const kReportBugs =
    "Report bugs on the issue tracker of the quibble and gemel project.";
const size_t kMeaningColumn = 16;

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

}  // namespace

TCommandLine ScanCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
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
    if (option == nullptr || option->Meaning == nullptr)
      return Failed("unknown option '" + arg + "'");
    if (equals != std::string::npos)
      return Failed("option '--" + std::string(option->Name) + "' takes no value");
    line.Want = option->Want;
    return line;
  }
  return line;
}

std::vector<std::string> LongOptionNames() {
  std::vector<std::string> names;
  for (const TLongOption& option : kLongOptions)
    if (option.Meaning != nullptr) names.push_back("--" + std::string(option.Name));
  return names;
}

std::vector<std::string> LongOptionLines(bool bugs) {
  std::vector<std::string> lines = {"", kLongIntroduction};
  for (const TLongOption& option : kLongOptions)
    if (option.Meaning != nullptr)
      lines.push_back(HelpLine("--" + std::string(option.Name), option.Meaning));
  lines.push_back(HelpLine("--", kEndOfOptions));
  if (bugs) {
    lines.push_back("");
    lines.push_back(kReportBugs);
  }
  return lines;
}
