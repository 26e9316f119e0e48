#include "readahead.h"

#include <algorithm>
#include <system_error>

#include "platform.h"

TReadAhead::TReadAhead(const std::vector<std::string>& list, TPartnerOf partner, int workers)
    : List(list),
      Partner(std::move(partner)),
      Turns(static_cast<size_t>(workers < 1 ? 1 : workers)) {}

TReadAhead::~TReadAhead() {
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
  }
  Wake.notify_all();
  for (std::thread& worker : Workers) worker.join();
}

void TReadAhead::Turn(int worker, size_t i) {
  TTurn& turn = Turns[static_cast<size_t>(worker)];
  if (turn.LastSize >= kReadAheadMinimum && !FromDisk) {
    const int64_t elapsed = static_cast<uint32_t>(plat::Sys().TickCount() - turn.LastStart);
    if (elapsed >= 2 && turn.LastSize / elapsed < kDiskBytesPerMs) FromDisk = true;
  }
  turn.LastSize = 0;
  std::lock_guard<std::mutex> hold(Lock);
  if (i < Current) return;  // a worker behind the furthest turn
  Current = i;
  bool freed = false;
  while (!Asked.empty() && Asked.front().Index <= i) {
    BytesAhead -= Asked.front().Bytes;
    Asked.pop_front();
    freed = true;
  }
  if (freed) Wake.notify_all();
}

void TReadAhead::After(int worker, int64_t size) {
  TTurn& turn = Turns[static_cast<size_t>(worker)];
  turn.LastSize = size;
  // The start matters only to a pair that may tell the disk's speed.
  if (size >= kReadAheadMinimum && !FromDisk) turn.LastStart = plat::Sys().TickCount();
  if (!FromDisk || size < kReadAheadMinimum || !plat::Sys().CanReadAhead()) return;
  std::unique_lock<std::mutex> hold(Lock);
  // The pair of the turn too, when it was not asked for: both of its files
  // are then read at once.
  if (NextToAsk < Current) NextToAsk = Current;
  bool queued = false;
  while (NextToAsk < List.size() && NextToAsk <= Current + kReadAheadPairs) {
    const std::string& entry = List[NextToAsk];
    Queue.push_back({NextToAsk, entry, Partner(entry)});
    ++NextToAsk;
    queued = true;
  }
  if (!queued) return;
  if (Workers.empty()) {
    try {
      Workers.reserve(kReadAheadThreads);
      while (Workers.size() < kReadAheadThreads) Workers.emplace_back(&TReadAhead::Work, this);
    } catch (const std::exception&) {
      // Fewer threads to be had: those that run do the asking; with none the
      // compare goes on without the read-ahead.
      if (Workers.empty()) {
        Queue.clear();
        NextToAsk = List.size();
        return;
      }
    }
  }
  hold.unlock();
  Wake.notify_all();
}

void TReadAhead::Work() {
  std::unique_lock<std::mutex> hold(Lock);
  for (;;) {
    Wake.wait(hold,
              [this] { return Stopping || (!Queue.empty() && BytesAhead < kReadAheadBytes); });
    if (Stopping) return;
    TAsk ask = std::move(Queue.front());
    Queue.pop_front();
    if (ask.Index < Current) continue;  // compared meanwhile
    hold.unlock();
    const int64_t bytes = plat::Sys().ReadAheadFile(ask.First, kReadAheadWindow) +
                          plat::Sys().ReadAheadFile(ask.Second, kReadAheadWindow);
    hold.lock();
    if (ask.Index > Current) {
      // Threads finish in any order; the turns free the pairs by index.
      auto at = std::upper_bound(Asked.begin(), Asked.end(), ask.Index,
                                 [](size_t index, const TAsked& a) { return index < a.Index; });
      Asked.insert(at, {ask.Index, bytes});
      BytesAhead += bytes;
    }
  }
}
