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

// The first item slot used on a seat (items keys, seat clicks, the self key).
void useItem(PuzzleGame& g, uint16_t seat);
// The column client's: the same, its column put back while its swap flies.
inline void hexaUseItem(PuzzleGame& g, uint16_t seat) { useItem(g, seat); }
// Slot 0 thrown away: the others move up, the last becomes free.
void discardFirstItem(PuzzleGame& g);

// An item takes effect on a seat's board. `data` is null when the own client
// applies an item to its own board, else the result data of the seat's
// relayed application (`length` bytes). Leaves itemResultLength at 0, or at
// 144 with the swapped rows in itemResult for an own ItemSwapFields.
void applyItemEffect(PuzzleGame& g, uint16_t seat, uint32_t kind, const uint8_t* data, uint32_t length);
inline void hexaApplyItemEffect(PuzzleGame& g, uint16_t seat, uint32_t kind, const uint8_t* data,
                                uint32_t length)
{
    applyItemEffect(g, seat, kind, data, length);
}

// A flight from one seat's screen slot to another's (seats 0-5).
void itemFlightStart(PuzzleGame& g, uint16_t source, uint16_t target, uint16_t kind, uint16_t returned);
// One frame: flights move (an item reaching the own seat takes effect or is
// caught by a shield), shield marks and floating numbers age, and the
// animation layer is drawn.
void itemFlightsStep(PuzzleGame& g);
inline void hexaItemFlightsStep(PuzzleGame& g) { itemFlightsStep(g); }
void shieldMarkAdd(PuzzleGame& g, uint32_t screenSlot);

// The server says an item flies between two seats: an ItemSwapFields aimed
// at the own seat first keeps the source's rows 0-8 to swap in.
void onItemFlight(PuzzleGame& g, uint16_t source, uint16_t target, uint16_t kind, uint16_t returned);

} // namespace puzzle
