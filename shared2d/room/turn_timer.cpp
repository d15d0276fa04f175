/*
 * Stamps a caller's timer record with a kind and the current clock time; a reset is a start with
 * kind 0.
 */
#include "shared2d/room/turn_timer.h"

#include "platform/time/clock.h"

namespace shared2d {

void turnTimerReset(TurnTimer& timer) { turnTimerStart(timer, 0); }

void turnTimerStart(TurnTimer& timer, int32_t kind)
{
    timer.kind = kind;
    timer.lastShown = 0;
    timer.startTime = plat::timeGetTime();
}

} // namespace shared2d
