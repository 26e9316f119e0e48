// Newer-second ordering of a pair (/2).
#pragma once

// Exchanges the two names when the first file was modified later than the second.
void orderNewerSecond(const char** first, const char** second);
