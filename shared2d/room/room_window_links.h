#pragma once
// The generic room functions reach the secondary windows (user information,
// 1:1 chat, game lobby) through RoomWindowLinks. A program whose rooms use
// them binds the links to its real windows here; each room's step passes
// the flags the room wrote on to the windows afterwards.
namespace shared2d {

// The room writes the windows' offer flags and the game lobby's player count
// into RoomWindowLinks as plain fields. A field holding this value has no
// write waiting to be passed on.
constexpr int roomWindowFlagUnset = -1;

// Fills RoomWindowLinks with the real windows.
void linkRoomWindows();
// Passes the flags and the count the room wrote since the last call on to
// the user information and game lobby windows, then marks them unset. A
// flag the room did not write keeps whatever the window itself made of it
// (its timer clears the expel offer, the waiting room sets both on entry).
void pushRoomWindowFlags();

} // namespace shared2d
