#pragma once
// The two poker rooms as the framework's room driver runs them: build, frame
// and quit for roomScreenStep. Both run the same room code; the build picks
// the configuration, and the records are taken afresh from the screen pool.
#include "framework2d/shell/client_profile.h"

namespace poker {

// The build of the six-seat room (its configuration, then pokerRoomInit).
int pokerSixSeatRoomBuild();
// The build of the five-seat room.
int pokerFiveInit();
fw2d::RoomDriver pokerSixSeatRoomDriver();
fw2d::RoomDriver pokerFiveSeatRoomDriver();
// The step of ScreenState 2.
int pokerSixSeatRoomStep();
// The step of ScreenState 3.
int pokerFiveSeatRoomStep();

} // namespace poker
