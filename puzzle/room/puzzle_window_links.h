#pragma once
// The puzzle room and the secondary windows (user information, 1:1 chat,
// game lobby), joined where a puzzle program is put together: the generic
// room functions reach the real windows, and the windows' actions
// (invitations, the expel vote) learn the running room's players and seats
// and tell the room when an expel vote went out.
#include "puzzle/room/puzzle_variant.h"

namespace puzzle {

// Fills the room functions' window links with the real windows and the
// windows' six-seat room with the puzzle room in its screen state.
void linkPuzzleRoomWindows();
// The room's step (puzzleRoomStep), followed by the push of the window
// flags the room wrote.
int puzzleLinkedRoomStep(const PuzzleVariant& variant);

} // namespace puzzle
