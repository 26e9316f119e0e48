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
// a table of its own, the shared one serves. ThreadSanitizer takes a
// descriptor number for one file in the whole process, and would see the
// workers' own files of the same number as one file shared: under it the
// workers keep the shared table.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define JOBS_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define JOBS_THREAD_SANITIZER 1
#endif

void prepareWorkerThread() {
#if defined(__linux__) && !defined(JOBS_THREAD_SANITIZER)
  unshare(CLONE_FILES);
#endif
}
