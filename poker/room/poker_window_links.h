#pragma once
// The poker rooms and the secondary windows (user information, 1:1 chat,
// game lobby), joined where the poker program is put together. The generic
// room functions reach the windows through RoomWindowLinks, so that the
// Go-Stop and puzzle rooms can reuse them without the windows' code; the
// windows' actions (invitations, expel votes) learn the room's players
// through fw2d::windowLinks().
#include <cstdint>

namespace poker {

// The room writes the windows' offer flags and the game lobby's player count
// into RoomWindowLinks as plain fields. A field holding this value has no
// write waiting to be passed on.
constexpr int roomWindowFlagUnset = -1;

// Fills RoomWindowLinks with the real windows and the windows' links with
// the two rooms in their screen states.
void linkPokerRoomWindows();
// Passes the flags and the count the room wrote since the last call on to
// the user information and game lobby windows, then marks them unset. A
// flag the room did not write keeps whatever the window itself made of it
// (its timer clears the expel offer, the waiting room sets both on entry).
void pokerPushRoomWindowFlags();
// The rooms' steps (states 2 and 3), each followed by the push of the
// room's window flags.
int pokerLinkedSixSeatRoomStep();
int pokerLinkedFiveSeatRoomStep();
// The game lobby button of the room: opens or raises the window with the
// room's player count.
void pokerOpenGameLobby();

} // namespace poker
