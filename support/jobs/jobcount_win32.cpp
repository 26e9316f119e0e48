// TEMPORARY LOCAL TEST PATCH - not to be committed
#include "jobcount.h"

int processorCount() { return 8; }
int autoJobCount(const std::vector<std::string>&) { return 1; }
