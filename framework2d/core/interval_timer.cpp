/*
 * Polled timers take the unsigned distance from the stored start to the platform clock: start
 * 0xFFFFFF00 and now 0xF4 still give 500 ms.
 */
#include "framework2d/core/interval_timer.h"

#include "platform/time/clock.h"

namespace fw2d {

bool timerElapsed(const IntervalTimer& timer, uint32_t ms)
{
    return plat::timeGetTime() - timer.start >= ms;
}

bool timerTick(IntervalTimer& timer)
{
    uint32_t now = plat::timeGetTime();
    if (now - timer.start < timer.interval)
        return false;
    // Restarting at now, not at start + interval, drops any overshoot of a late poll.
    timer.start = now;
    return true;
}

bool timerExpired(const IntervalTimer& timer) { return timerElapsed(timer, timer.interval); }

void timerStart(IntervalTimer& timer, uint32_t interval)
{
    timer.start = plat::timeGetTime();
    timer.interval = interval;
}

} // namespace fw2d
