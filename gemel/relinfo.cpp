/*
 * Builds the release stamp from three date constants.
 */
#include "relinfo.h"

#include <cstdint>
#include <cstdio>

namespace {
const uint16_t kReleaseYear = 2002;
const uint8_t kReleaseMonth = 3;
const uint8_t kReleaseDay = 4;
}  // namespace

std::string ReleaseText() {
  char buf[16];
  // The remainder keeps the year to four digits, so buf always suffices.
  std::snprintf(buf, sizeof buf, "%.4u.%02u%02u", unsigned{kReleaseYear} % 10000u,
                unsigned{kReleaseMonth}, unsigned{kReleaseDay});
  return buf;
}
