// Fuzzes the option environment variable: the input is the value of
// HVR_QUIBBLE, split and scanned by scanEnvironment, then checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quibble_harness.h"

namespace {

// The variable lives in this buffer, handed to putenv once: each input is
// written into it in place. (setenv would keep every old value alive.)
const char prefix[] = "HVR_QUIBBLE=";
char entry[sizeof prefix + 4096];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  memcpy(entry, prefix, sizeof prefix);
  putenv(entry);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An environment value holds no NUL byte.
  char* value = entry + sizeof prefix - 1;
  if (size >= sizeof entry - (sizeof prefix - 1) || memchr(data, '\0', size) != nullptr)
    return fuzz::REFUSED;
  memcpy(value, data, size);
  value[size] = '\0';
  // The variable is split at blanks and tabs only, so a D before either ends its token.
  const char* ends = " \t";
  for (const char* p = value + strspn(value, ends); *p != '\0';) {
    if (fuzz::mayOpenDebugFile(p, ends)) return fuzz::REFUSED;
    p += strcspn(p, ends);
    p += strspn(p, ends);
  }

  int code = fuzz::optionPhase(scanEnvironment);
  fuzz::finish(code);
  return 0;
}
