// The job count on POSIX. (First form: one job.)
#include "jobcount.h"

int processorCount() { return 1; }
int autoJobCount(const std::vector<std::string>&) { return 1; }
