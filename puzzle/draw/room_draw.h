#pragma once
// The whole puzzle room screen, composed into the back buffer and presented:
// the board image, the chat pane, the seat panels, the boards (while a game
// runs), the lights and signs of the start, practice and item buttons, the
// title, the open chat line, the popup with the expel-vote page, and the
// buttons that work without a page. The column client's room draws the
// same with its look.
#include "puzzle/draw/puzzle_scene.h"

namespace puzzle {

// Expel-vote page of the room's popup.
constexpr uint32_t expelVotePage = 12;

void puzzleRoomDraw(const PuzzleScene& scene);

// The boards while a game runs: the own board with its gauge, next piece,
// falling piece, result or place, item slots and icons, the other boards
// with their icons and results, and the moving pictures over everything.
void drawOwnBoard(const PuzzleScene& scene);

// The marks of the expel vote's countdown bar after `elapsedMs`: 28 over 15
// seconds, all 28 from then on.
int32_t voteBarMarks(uint32_t elapsedMs);

} // namespace puzzle
