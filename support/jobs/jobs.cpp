// The job runner. (First form: every job runs at once on the calling
// thread, and every write goes straight through.)
#include "jobs.h"

size_t jobWrite(const void* data, size_t size, size_t count, FILE* stream) {
  return fwrite(data, size, count, stream);
}

int jobPrintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vfprintf(stream, format, args);
  va_end(args);
  return n;
}

int jobVprintf(FILE* stream, const char* format, va_list args) {
  return vfprintf(stream, format, args);
}

int jobPuts(const char* text, FILE* stream) { return fputs(text, stream); }
int jobPutc(int c, FILE* stream) { return fputc(c, stream); }
int jobFlush(FILE* stream) { return fflush(stream); }
void jobSignal(void (*action)(unsigned value), unsigned value) { action(value); }

namespace {
bool stopAsked = false;
}

void stopAfterThisJob() { stopAsked = true; }
bool jobCancelled() { return false; }
void jobsBeforeExit() {}

struct JobRunner::State {};

JobRunner::JobRunner(int workers) : workers_(workers < 1 ? 1 : workers) {}
JobRunner::~JobRunner() = default;

bool JobRunner::add(Job job) {
  if (stopAsked) return false;
  job(0);
  return true;
}

bool JobRunner::finish() {
  bool ok = !stopAsked;
  stopAsked = false;
  return ok;
}
