#pragma once
// The turn timer of a game room: what the player is being timed for (0 none;
// the kinds are each room's own), the last countdown second written and the
// start time. The poker rooms and the Go-Stop room run these two operations
// on their own timer records of this layout.
#include <cstdint>

namespace shared2d {

struct TurnTimer {
    int32_t kind;
    uint16_t lastShown;
    uint32_t startTime;  // timeGetTime at the start
};

// Kind 0, last shown 0, start time now.
void turnTimerReset(TurnTimer& timer);
// The kind given (0 stops it), last shown 0, start time now.
void turnTimerStart(TurnTimer& timer, int32_t kind);

} // namespace shared2d
