// Several pairs compared at once, with the output of one compare after
// another. A JobRunner runs the jobs of a list on worker threads; each job
// (one pair, or a run of pairs) writes through the job* calls below instead
// of the stdio calls. The job at the head of the list writes straight
// through as it goes; every later job keeps its writes, flushes and signals,
// in order and each with the kind of call that made it, until its turn
// comes. So the two streams, even joined in one file, get the very calls a
// run of one pair after another makes, in the same order.
//
// The thread that adds the jobs writes into the list too: what it writes
// between two adds comes after the first job's output and before the
// second's. Outside a run of jobs (and in a runner of one worker, which
// runs each job at once on the calling thread) the job* calls are the plain
// stdio calls.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

#if defined(__GNUC__)
#define JOBS_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define JOBS_PRINTF(f, a)
#endif

// A job may hold this many bytes of output; beyond them it waits for its turn.
inline constexpr size_t kJobHoldLimit = size_t{1} << 20;

// The stdio calls of a job, each with the arguments and the result of the
// call it stands for (fwrite, fprintf, vfprintf, fputs, fputc, fflush). A
// held call returns what the call would return on success.
size_t jobWrite(const void* data, size_t size, size_t count, FILE* stream);
int jobPrintf(FILE* stream, const char* format, ...) JOBS_PRINTF(2, 3);
int jobVprintf(FILE* stream, const char* format, va_list args) JOBS_PRINTF(2, 0);
int jobPuts(const char* text, FILE* stream);
int jobPutc(int c, FILE* stream);
int jobFlush(FILE* stream);

// Runs action(value) in its place among the writes (a beep).
void jobSignal(void (*action)(unsigned value), unsigned value);

// Inside a job: once this job's output is written the run stops. No later
// job's output is written, later jobs are cancelled, and the runner takes
// no more jobs. The first job in list order that asks for it wins.
void stopAfterThisJob();

// Inside a job: true once a job before it in the list has stopped the run,
// so that nothing this job does will be written; it may end at once.
// Outside a job: false.
bool jobCancelled();

// Before a fatal end of the process from any thread: waits until everything
// before the caller's place in the list is written, and writes what the
// caller holds; from then on it writes straight through, and no later job's
// output is ever written. Outside a run of jobs it returns at once. The
// caller then writes its message and ends the process.
void jobsBeforeExit();

// Ends the process with code, after jobsBeforeExit and the message. While
// jobs run, the other jobs' threads still work in their engines, so the
// process ends without the exit handlers (every output stream flushed); outside a run of jobs it is
// exit().
[[noreturn]] void jobsExit(int code);

class JobRunner {
 public:
  // A job, given the index (0 to workers() - 1) of the worker that runs
  // it, so that each worker can keep an engine of its own.
  using Job = std::function<void(int worker)>;

  // workers: the threads that run jobs, at least 1. With 1 each job runs at
  // once on the thread that adds it, writing straight through.
  explicit JobRunner(int workers);
  ~JobRunner();  // finish()
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  int workers() const { return workers_; }

  // Adds a job at the end of the list. It may wait while many jobs are
  // queued. False once the run is stopped: the job was not added (or, with
  // one worker, it ran and stopped the run itself).
  bool add(Job job);

  // Waits until every job added has run and all output is written; then the
  // job* calls are the plain stdio calls again. True unless a job stopped
  // the run.
  bool finish();

  struct State;

 private:
  int workers_;
  std::unique_ptr<State> state_;
};
