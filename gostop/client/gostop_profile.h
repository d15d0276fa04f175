#pragma once
// The Go-Stop client's profile for the shared 2D shell: its states (1 login,
// 2 room, 3 channel, 4 waiting room, 5 quit, 6 close), version 290, title,
// money classes, three-seat room list, and its versions of the screens and
// windows, installed when the shell starts.
#include "framework2d/shell/client_profile.h"

namespace gostop {

// The states, title, version, money classes, room list and start-up
// settings, with an empty step table (tests fill in the screens they drive).
fw2d::ClientProfile goStopBaseProfile();

// The whole client: every screen's step and the start-up of its windows.
const fw2d::ClientProfile& goStopProfile();

// The start-up of the Go-Stop screens (gsResourcesInit's part beyond the
// framework's): the variants of the login, channel and waiting-room screens
// and of the three windows, the windows themselves and the links; 1, or 0
// after the failing window's box.
int goStopScreensInit(fw2d::WorkPool& pool);

} // namespace gostop
