#pragma once
// The poker rooms and the secondary windows (user information, 1:1 chat,
// game lobby), joined where the poker program is put together. The generic
// room functions reach the windows through RoomWindowLinks, so that the
// Go-Stop and puzzle rooms can reuse them without the windows' code; the
// windows' actions (invitations, expel votes) learn the room's players
// through fw2d::windowLinks().
#include "shared2d/room/room_window_links.h"

#include <cstdint>

namespace poker {

// Fills RoomWindowLinks with the real windows (linkRoomWindows) and the
// windows' links with the two rooms in their screen states.
void linkPokerRoomWindows();
// The room functions' push of the window flags (pushRoomWindowFlags).
inline void pokerPushRoomWindowFlags() { shared2d::pushRoomWindowFlags(); }
// The rooms' steps (states 2 and 3), each followed by the push of the
// room's window flags.
int pokerLinkedSixSeatRoomStep();
int pokerLinkedFiveSeatRoomStep();
// The game lobby button of the room: opens or raises the window with the
// room's player count.
void pokerOpenGameLobby();

} // namespace poker
