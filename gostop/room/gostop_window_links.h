#pragma once
// The Go-Stop room and the secondary windows (user information, 1:1 chat,
// game lobby), joined where the gostop program is put together: the room
// reaches the windows through the rooms' shared links, and the windows'
// actions (invitations) learn the room's players through
// fw2d::windowLinks()'s room of the room state.

namespace gostop {

// Fills the rooms' links with the real windows and gives the windows the
// room's seats while it runs.
void linkGostopRoomWindows();
// The room's step followed by the push of the room's window flags.
int gsLinkedRoomStep();

} // namespace gostop
