/*
 * Start stamps the current tick, Expired compares the time since then with Period, and WaitMs
 * spins on Expired until it answers true.
 */
#include "bdtimer.h"

#include "platform.h"

TBdTimer::TBdTimer() {
  Start(0);
  Running = false;
}

void TBdTimer::Start(int32_t period) {
  StartTick = plat::Sys().TickCount();
  Period = period;
  Running = true;
}

int32_t TBdTimer::Elapsed() const {
  // Unsigned subtraction survives a wrap: from 0xFFFFFFF0 to 0x10 gives 32.
  return static_cast<int32_t>(plat::Sys().TickCount() - StartTick);
}

bool TBdTimer::Expired(bool servePump) {
  int32_t e = Elapsed();
  if (e >= Period || e < 0) return true;
  if (servePump) {
    if (OnWait) {
      OnWait();
    } else {
      plat::Sys().ProcessMessages();
    }
  }
  return false;
}

void WaitMs(int32_t ms, bool servePump) {
  TBdTimer timer;
  timer.Start(ms);
  while (!timer.Expired(servePump)) {
  }
}
