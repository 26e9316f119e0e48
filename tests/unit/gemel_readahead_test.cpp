// The read-ahead thread: started by a pair read at disk speed, over names
// that do not open, and stopped while it still has pairs to ask for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "readahead.h"

namespace {

std::string Partner(const std::string& entry) { return entry + ".2"; }

void Write(const std::string& name, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string block(size, 'x');
  std::fwrite(block.data(), 1, block.size(), f);
  std::fclose(f);
}

// A pair of this size compared over several ticks is one read from disk.
void SlowTurn(TReadAhead& ahead, size_t i) {
  ahead.Turn(i);
  ahead.After(kReadAheadMinimum);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(ReadAhead, AsksOverOddNamesAndStopsWithPairsLeft) {
  const std::string big = "readahead_big.bin";
  Write(big, static_cast<size_t>(kReadAheadMinimum));
  Write(Partner(big), static_cast<size_t>(kReadAheadMinimum));
  // Files, a name that does not exist, one without a partner, and a directory.
  std::vector<std::string> list = {big, big, "readahead_missing.bin", Partner(big), "."};
  for (int i = 0; i < 100; ++i) list.push_back(big);
  // Stopped at once, with pairs queued; and given time to ask for them all.
  for (bool slow : {false, true}) {
    TReadAhead ahead(list, Partner);
    SlowTurn(ahead, 0);
    for (size_t i = 1; i < list.size(); ++i) {
      if (slow) {
        SlowTurn(ahead, i);
      } else {
        ahead.Turn(i);
        ahead.After(kReadAheadMinimum);
      }
    }
  }
  std::remove(big.c_str());
  std::remove(Partner(big).c_str());
}

}  // namespace
