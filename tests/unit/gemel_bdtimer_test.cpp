// TBdTimer on a tick count that the test sets, across the 32-bit wrap-around.
#include <gtest/gtest.h>

#include "bdtimer.h"

namespace {

uint32_t fakeTicks = 0;
uint32_t FakeTickCount() { return fakeTicks; }

class TBdTimerTest : public ::testing::Test {
 protected:
  uint32_t (*saved)() = nullptr;
  void SetUp() override {
    saved = BdTickCount;
    BdTickCount = FakeTickCount;
  }
  void TearDown() override { BdTickCount = saved; }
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

TEST(WaitMs, ReturnsOnceTheTimeHasPassed) {
  TBdTimer t;
  WaitMs(30, true);
  EXPECT_GE(t.Elapsed(), 30);
}

}  // namespace
