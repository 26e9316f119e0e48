#include "bdtimer.h"

#include "platform.h"

uint32_t (*BdTickCount)() = plat::TickCount;

TBdTimer::TBdTimer() {
  Start(0);
  Running = false;
}

void TBdTimer::Start(int32_t period) {
  StartTick = BdTickCount();
  Period = period;
  Running = true;
}

int32_t TBdTimer::Elapsed() const { return static_cast<int32_t>(BdTickCount() - StartTick); }

bool TBdTimer::Expired(bool servePump) {
  int32_t e = Elapsed();
  if (e >= Period || e < 0) return true;
  if (servePump) {
    if (OnWait) {
      OnWait();
    } else {
      plat::ProcessMessages();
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
