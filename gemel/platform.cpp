#include "platform.h"

#include <cstdlib>

namespace plat {

namespace {

// Set once at start-up, before any thread of the program's own is started.
TPlatform* current = nullptr;

}  // namespace

TPlatform& Sys() { return current != nullptr ? *current : Native(); }

void Use(TPlatform& platform) { current = &platform; }

std::string GroupingOfList(const std::string& list) {
  std::string grouping;
  const char* p = list.c_str();
  for (;;) {
    char* end;
    const long size = std::strtol(p, &end, 10);
    if (end == p) break;
    if (size <= 0) return grouping;  // 0 repeats the size before it (none: no groups)
    grouping += static_cast<char>(size < kNoMoreGroups ? size : kNoMoreGroups - 1);
    if (*end != ';') break;
    p = end + 1;
  }
  // Without a final 0 the digits left of the last group stay in one run.
  if (!grouping.empty()) grouping += static_cast<char>(kNoMoreGroups);
  return grouping;
}

bool IsModifierKey(uint16_t code) {
  static const uint16_t modifiers[] = {17, 16, 18, 20, 144, 145};
  for (uint16_t m : modifiers) {
    if (code == m) return true;
  }
  return false;
}

}  // namespace plat
