// What the gemel fuzz targets share: silenced standard streams and the
// report of a broken property.
#pragma once

#include "fuzz_common.h"

namespace gfuzz {

inline void setUp() { fuzzcommon::silenceStreams(); }

[[noreturn]] inline void broken(const char* what, int line) {
  fuzzcommon::brokenRule("gemel property", what, line);
}

#define GFUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : gfuzz::broken(#condition, __LINE__))

using fuzzcommon::REFUSED;

}  // namespace gfuzz
