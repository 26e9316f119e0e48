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
