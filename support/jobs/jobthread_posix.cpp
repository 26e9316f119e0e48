// The workers' threads on POSIX.
#include <sched.h>

#include "jobthread.h"

// Every open and close of a process takes the one lock of its table of
// descriptors, and workers that compare small files do little else: with
// several of them they wait for that lock more than they work. So each
// worker gets a table of its own, a copy of the process's made as it
// starts (the standard streams with it). No job uses a descriptor that
// another thread opened or opens one for another thread: each opens and
// closes its own files and keeps its own directories, and what all write
// goes through the standard streams. Where the system cannot give a thread
// a table of its own, the shared one serves.
void prepareWorkerThread() {
#if defined(__linux__)
  unshare(CLONE_FILES);
#endif
}
