#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "gemel.h"
#include "platform.h"

int main(int argc, char** argv) {
  plat::TPlatform& platform = plat::Native();
  platform.AppInitialize();
  plat::Use(platform);
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return GemelMain(args);
  } catch (const std::exception& e) {
    // The one error raised on purpose: console input that cannot be read.
    const int code = EndOfOutput(kExitFailed);
    std::fprintf(stderr, "%s\n", e.what());
    return code;
  }
}
