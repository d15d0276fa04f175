#pragma once
// Items: the markers a chain puts on the own board, the own item slots, the
// use of the first item on a seat, each item's effect on a board, the
// flights between the seats with the return shields that catch them, and
// the shield marks and floating numbers that show on the boards.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

// The text shown for the first item slot (UTF-8); null for a kind outside 1-16.
const char* itemText(uint32_t kind);

// Once at the end of a landing's chain: item markers on the own board by the
// cells the chain cleared, reported to the server.
void rollItems(PuzzleGame& g, uint32_t cleared);

} // namespace puzzle
