#pragma once
// The poker client's profile for the shared 2D shell.
#include "framework2d/shell/client_profile.h"

namespace poker {

constexpr uint32_t sixSeatRoomState = 2;
constexpr uint32_t fiveSeatRoomState = 3;

// States 0-7: start, login, six-seat room, five-seat room, channel, waiting
// room, quit, close. Each room runs with its window links (user
// information, 1:1 chat, game lobby).
const fw2d::ClientProfile& pokerProfile();

} // namespace poker
