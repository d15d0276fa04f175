#pragma once
// The poker client's profile for the shared 2D shell.
#include "framework2d/shell/client_profile.h"

namespace poker {

constexpr uint32_t sixSeatRoomState = 2;
constexpr uint32_t fiveSeatRoomState = 3;

// States 0-7: start, login, six-seat room, five-seat room, channel, waiting
// room, quit, close. The five-seat room comes with its own screen; until
// then its state runs nothing.
const fw2d::ClientProfile& pokerProfile();

} // namespace poker
