#include "platform.h"

namespace plat {

namespace {

// Set once at start-up, before any thread of the program's own is started.
TPlatform* current = nullptr;

}  // namespace

TPlatform& Sys() { return current != nullptr ? *current : Native(); }

void Use(TPlatform& platform) { current = &platform; }

}  // namespace plat
