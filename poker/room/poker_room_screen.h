#pragma once
// The six-seat room as the framework's room driver runs it: build, frame and
// quit for roomScreenStep.
#include "framework2d/shell/client_profile.h"

namespace poker {

// The build of the six-seat room (its configuration, then pokerRoomInit).
int pokerSixSeatRoomBuild();
fw2d::RoomDriver pokerSixSeatRoomDriver();
// The step of ScreenState 2.
int pokerSixSeatRoomStep();

} // namespace poker
