// TBdTimer: a millisecond interval timer on the platform's 32-bit tick count
// (plat::TPlatform::TickCount), and WaitMs, a wait that polls it.
#pragma once

#include <cstdint>
#include <functional>

class TBdTimer {
 public:
  uint32_t StartTick = 0;
  int32_t Period = 0;
  // Called by Expired instead of the message pump when set.
  std::function<void()> OnWait;
  bool Running = false;

  // A new timer counts from now with period 0 (so it is expired at once).
  TBdTimer();
  void Start(int32_t period);
  // True once the period has passed; while it has not, serving the pump
  // gives OnWait or the message pump a turn. An elapsed time that reads as
  // negative (a start more than about 24.8 days ago) counts as expired.
  bool Expired(bool servePump);
  // Milliseconds since the last start; the tick count may have wrapped.
  int32_t Elapsed() const;
};

// Returns after ms milliseconds, polling without sleep.
void WaitMs(int32_t ms, bool servePump);
