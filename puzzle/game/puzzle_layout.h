#pragma once
// The puzzle room's table of screen rectangles and points. Rectangles are
// {left, top, right, bottom} with all four edges inside; arrays of six are
// indexed by screen slot (0 the own seat's big board, 1-5 the small boards,
// seatScreenSlot). The two clients share every entry but the next-piece box:
// the marble client shows a pair lying side by side, the column client a
// column of three blocks.
#include "framework2d/core/utilities.h"

#include <cstdint>

namespace puzzle {

struct PuzzleRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A point {x, y}, as the flight paths are written.
using PuzzlePoint = fw2d::LinePoint;

inline bool rectContains(const PuzzleRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

struct PuzzleLayout {
    PuzzleRect nameBox[6];
    PuzzleRect line3Box[6];
    PuzzleRect line2Box[6];
    PuzzleRect line4Box[6];
    PuzzleRect avatarBox[6];
    PuzzleRect ownInfoBox;
    PuzzleRect seatPanel[6];
    PuzzleRect boardRect[6];
    PuzzlePoint seatLabelPoint[6];
    PuzzlePoint levelBadgePoint[6];
    PuzzleRect titleBox;
    PuzzleRect nextPieceBox;
    PuzzleRect noItemsBox;
    PuzzleRect resultBox[6];
    PuzzlePoint teamMarkPoint[4];
    PuzzleRect itemSlotsBox;
    PuzzleRect itemTextBox;
    PuzzleRect effectIconsBox[6];
    PuzzleRect shieldIconsBox[6];
    PuzzleRect gaugeBox;
};
static_assert(sizeof(PuzzleLayout) == 1200, "the room's layout table is 1200 bytes");

// Cell sizes in pixels: the own board and a small board.
constexpr int32_t ownCellSize = 27;
constexpr int32_t smallCellSize = 13;

// Fills the table with the marble client's values.
void puzzleRoomLayout(PuzzleLayout& layout);
// The column client's: the marble client's with its own next-piece box.
void hexaRoomLayout(PuzzleLayout& layout);

} // namespace puzzle
