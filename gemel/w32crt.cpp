/*
 * Forwards key input to the platform layer; a failed read becomes an exception.
 */
#include "w32crt.h"

#include <stdexcept>

#include "platform.h"

bool KeyPressed() { return plat::Sys().KeyPressed(); }

char ReadKey() {
  char key = 0;
  if (!plat::Sys().ReadKey(key)) throw std::runtime_error("Invalid handle for console input");
  return key;
}
