// Fuzzes the scanning of command-line arguments and the option checks: the
// input is the argument list, one argument per NUL-separated piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quibble_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  unsetenv("HVR_QUIBBLE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& arg : args)
    if (fuzz::mayOpenDebugFile(arg.c_str(), "")) return fuzz::REFUSED;

  // Arguments that are no options are file specs, which this target leaves
  // alone, as it leaves every argument after "--".
  int code = fuzz::optionPhase([&] {
    for (size_t i = 0; i < args.size(); ++i) {
      const char* next = i + 1 < args.size() ? args[i + 1].c_str() : nullptr;
      TokenUse use = scanOptionToken(args[i].c_str(), OptionSource::COMMAND_LINE, next);
      if (endsRun(use) || use == TokenUse::END) return use;
      if (use == TokenUse::TOOK_NEXT) ++i;
    }
    return TokenUse::OPTIONS;
  });
  fuzz::finish(code);
  return 0;
}
