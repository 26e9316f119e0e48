// The workers' threads on Windows: nothing to ready.
#include "jobthread.h"

void prepareWorkerThread() {}
