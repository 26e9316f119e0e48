// The job runner: worker threads, the list of jobs in order, and the output
// each job holds until its turn.
//
// The list holds a segment for each job and for each stretch of the adding
// thread's writes between two adds. The segment at the front is the head:
// its writes go straight through. Every other segment keeps its calls. When
// the head's job has ended, the thread that ended it (or whichever thread
// ends a job next) retires it, replays what the next segment holds and makes
// that one the head, and so on down the list.
#include "jobs.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "jobthread.h"

namespace {

// A held call, its text (if any) in the segment's bytes.
struct Call {
  enum class Kind : unsigned char { WRITE, PRINTF, PUTS, PUTC, FLUSH, SIGNAL };
  Kind kind;
  FILE* stream;
  size_t offset;
  size_t size;
  void (*action)(unsigned value);
  unsigned value;  // PUTC: the byte; SIGNAL: action's value
};

struct Held {
  std::vector<Call> calls;
  std::string bytes;

  void clear() {
    calls.clear();
    bytes.clear();
  }
};

struct Segment {
  size_t index = 0;               // place in the list
  int worker = 0;                 // the worker that runs the job
  JobRunner::Job job;             // empty for a stretch of the adding thread
  bool done = false;              // the job (or the stretch) has ended; guarded by the run's lock
  bool stops = false;             // the job asked for the run to end after it
  std::mutex lock;                // guards held, dropped and the change to head
  std::condition_variable turn;   // head or dropped changed
  std::atomic<bool> head{false};  // writes go straight through
  bool dropped = false;           // after a stop: nothing of it is written
  Held held;
};

// Writes one held call as the call that made it.
void replay(const Held& held) {
  for (const Call& c : held.calls) {
    const char* text = held.bytes.data() + c.offset;
    switch (c.kind) {
      case Call::Kind::WRITE:
        fwrite(text, 1, c.size, c.stream);
        break;
      case Call::Kind::PRINTF:
        fprintf(c.stream, "%.*s", static_cast<int>(c.size), text);
        break;
      case Call::Kind::PUTS:
        fputs(text, c.stream);
        break;
      case Call::Kind::PUTC:
        fputc(static_cast<int>(c.value), c.stream);
        break;
      case Call::Kind::FLUSH:
        fflush(c.stream);
        break;
      case Call::Kind::SIGNAL:
        c.action(c.value);
        break;
    }
  }
}

}  // namespace

struct JobRunner::State {
  explicit State(int workers) : adder(std::this_thread::get_id()), threaded(workers > 1) {}

  const std::thread::id adder;
  const bool threaded;

  std::mutex lock;              // guards everything below but stopAt
  std::deque<Segment*> list;    // not yet retired, in list order
  std::deque<Segment*> queue;   // jobs not yet started
  std::vector<Segment*> spare;  // retired segments, kept for their buffers
  Segment* open = nullptr;      // the adding thread's stretch that takes its writes
  size_t nextIndex = 0;
  bool advancing = false;                // a thread is retiring segments
  bool closing = false;                  // finish() was called: workers end when the queue is empty
  bool stopped = false;                  // a stopping job was retired
  std::condition_variable work;          // a job was queued, or closing
  std::condition_variable retired;       // the list got shorter
  std::atomic<size_t> stopAt{SIZE_MAX};  // the first job in list order that stops the run
  std::vector<std::thread> threads;
  Held draining;            // what the advancing thread is replaying
  std::vector<int> parked;  // workers whose threads wait for the process to end

  Segment* newSegment();
  Segment* adderSegment();
  void advance(std::unique_lock<std::mutex>& held);
  void dropAfter(size_t index);
  void retire();
  void work_(int worker);
  [[noreturn]] void park(Segment* s);
};

namespace {

// The one run of jobs in progress, if any; and the job this thread runs.
std::atomic<JobRunner::State*> active{nullptr};
thread_local Segment* mine = nullptr;

// The segment that takes this thread's writes, or null when they go
// straight through.
Segment* target() {
  JobRunner::State* run = active.load(std::memory_order_acquire);
  if (run == nullptr || !run->threaded) return nullptr;
  if (mine != nullptr) return mine;
  if (std::this_thread::get_id() != run->adder) return nullptr;
  std::lock_guard<std::mutex> guard(run->lock);
  return run->adderSegment();
}

// Holds a call in s unless s is the head (then false: make the call). The
// text is copied; a segment over the limit waits for its turn.
bool hold(Segment* s, Call call, const char* text, size_t size) {
  if (s == nullptr || s->head.load(std::memory_order_acquire)) return false;
  std::unique_lock<std::mutex> guard(s->lock);
  if (s->head.load(std::memory_order_relaxed)) return false;
  if (s->dropped) return true;
  call.offset = s->held.bytes.size();
  call.size = size;
  s->held.bytes.append(text, size);
  if (call.kind == Call::Kind::PUTS) s->held.bytes.push_back('\0');
  s->held.calls.push_back(call);
  while (s->held.bytes.size() > kJobHoldLimit && !s->head.load(std::memory_order_relaxed) &&
         !s->dropped)
    s->turn.wait(guard);
  return true;
}

Call callOf(Call::Kind kind, FILE* stream) { return {kind, stream, 0, 0, nullptr, 0}; }

thread_local std::string formatted;  // a held fprintf's text, kept from call to call

}  // namespace

Segment* JobRunner::State::newSegment() {
  Segment* s;
  if (spare.empty()) {
    s = new Segment;
  } else {
    s = spare.back();
    spare.pop_back();
  }
  s->index = nextIndex++;
  s->done = false;
  s->stops = false;
  s->head.store(false);
  s->dropped = stopped || stopAt.load() < s->index;
  s->held.clear();
  list.push_back(s);
  return s;
}

Segment* JobRunner::State::adderSegment() {
  if (list.empty()) return nullptr;
  if (open == nullptr) open = newSegment();
  return open;
}

void JobRunner::State::dropAfter(size_t index) {
  for (Segment* s : list) {
    if (s->index <= index) continue;
    std::lock_guard<std::mutex> guard(s->lock);
    s->dropped = true;
    s->held.clear();
    s->turn.notify_all();
  }
  // Jobs not yet started are never run.
  for (Segment* s : queue) s->done = true;
  queue.clear();
}

// Takes the front segment, which has ended, off the list.
void JobRunner::State::retire() {
  Segment* front = list.front();
  list.pop_front();
  if (front->stops && !front->dropped && !stopped) {
    stopped = true;
    dropAfter(front->index);
  }
  front->job = nullptr;
  spare.push_back(front);
  retired.notify_all();
}

// Retires the segments at the front that have ended, writing what each
// holds, and makes the first that has not ended the head. One thread at a
// time does it; held is the run's lock, taken.
void JobRunner::State::advance(std::unique_lock<std::mutex>& held) {
  if (advancing) return;
  advancing = true;
  while (!list.empty()) {
    Segment* front = list.front();
    if (!front->head.load(std::memory_order_relaxed)) {
      std::unique_lock<std::mutex> guard(front->lock);
      // A dropped segment never becomes the head: what it still writes is
      // dropped too.
      if (front->dropped) {
        front->held.clear();
        guard.unlock();
        if (!front->done) break;
        retire();
        continue;
      }
      if (!front->held.calls.empty()) {
        std::swap(draining, front->held);
        guard.unlock();
        held.unlock();
        replay(draining);
        draining.clear();
        held.lock();
        continue;
      }
      front->head.store(true, std::memory_order_release);
      front->turn.notify_all();
    }
    if (!front->done) break;
    retire();
  }
  advancing = false;
}

void JobRunner::State::work_(int worker) {
  std::unique_lock<std::mutex> held(lock);
  for (;;) {
    work.wait(held, [this] { return !queue.empty() || closing; });
    if (queue.empty()) return;
    Segment* s = queue.front();
    queue.pop_front();
    held.unlock();
    if (stopAt.load() >= s->index) {
      s->worker = worker;
      mine = s;
      s->job(worker);
      mine = nullptr;
    }
    held.lock();
    s->done = true;
    advance(held);
  }
}

size_t jobWrite(const void* data, size_t size, size_t count, FILE* stream) {
  if (hold(target(), callOf(Call::Kind::WRITE, stream), static_cast<const char*>(data),
           size * count))
    return count;
  return fwrite(data, size, count, stream);
}

int jobVprintf(FILE* stream, const char* format, va_list args) {
  Segment* s = target();
  if (s == nullptr || s->head.load(std::memory_order_acquire))
    return vfprintf(stream, format, args);
  // Formatted once into the room the thread's text has; again only when
  // the text needs more.
  if (formatted.size() < 256) formatted.resize(256);
  va_list again;
  va_copy(again, args);
  int n = vsnprintf(formatted.data(), formatted.size(), format, again);
  va_end(again);
  if (n < 0) return n;
  if (static_cast<size_t>(n) >= formatted.size()) {
    formatted.resize(static_cast<size_t>(n) + 1);
    vsnprintf(formatted.data(), formatted.size(), format, args);
  }
  if (hold(s, callOf(Call::Kind::PRINTF, stream), formatted.data(), static_cast<size_t>(n)))
    return n;
  // It became the head meanwhile.
  return fprintf(stream, "%.*s", n, formatted.data());
}

int jobPrintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = jobVprintf(stream, format, args);
  va_end(args);
  return n;
}

int jobPuts(const char* text, FILE* stream) {
  if (hold(target(), callOf(Call::Kind::PUTS, stream), text, strlen(text))) return 1;
  return fputs(text, stream);
}

int jobPutc(int c, FILE* stream) {
  Call call = callOf(Call::Kind::PUTC, stream);
  call.value = static_cast<unsigned char>(c);
  if (hold(target(), call, "", 0)) return static_cast<unsigned char>(c);
  return fputc(c, stream);
}

int jobFlush(FILE* stream) {
  if (hold(target(), callOf(Call::Kind::FLUSH, stream), "", 0)) return 0;
  return fflush(stream);
}

void jobSignal(void (*action)(unsigned value), unsigned value) {
  Call call = callOf(Call::Kind::SIGNAL, nullptr);
  call.action = action;
  call.value = value;
  if (!hold(target(), call, "", 0)) action(value);
}

void stopAfterThisJob() {
  JobRunner::State* run = active.load(std::memory_order_acquire);
  if (run == nullptr) return;
  if (!run->threaded) {
    run->stopped = true;
    return;
  }
  Segment* s = mine;
  if (s == nullptr) return;
  s->stops = true;
  size_t at = run->stopAt.load();
  while (s->index < at && !run->stopAt.compare_exchange_weak(at, s->index)) {
  }
}

bool jobCancelled() {
  JobRunner::State* run = active.load(std::memory_order_acquire);
  return run != nullptr && mine != nullptr && run->stopAt.load() < mine->index;
}

void jobsBeforeExit() {
  JobRunner::State* run = active.load(std::memory_order_acquire);
  Segment* s = target();
  if (s == nullptr) return;
  {
    std::unique_lock<std::mutex> guard(s->lock);
    s->turn.wait(guard, [s] { return s->head.load() || s->dropped; });
    if (!s->dropped || mine == nullptr) return;
  }
  // A job before this one stopped the run, so nothing of this job is ever
  // written, and its end is not the process's: the job ends here.
  run->park(s);
}

void JobRunner::State::park(Segment* s) {
  {
    std::unique_lock<std::mutex> held(lock);
    s->done = true;
    parked.push_back(s->worker);
    advance(held);
  }
  // Never destroyed: the thread waits on them until the process ends.
  static std::mutex* const never = new std::mutex;
  static std::condition_variable* const forever = new std::condition_variable;
  std::unique_lock<std::mutex> guard(*never);
  for (;;) forever->wait(guard);
}

void jobsExit(int code) {
  JobRunner::State* run = active.load(std::memory_order_acquire);
  if (run == nullptr || !run->threaded) std::exit(code);
  // Other jobs still run in their engines: nothing may be torn down under
  // them, so the process ends without running the exit handlers.
  fflush(nullptr);
  std::_Exit(code);
}

JobRunner::JobRunner(int workers)
    : workers_(workers < 1 ? 1 : workers), state_(std::make_unique<State>(workers_)) {
  active.store(state_.get(), std::memory_order_release);
  if (!state_->threaded) return;
  for (int i = 0; i < workers_; ++i) {
    state_->threads.emplace_back([this, i] {
      prepareWorkerThread();
      state_->work_(i);
    });
  }
}

JobRunner::~JobRunner() { finish(); }

bool JobRunner::add(Job job) {
  State& run = *state_;
  if (!run.threaded) {
    if (run.stopped) return false;
    job(0);
    return !run.stopped;
  }
  std::unique_lock<std::mutex> held(run.lock);
  if (run.stopped || run.stopAt.load() != SIZE_MAX) return false;
  if (run.open != nullptr) {
    run.open->done = true;
    run.open = nullptr;
    run.advance(held);
  }
  // A bounded list: the adding thread, which lists ahead, waits for the
  // jobs rather than queueing the whole tree.
  const size_t most = static_cast<size_t>(workers_) * 8;
  run.retired.wait(held, [&] { return run.list.size() < most || run.stopped; });
  if (run.stopped) return false;
  Segment* s = run.newSegment();
  s->job = std::move(job);
  run.queue.push_back(s);
  run.work.notify_one();
  // A job at the front of the list is the head from its start, or it would
  // wait for a turn that no other job's end would give it.
  run.advance(held);
  return true;
}

bool JobRunner::finish() {
  State& run = *state_;
  if (active.load() != &run) return !run.stopped;
  if (run.threaded) {
    std::unique_lock<std::mutex> held(run.lock);
    if (run.open != nullptr) {
      run.open->done = true;
      run.open = nullptr;
      run.advance(held);
    }
    run.closing = true;
    run.work.notify_all();
    run.retired.wait(held, [&] { return run.list.empty(); });
    held.unlock();
    for (size_t i = 0; i < run.threads.size(); ++i) {
      bool waits = false;
      for (int w : run.parked) waits = waits || w == static_cast<int>(i);
      if (waits)
        run.threads[i].detach();
      else
        run.threads[i].join();
    }
    run.threads.clear();
    for (Segment* s : run.spare) delete s;
    run.spare.clear();
  }
  active.store(nullptr, std::memory_order_release);
  return !run.stopped;
}
