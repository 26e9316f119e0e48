// TEMPORARY LOCAL TEST PATCH - not to be committed
#include <unistd.h>
#include "jobcount.h"

int processorCount() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }
int autoJobCount(const std::vector<std::string>&) { return processorCount() < 8 ? processorCount() : 8; }
