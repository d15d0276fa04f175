#pragma once
// IntervalTimer: a start time and an interval on the millisecond clock; all
// differences are unsigned 32-bit, so the timers survive the clock's wrap.
#include <cstdint>

namespace fw2d {

struct IntervalTimer {
    uint32_t start = 0;
    uint32_t interval = 0;
};

// True when `ms` milliseconds have passed since start.
bool timerElapsed(const IntervalTimer& timer, uint32_t ms);
// When the interval has passed: restarts the timer at now and returns true.
bool timerTick(IntervalTimer& timer);
// True when the interval has passed; no restart.
bool timerExpired(const IntervalTimer& timer);
// Starts the timer now with the given interval.
void timerStart(IntervalTimer& timer, uint32_t interval);

} // namespace fw2d
