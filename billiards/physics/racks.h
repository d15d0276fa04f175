#pragma once
// The starting racks of the game types. Each rack clears the motion of the
// balls it uses and marks them in play; the carom racks take the others out
// of play, the pocket racks keep all 16 in play. The callers set the ball
// count and select ball 0.
#include "billiards/services/view_services.h"

namespace billiards {

void rackThreeBall(ViewFields& view);
void rackFourBall(ViewFields& view);
// The object balls in an order drawn from the layer's random generator,
// seeded with the time of day in seconds; ball 8 always at (794, 226).
void rackFifteen(ViewFields& view);
void rackNine(ViewFields& view);

// The rack of a game type (four-ball, fifteen, nine, else three-ball).
void rackForGameType(ViewFields& view);

} // namespace billiards
