// Reading ahead of the compare: while one pair is compared, a few threads of
// their own ask the system to bring the files of the pairs after it into its
// cache, so that the disk does not wait for each read in turn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Bytes from the start of each file asked for (the system's own read-ahead
// follows the compare beyond them), and the size of a pair below which no
// pair after it is asked for.
inline constexpr int64_t kReadAheadWindow = int64_t{4} << 20;
inline constexpr int64_t kReadAheadMinimum = int64_t{128} << 10;
// At most this many pairs after the one compared are asked for, and at most
// about this many bytes of them.
inline constexpr size_t kReadAheadPairs = 32;
inline constexpr int64_t kReadAheadBytes = int64_t{64} << 20;
// Threads that ask, each for one pair at a time: a request may wait for the
// disk, which serves several at once far faster than one after another.
inline constexpr size_t kReadAheadThreads = 8;
// A pair compared at fewer bytes a millisecond than this, over two ticks
// or more, was read from disk: the cache gives several times more.
inline constexpr int64_t kDiskBytesPerMs = int64_t{1536} << 10;

// Each file asked for costs an open of its own, which a tree in the cache
// would pay for in vain. So the pairs are asked for only once a pair has
// been read at disk speed, and then only while the pair compared is large
// enough to keep the disk busy. Files are opened only to ask and closed at
// once; every pair opens its files in its own turn, so that what is
// written, and when, stays as without the read-ahead. In a run of jobs each
// worker tells the turns of its own pairs; the pairs asked for are those
// after the furthest pair that a worker has begun.
class TReadAhead {
 public:
  // The name that pairs with a listed file (TRunPaths::PartnerName in a run).
  using TPartnerOf = std::function<std::string(const std::string& entry)>;
  // workers: the workers of the run's jobs (1 for a serial run).
  TReadAhead(const std::vector<std::string>& list, TPartnerOf partner, int workers = 1);
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // The turn of list index i begins on a worker; i grows from call to call
  // of each worker.
  void Turn(int worker, size_t i);
  // The pair of the worker's turn has size bytes in each file.
  void After(int worker, int64_t size);

 private:
  struct TAsk {
    size_t Index;
    std::string First;
    std::string Second;
  };
  struct TAsked {
    size_t Index;
    int64_t Bytes;
  };
  // The pair of a worker's turn, which only that worker touches.
  struct TTurn {
    int64_t LastSize = 0;    // its size, once known
    uint32_t LastStart = 0;  // the tick count when it was
  };
  void Work();

  const std::vector<std::string>& List;
  TPartnerOf Partner;
  std::vector<TTurn> Turns;           // by worker
  std::atomic<bool> FromDisk{false};  // a pair was read at disk speed
  std::mutex Lock;                    // guards what follows
  size_t NextToAsk = 0;               // the list index of the next pair to queue
  std::condition_variable Wake;
  std::deque<TAsk> Queue;    // pairs to ask for
  std::deque<TAsked> Asked;  // pairs asked for, after the turn, by index
  int64_t BytesAhead = 0;    // their bytes
  size_t Current = 0;        // the furthest list index of a turn
  bool Stopping = false;
  std::vector<std::thread> Workers;  // started with the first pair to ask for
};
