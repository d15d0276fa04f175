#pragma once
// Another seat's board after a relayed landing or an item: the rule set's
// search runs to rest, with or without the chain number.
#include "puzzle/game/board_grid.h"
#include "puzzle/game/puzzle_game.h"

namespace puzzle {

// Search, removal and gravity until nothing is found; a chain of two or more
// steps shows its number at the last step's point on the seat's small board.
void resolveSeatBoard(PuzzleGame& g, uint16_t seat, MatchSearch search);
// Gravity first, then the same loop without count or number.
void settleSeatBoard(PuzzleGame& g, uint16_t seat, MatchSearch search);

} // namespace puzzle
