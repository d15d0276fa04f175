#pragma once
// The poker client's profile for the shared 2D shell.
#include "framework2d/shell/client_profile.h"

namespace poker {

// States 0-7: start, login, six-seat room, five-seat room, channel, waiting
// room, quit, close. The rooms come with their own screens; until then
// their states run nothing.
const fw2d::ClientProfile& pokerProfile();

} // namespace poker
