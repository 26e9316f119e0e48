// The job runner: output in list order, the hold limit, stops, fatal ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "jobs.h"

namespace {

// One file that both "streams" of a test write to, so that the order of all
// calls shows in it.
FILE* joined = nullptr;

void beep(unsigned value) { fprintf(joined, "<beep %u>", value); }

std::string readBack(FILE* f) {
  fflush(f);
  std::string text;
  rewind(f);
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  return text;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The writes of job i: every kind of call, some long, with pauses that make
// the jobs end out of order.
void writeJob(int i, FILE* out) {
  jobPrintf(out, "job %d begins\n", i);
  if (i % 3 == 0) pause(3);
  std::string line(static_cast<size_t>(i * 37 % 500), static_cast<char>('a' + i % 26));
  jobWrite(line.data(), 1, line.size(), out);
  jobPutc('\n', out);
  jobPuts("puts line\n", out);
  if (i % 5 == 0) jobSignal(beep, static_cast<unsigned>(i));
  jobFlush(out);
  if (i % 4 == 1) pause(2);
  jobPrintf(out, "%s %d ends\n", "job", i);
}

// Runs n jobs of writeJob under the given workers, the adding thread
// writing between them; returns what the file holds.
std::string runJobs(int workers, int n) {
  joined = tmpfile();
  EXPECT_NE(joined, nullptr);
  {
    JobRunner runner(workers);
    for (int i = 0; i < n; ++i) {
      if (i % 7 == 0) jobPrintf(joined, "adder before %d\n", i);
      runner.add([i](int) { writeJob(i, joined); });
    }
    jobPuts("adder at the end\n", joined);
    EXPECT_TRUE(runner.finish());
  }
  jobPuts("after the run\n", joined);
  std::string text = readBack(joined);
  fclose(joined);
  joined = nullptr;
  return text;
}

TEST(JobRunner, WritesInListOrderUnderEveryWorkerCount) {
  const std::string serial = runJobs(1, 60);
  EXPECT_NE(serial.find("<beep 55>"), std::string::npos);
  for (int workers : {2, 4, 9}) EXPECT_EQ(runJobs(workers, 60), serial) << workers << " workers";
}

TEST(JobRunner, LongFormattedTextsAreHeldWhole) {
  joined = tmpfile();
  const std::string big(100000, 'x');
  {
    JobRunner runner(3);
    runner.add([](int) { pause(20); });
    for (int i = 0; i < 4; ++i)
      runner.add([&big, i](int) { jobPrintf(joined, "%d:%s:%d\n", i, big.c_str(), i); });
  }
  std::string expected;
  for (int i = 0; i < 4; ++i)
    expected += std::to_string(i) + ":" + big + ":" + std::to_string(i) + "\n";
  EXPECT_EQ(readBack(joined), expected);
  fclose(joined);
}

// Jobs that each hold more than the limit: none of them ends before the
// first has written its output, which it writes as the head.
TEST(JobRunner, AFirstJobPastTheHoldLimitWritesOn) {
  joined = tmpfile();
  {
    JobRunner runner(2);
    for (char c : {'x', 'y'}) {
      runner.add([c](int) {
        std::string piece(4096, c);
        for (size_t held = 0; held < 3 * kJobHoldLimit; held += piece.size())
          jobWrite(piece.data(), 1, piece.size(), joined);
      });
    }
  }
  std::string text = readBack(joined);
  ASSERT_EQ(text.size(), 6 * kJobHoldLimit);
  EXPECT_EQ(text.find('y'), 3 * kJobHoldLimit);
  fclose(joined);
}

TEST(JobRunner, AJobPastTheHoldLimitWaitsForItsTurn) {
  joined = tmpfile();
  std::atomic<bool> firstEnded{false};
  std::atomic<bool> secondWroteAllBeforeTurn{false};
  {
    JobRunner runner(2);
    runner.add([&](int) {
      pause(100);
      jobPuts("first\n", joined);
      firstEnded = true;
    });
    runner.add([&](int) {
      std::string piece(4096, 'y');
      for (size_t held = 0; held < 3 * kJobHoldLimit; held += piece.size())
        jobWrite(piece.data(), 1, piece.size(), joined);
      secondWroteAllBeforeTurn = !firstEnded;
    });
  }
  EXPECT_FALSE(secondWroteAllBeforeTurn);
  std::string text = readBack(joined);
  EXPECT_EQ(text.size(), 6 + 3 * kJobHoldLimit);
  EXPECT_EQ(text.substr(0, 6), "first\n");
  fclose(joined);
}

// Jobs stop and stopAt ask for a stop; every job after the first of them
// in list order waits until it is cancelled and then writes.
std::string runStops(int workers, std::vector<int> stops, bool& finished, int& added) {
  joined = tmpfile();
  JobRunner runner(workers);
  added = 0;
  for (int i = 0; i < 40; ++i) {
    bool stops_ = false;
    for (int s : stops) stops_ = stops_ || s == i;
    bool ok = runner.add([i, stops_, first = stops.front()](int) {
      jobPrintf(joined, "job %d\n", i);
      if (stops_) stopAfterThisJob();
      if (i > first)
        for (int k = 0; k < 500 && !jobCancelled(); ++k) pause(10);
      jobPrintf(joined, "job %d %s\n", i, jobCancelled() ? "cancelled" : "ends");
    });
    if (!ok) break;
    ++added;
  }
  finished = runner.finish();
  std::string text = readBack(joined);
  fclose(joined);
  return text;
}

TEST(JobRunner, TheFirstStopInListOrderEndsTheRun) {
  std::string expected;
  for (int i = 0; i <= 5; ++i)
    expected += "job " + std::to_string(i) + "\njob " + std::to_string(i) + " ends\n";
  for (int workers : {1, 4}) {
    bool finished = true;
    int added = 0;
    EXPECT_EQ(runStops(workers, {5, 3 + 17}, finished, added), expected) << workers;
    EXPECT_FALSE(finished);
    if (workers == 1) {
      EXPECT_EQ(added, 5);  // the sixth add finds the run stopped
    }
  }
}

TEST(JobRunner, OutsideARunTheCallsArePlain) {
  joined = tmpfile();
  EXPECT_EQ(jobPrintf(joined, "%d", 42), 2);
  EXPECT_EQ(jobWrite("abc", 1, 3, joined), 3u);
  EXPECT_EQ(jobPutc('z', joined), 'z');
  EXPECT_GE(jobPuts("!", joined), 0);
  EXPECT_FALSE(jobCancelled());
  jobsBeforeExit();
  EXPECT_EQ(readBack(joined), "42abcz!");
  fclose(joined);
}

// A fatal end in job 7: everything before it is written, then its message,
// and nothing of a later job.
void fatalRun(const char* path) {
  joined = fopen(path, "w");
  JobRunner runner(4);
  for (int i = 0; i < 30; ++i) {
    runner.add([i](int) {
      if (i < 7) pause(5);
      jobPrintf(joined, "job %d\n", i);
      if (i == 7) {
        jobsBeforeExit();
        fputs("fatal in 7\n", joined);
        jobsExit(3);
      }
    });
  }
  runner.finish();
  exit(0);
}

TEST(JobRunnerDeath, AFatalEndComesInItsPlace) {
  const std::string path = testing::TempDir() + "jobs_fatal.txt";
  EXPECT_EXIT(fatalRun(path.c_str()), testing::ExitedWithCode(3), "");
  FILE* f = fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string expected;
  for (int i = 0; i <= 7; ++i) expected += "job " + std::to_string(i) + "\n";
  EXPECT_EQ(readBack(f), expected + "fatal in 7\n");
  fclose(f);
  remove(path.c_str());
}

}  // namespace
