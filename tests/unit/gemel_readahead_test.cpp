// The read-ahead threads: started by a pair read at disk speed, over names
// that do not open, and stopped while they still have pairs to ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gemel_memfs.h"
#include "platform.h"
#include "readahead.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace {

std::string Partner(const std::string& entry) { return entry + ".2"; }

void Write(const std::string& name, size_t size) {
  FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string block(size, 'x');
  std::fwrite(block.data(), 1, block.size(), f);
  std::fclose(f);
}

// The in-memory platform's clock, which moves 10 ms at each reading (so a
// pair of kReadAheadMinimum bytes reads at disk speed), over the build's own
// read-ahead requests, which it logs. With claim set, each request answers
// that many bytes instead of the platform's count.
class TAskLog : public TMemPlatform {
 public:
  TAskLog() : TMemPlatform(TKind::Posix) { TickStep = 10; }
  bool CanReadAhead() override { return true; }
  int64_t ReadAheadFile(const std::string& name, int64_t length) override {
    {
      std::lock_guard<std::mutex> hold(Lock);
      ++InFlight;
    }
    const int64_t got = plat::Native().ReadAheadFile(name, length);
    std::lock_guard<std::mutex> hold(Lock);
    --InFlight;
    Asked.emplace_back(name, got);
    Changed.notify_all();
    return Claim >= 0 ? Claim : got;
  }
  // Waits until count requests have been made; false when they never are.
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> hold(Lock);
    return Changed.wait_for(hold, std::chrono::seconds(60), [&] { return Asked.size() >= count; });
  }
  std::map<std::string, int> Names() {
    std::lock_guard<std::mutex> hold(Lock);
    std::map<std::string, int> names;
    for (const auto& [name, got] : Asked) ++names[name];
    return names;
  }

  std::mutex Lock;  // guards what follows
  std::condition_variable Changed;
  std::vector<std::pair<std::string, int64_t>> Asked;  // name, bytes the platform asked for
  int InFlight = 0;
  int64_t Claim = -1;
};

class ReadAheadTurns : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(big, static_cast<size_t>(kReadAheadMinimum));
    Write(Partner(big), static_cast<size_t>(kReadAheadMinimum));
    // Files, a name that does not exist, one without a partner, and a directory.
    list = {big, big, "readahead_missing.bin", Partner(big), "."};
    for (int i = 0; i < 100; ++i) list.push_back(big);
  }
  void TearDown() override {
    std::remove(big.c_str());
    std::remove(Partner(big).c_str());
  }

  const std::string big = "readahead_big.bin";
  std::vector<std::string> list;
  TAskLog log;
  TUsePlatform use{log};
};

// Each turn waits until the pairs queued so far were asked for: every pair
// after the first is asked for once, over the names that do not open, which
// ask for nothing.
TEST_F(ReadAheadTurns, AsksForEveryPairAfterTheFirstOverOddNames) {
  {
    TReadAhead ahead(list, Partner);
    for (size_t i = 0; i < list.size(); ++i) {
      ahead.Turn(0, i);
      ahead.After(0, kReadAheadMinimum);
      // From the second turn on, the pairs up to kReadAheadPairs ahead.
      const size_t queued = i == 0 ? 0 : std::min(i + kReadAheadPairs, list.size() - 1);
      ASSERT_TRUE(log.WaitFor(2 * queued)) << "turn " << i;
    }
  }
  std::map<std::string, int> expected;
  for (size_t i = 1; i < list.size(); ++i) {
    ++expected[list[i]];
    ++expected[Partner(list[i])];
  }
  EXPECT_EQ(log.Names(), expected);
  const int64_t whole = plat::Native().CanReadAhead() ? kReadAheadMinimum : 0;
  for (const auto& [name, got] : log.Asked)
    EXPECT_EQ(got, name == big || name == Partner(big) ? whole : 0) << name;
}

// Stopped at the second turn with pairs queued and threads waiting, as every
// request fills the whole budget of bytes ahead: it returns, and no request
// is made or running after it. The pair of the turn counts for nothing in
// the budget, so at most one pair for each thread was asked for besides it.
TEST_F(ReadAheadTurns, StopsWithPairsLeft) {
  log.Claim = kReadAheadBytes;
  {
    TReadAhead ahead(list, Partner);
    ahead.Turn(0, 0);
    ahead.After(0, kReadAheadMinimum);
    ahead.Turn(0, 1);
    ahead.After(0, kReadAheadMinimum);
    ASSERT_TRUE(log.WaitFor(1));
  }
  std::lock_guard<std::mutex> hold(log.Lock);
  EXPECT_EQ(log.InFlight, 0);
  EXPECT_GE(log.Asked.size(), 1u);
  EXPECT_LE(log.Asked.size(), 2 * (kReadAheadThreads + 1));
}

#if !defined(_WIN32)
// Asking for a file leaves its time of last access as it was: the compare
// may never reach it (it stops at the first difference).
TEST(ReadAhead, LeavesTheTimeOfLastAccess) {
  const std::string name = "readahead_atime.bin";
  Write(name, static_cast<size_t>(kReadAheadMinimum));
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // Before the last change, so that any read would move it.
  const struct timespec times[2] = {{st.st_mtim.tv_sec - 3600, 0}, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  EXPECT_EQ(plat::Sys().ReadAheadFile(name, kReadAheadWindow), kReadAheadMinimum);
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
  std::remove(name.c_str());
}

// Asking for a file kept in memory changes nothing there: its holes get no
// memory of their own, as they would from a mapping's touch.
TEST(ReadAhead, LeavesTheHolesOfAFileInMemory) {
  const char* dir = "/dev/shm";
  struct statfs fs;
  if (statfs(dir, &fs) != 0 || fs.f_type != 0x01021994)
    GTEST_SKIP() << dir << " is no file system in memory here";
  const std::string name = std::string(dir) + "/gemel_readahead_hole.bin";
  FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(ftruncate(fileno(f), kReadAheadWindow), 0);
  std::fclose(f);
  EXPECT_EQ(plat::Sys().ReadAheadFile(name, kReadAheadWindow), 0);
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_blocks, 0);
  std::remove(name.c_str());
}
#endif

}  // namespace
