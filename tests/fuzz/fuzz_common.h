// What every fuzz target shares, whichever program it exercises: silenced
// standard streams, the report of a broken rule, reading back a scratch file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzcommon {

// The process's own standard error, kept for reports of a broken rule.
inline FILE* realStderr = nullptr;

// In glibc stdout and stderr are plain variables. Pointing them at /dev/null
// silences what the program writes for every input, while libFuzzer (which
// took its stream at start-up) and the sanitizers (which write to descriptor
// 2) still report.
inline void silenceStreams() {
  FILE* sink = fopen("/dev/null", "w");
  if (sink == nullptr) abort();
  realStderr = stderr;
  stdout = sink;
  stderr = sink;
}

[[noreturn]] inline void brokenRule(const char* kind, const char* what, int line) {
  fprintf(realStderr, "%s broken (line %d): %s\n", kind, line, what);
  fflush(realStderr);
  abort();
}

// The whole content of a scratch file written through f.
inline std::string readBack(FILE* f) {
  std::string all;
  char chunk[4096];
  rewind(f);
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) all.append(chunk, n);
  return all;
}

// What a target returns for an input it refuses to run: libFuzzer 15 and
// later keep such inputs out of the corpus, older versions ignore the value.
const int REFUSED = -1;

}  // namespace fuzzcommon
