// What the gemel fuzz targets share: silenced standard streams and the
// report of a broken property.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace gfuzz {

// The process's own standard error, kept for reports of a broken property.
inline FILE* realStderr = nullptr;

// In glibc stdout and stderr are plain variables: pointing them at /dev/null
// silences the program's console lines, while libFuzzer and the sanitizers
// still report.
inline void setUp() {
  FILE* sink = fopen("/dev/null", "w");
  if (sink == nullptr) abort();
  realStderr = stderr;
  stdout = sink;
  stderr = sink;
}

[[noreturn]] inline void broken(const char* what, int line) {
  fprintf(realStderr, "gemel property broken (line %d): %s\n", line, what);
  fflush(realStderr);
  abort();
}

#define GFUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : gfuzz::broken(#condition, __LINE__))

// What a target returns for an input it refuses to run.
const int REFUSED = -1;

}  // namespace gfuzz
