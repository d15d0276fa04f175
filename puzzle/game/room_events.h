#pragma once
// What the room's messages do to the game records, once the room has read
// them: the room reset and the game start, garbage rows on the own board and
// on another, another seat's landing, top-out, item markers, effect end and
// shield. The room reads the messages (bounded) and does the chat lines and
// pages; these keep to the board and the seat records, with every seat,
// column and row range-checked.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

constexpr int32_t maxGarbageRows = boardRows;

// The six seats empty and the room-wide counters cleared.
void puzzleRoomReset(PuzzleRoom& room);

// The record side of a game start: every occupied seat plays on an empty
// board, the item state and effect tables are fresh, and the own piece and
// the next one are drawn (the current colours first), the first stage of the
// rule set's speed table starting now.
void startGameRecords(PuzzleGame& g);

// The own seat starts practising while others play, reported to nobody: a
// fresh piece and next piece (current colours first), the first stage, an
// empty board (its markers stay), no items, effects or swap.
void startPractice(PuzzleGame& g);

// N garbage rows on the own board (cut to the board): the board moves up,
// the rows are acknowledged with N as received, then the piece is lifted out
// or the next one comes. Returns the rows applied.
int32_t ownGarbageRows(PuzzleGame& g, uint16_t rows);
// The same push-up on another occupied seat's board.
void seatGarbageRows(PuzzleGame& g, uint16_t seat, uint32_t rows);

// One block of another seat's landing.
struct SeatCell {
    int32_t column;
    int32_t row;
    uint8_t colour;
};
// Another occupied seat's landed piece: the cells inside the board (with
// colours 0-8) are written, then the seat's board resolves and is redrawn.
void seatLanded(PuzzleGame& g, uint16_t seat, const SeatCell* cells, int32_t count);

// A seat topped out: its place (unless the own board already took one) and
// its first dead row. Nothing for an empty seat.
void seatToppedOut(PuzzleGame& g, uint16_t seat);
// Item markers on another seat's board; entries outside the board or with a
// kind outside 1-16 are skipped.
struct SeatMarker {
    uint8_t kind;
    uint8_t column;
    uint8_t row;
};
void seatItemsPlaced(PuzzleGame& g, uint16_t seat, const SeatMarker* markers, int32_t count);
void seatEffectEnded(PuzzleGame& g, uint16_t seat, uint8_t kind);
void seatShieldUsed(PuzzleGame& g, uint16_t seat);

// A board copied from outside: cell codes above 8 and kinds above 16 are
// stored as 0.
void copyBoardFromWire(BoardGrid& grid, const uint8_t* colours, const uint8_t* items);

} // namespace puzzle
