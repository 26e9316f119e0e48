// Writes the bash completion script of quibble or gemel, with the long
// options of the program's own option table, so that the script offers
// exactly what the program takes. Run by the build: completion PROGRAM.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cmdline.h"
#include "optable.h"

namespace {

// quibble's long names; "=" ends a name whose value is required, so that
// the shell leaves the cursor on the value.
std::vector<std::string> QuibbleWords() {
  std::vector<std::string> words;
  for (const OptionRow& row : optionRows()) {
    if (row.longName == nullptr || row.meaning == nullptr) continue;
    std::string word = std::string("--") + row.longName;
    if (longValueOf(row.kind) == LongValue::REQUIRED) word += '=';
    words.push_back(word);
  }
  return words;
}

// The script: long options for a word that begins with "--" before any "--"
// argument; file names for everything else, a value after "=" included.
void WriteScript(const std::string& program, const std::vector<std::string>& words) {
  std::string list;
  for (const std::string& word : words) list += (list.empty() ? "" : " ") + word;
  const std::string function = "_" + program;
  std::printf(
      "# bash completion for %s: its long options, made from its option table.\n"
      "%s() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} i\n"
      "  COMPREPLY=()\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    [[ ${COMP_WORDS[i]} == -- ]] && return 0\n"
      "  done\n"
      "  [[ $cur == --* ]] || return 0\n"
      "  COMPREPLY=($(compgen -W '%s' -- \"$cur\"))\n"
      "  [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace\n"
      "  return 0\n"
      "}\n"
      "complete -o default -F %s %s\n",
      program.c_str(), function.c_str(), list.c_str(), function.c_str(), program.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "quibble") == 0) {
    WriteScript("quibble", QuibbleWords());
  } else if (argc == 2 && std::strcmp(argv[1], "gemel") == 0) {
    WriteScript("gemel", LongOptionNames());
  } else {
    std::fprintf(stderr, "usage: completion quibble|gemel\n");
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
