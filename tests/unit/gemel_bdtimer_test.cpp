// TBdTimer on the tick count of the in-memory platform, which the test sets,
// across the 32-bit wrap-around.
#include <gtest/gtest.h>

#include "bdtimer.h"
#include "gemel_memfs.h"

namespace {

class TBdTimerTest : public ::testing::Test {
 protected:
  TMemPlatform clock{TMemPlatform::TKind::Posix};
  TUsePlatform use{clock};
  uint32_t& fakeTicks = clock.Ticks;
};

TEST_F(TBdTimerTest, ANewTimerIsExpiredAndCountsFromItsCreation) {
  fakeTicks = 1000;
  TBdTimer t;
  EXPECT_FALSE(t.Running);
  EXPECT_TRUE(t.Expired(false));
  fakeTicks = 1040;
  EXPECT_EQ(t.Elapsed(), 40);
}

TEST_F(TBdTimerTest, ExpiresWhenThePeriodHasPassedAndServesThePumpBefore) {
  fakeTicks = 5000;
  TBdTimer t;
  int turns = 0;
  t.OnWait = [&] { ++turns; };
  t.Start(250);
  EXPECT_TRUE(t.Running);
  fakeTicks = 5100;
  EXPECT_FALSE(t.Expired(true));
  EXPECT_FALSE(t.Expired(false));
  EXPECT_EQ(turns, 1);
  fakeTicks = 5250;
  EXPECT_TRUE(t.Expired(true));
  EXPECT_EQ(turns, 1);
  // Without a handler of its own the timer gives the message pump its turn.
  t.OnWait = nullptr;
  t.Start(250);
  EXPECT_FALSE(t.Expired(true));
  EXPECT_EQ(clock.PumpTurns, 1);
}

TEST_F(TBdTimerTest, CountsAcrossTheWrapOfTheTickCount) {
  fakeTicks = 0xFFFFFF00u;
  TBdTimer t;
  t.Start(300);
  fakeTicks = 0x00000010u;
  EXPECT_EQ(t.Elapsed(), 0x110);
  EXPECT_FALSE(t.Expired(false));
  fakeTicks = 0x0000002Cu;
  EXPECT_EQ(t.Elapsed(), 300);
  EXPECT_TRUE(t.Expired(false));
}

TEST_F(TBdTimerTest, AnElapsedTimeThatReadsNegativeCountsAsExpired) {
  fakeTicks = 10;
  TBdTimer t;
  t.Start(1000);
  fakeTicks = 10 + 0x80000000u;
  EXPECT_LT(t.Elapsed(), 0);
  EXPECT_TRUE(t.Expired(false));
}

TEST_F(TBdTimerTest, WaitMsReturnsOnceTheTimeHasPassed) {
  clock.TickStep = 1;
  TBdTimer t;
  WaitMs(30, true);
  EXPECT_GE(t.Elapsed(), 30);
  EXPECT_GT(clock.PumpTurns, 0);
}

// The build's own clock.
TEST(WaitMs, ReturnsOnceTheTimeHasPassed) {
  TBdTimer t;
  WaitMs(30, true);
  EXPECT_GE(t.Elapsed(), 30);
}

}  // namespace
