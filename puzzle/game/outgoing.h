#pragma once
// The room messages the rules send, built byte by byte into the host's send
// buffer. "Queue" leaves a message for the next flush; "send" flushes it
// (and whatever was queued before it) at once.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

void queuePairLanded(PuzzleGame& g, const int32_t columns[2], const int32_t rows[2], uint16_t colour0,
                     uint16_t colour1);
void queueColumnLanded(PuzzleGame& g, int32_t column, int32_t row, const uint16_t colours[3]);
// A message of the header alone, or of one u16 value.
void queueHeaderOnly(PuzzleGame& g, uint16_t code);
void queueOneValue(PuzzleGame& g, uint16_t code, uint16_t value);
inline void flushMessages(PuzzleGame& g) { g.host->flushMessages(); }

struct ItemPlacement {
    uint8_t kind;
    uint8_t column;
    uint8_t row;
};
void queueItemsPlaced(PuzzleGame& g, const ItemPlacement entries[4]);
void queueItemApplied(PuzzleGame& g, uint16_t kind, const uint8_t* data, uint32_t length);
void queueItemUse(PuzzleGame& g, uint8_t target, uint8_t kind, uint16_t returned);

} // namespace puzzle
