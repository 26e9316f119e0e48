#include "w32crt.h"

#include <stdexcept>

#include "platform.h"

bool IsModifierKey(uint16_t code) {
  static const uint16_t modifiers[] = {17, 16, 18, 20, 144, 145};
  for (uint16_t m : modifiers) {
    if (code == m) return true;
  }
  return false;
}

bool KeyPressed() { return plat::Sys().KeyPressed(); }

char ReadKey() {
  char key = 0;
  if (!plat::Sys().ReadKey(key)) throw std::runtime_error("Invalid handle for console input");
  return key;
}
