#include "readahead.h"

#include <system_error>

#include "platform.h"

TReadAhead::TReadAhead(const std::vector<std::string>& list, TPartnerOf partner)
    : List(list), Partner(partner) {}

TReadAhead::~TReadAhead() {
  if (!Worker.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = true;
  }
  Wake.notify_one();
  Worker.join();
}

void TReadAhead::Turn(size_t i) {
  if (LastSize >= kReadAheadMinimum && !FromDisk) {
    const int64_t elapsed = static_cast<uint32_t>(plat::Sys().TickCount() - LastStart);
    FromDisk = elapsed >= 2 && LastSize / elapsed < kDiskBytesPerMs;
  }
  LastSize = 0;
  std::lock_guard<std::mutex> hold(Lock);
  Current = i;
  bool freed = false;
  while (!Asked.empty() && Asked.front().Index <= i) {
    BytesAhead -= Asked.front().Bytes;
    Asked.pop_front();
    freed = true;
  }
  if (freed) Wake.notify_one();
}

void TReadAhead::After(int64_t size) {
  LastSize = size;
  // The start matters only to a pair that may tell the disk's speed.
  if (size >= kReadAheadMinimum && !FromDisk) LastStart = plat::Sys().TickCount();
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
  if (!Worker.joinable()) {
    try {
      Worker = std::thread(&TReadAhead::Work, this);
    } catch (const std::system_error&) {
      // No thread to be had: the compare goes on without the read-ahead.
      Queue.clear();
      NextToAsk = List.size();
      return;
    }
  }
  hold.unlock();
  Wake.notify_one();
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
      Asked.push_back({ask.Index, bytes});
      BytesAhead += bytes;
    }
  }
}
