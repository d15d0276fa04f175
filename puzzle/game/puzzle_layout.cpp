/*
 * Holds the screen positions of the puzzle room as constant tables and copies them into a
 * PuzzleLayout. The six-entry tables are indexed by screen slot, with the own seat's larger boxes
 * first. hexaRoomLayout fills everything through puzzleRoomLayout and then replaces the one box
 * that differs.
 */
#include "puzzle/game/puzzle_layout.h"

namespace puzzle {
namespace {

constexpr PuzzleRect nameBoxes[6] = {{284, 24, 385, 37},   {572, 15, 640, 28},   {690, 15, 757, 28},
                                     {454, 278, 519, 291}, {572, 278, 636, 291}, {690, 278, 753, 291}};
// From slot 1 on, the avatar box covers the small board's rectangle, so the two share one place on
// the screen.
constexpr PuzzleRect avatarBoxes[6] = {{205, 21, 260, 86},   {556, 79, 661, 262},  {672, 79, 777, 262},
                                       {440, 342, 545, 525}, {556, 342, 661, 525}, {672, 342, 777, 525}};
constexpr PuzzleRect seatPanels[6] = {{204, 9, 421, 87},    {554, 9, 659, 60},    {670, 9, 775, 60},
                                      {438, 272, 543, 323}, {554, 272, 659, 323}, {670, 272, 775, 323}};
// With both edges inside, these hold exactly 8 by 14 cells: 421 - 206 + 1 = 216 = 8 * 27 and 502 -
// 125 + 1 = 378 = 14 * 27 for the own board, 104 by 182 with 13-pixel cells for a small one.
constexpr PuzzleRect boardRects[6] = {{206, 125, 421, 502}, {556, 80, 659, 261},  {672, 80, 775, 261},
                                      {440, 343, 543, 524}, {556, 343, 659, 524}, {672, 343, 775, 524}};
constexpr PuzzlePoint seatLabelPoints[6] = {{390, 30}, {627, 15}, {744, 15}, {510, 279}, {627, 279}, {744, 279}};
constexpr PuzzlePoint levelBadgePoints[6] = {{266, 22}, {555, 13}, {673, 13}, {437, 276}, {555, 276}, {672, 276}};
constexpr PuzzleRect resultBoxes[6] = {{268, 208, 357, 251}, {560, 104, 647, 145}, {676, 104, 763, 145},
                                       {444, 372, 531, 413}, {560, 372, 647, 413}, {676, 372, 763, 413}};
constexpr PuzzlePoint teamMarkPoints[4] = {{14, 101}, {14, 132}, {14, 156}, {14, 180}};
// The own strip is 90 by 18 pixels and the small ones are half that, 45 by 9; the shield strips
// below have the same sizes and stand to the right in the same row.
constexpr PuzzleRect effectIconsBoxes[6] = {{206, 95, 295, 112}, {555, 65, 599, 73},   {671, 65, 715, 73},
                                            {439, 328, 483, 336}, {555, 328, 599, 336}, {671, 328, 715, 336}};
constexpr PuzzleRect shieldIconsBoxes[6] = {{318, 95, 407, 112}, {609, 65, 653, 73},   {725, 65, 769, 73},
                                            {493, 328, 537, 336}, {609, 328, 653, 336}, {725, 328, 769, 336}};

// The name boxes are 14 pixels high, so steps of 16 leave two free pixel rows between lines: top
// 24 to bottom 37 becomes 40 to 53.
constexpr PuzzleRect movedDown(const PuzzleRect& r, int32_t dy) { return {r.left, r.top + dy, r.right, r.bottom + dy}; }

} // namespace

void puzzleRoomLayout(PuzzleLayout& l)
{
    l = PuzzleLayout{};
    for (int32_t k = 0; k < 6; ++k) {
        l.nameBox[k] = nameBoxes[k];
        l.line2Box[k] = movedDown(nameBoxes[k], 16);
        l.line3Box[k] = movedDown(nameBoxes[k], 32);
        l.line4Box[k] = movedDown(nameBoxes[k], 48);
        l.avatarBox[k] = avatarBoxes[k];
        l.seatPanel[k] = seatPanels[k];
        l.boardRect[k] = boardRects[k];
        l.seatLabelPoint[k] = seatLabelPoints[k];
        l.levelBadgePoint[k] = levelBadgePoints[k];
        l.resultBox[k] = resultBoxes[k];
        l.effectIconsBox[k] = effectIconsBoxes[k];
        l.shieldIconsBox[k] = shieldIconsBoxes[k];
    }
    for (int32_t t = 0; t < 4; ++t)
        l.teamMarkPoint[t] = teamMarkPoints[t];
    // One pixel larger than the own board's rectangle on each side.
    l.ownInfoBox = {205, 124, 422, 503};
    l.titleBox = {7, 63, 193, 90};
    l.nextPieceBox = {458, 107, 511, 133};  // two 27-pixel marbles side by side
    l.noItemsBox = {204, 515, 422, 559};
    l.itemSlotsBox = {206, 516, 421, 535};
    l.itemTextBox = {206, 541, 421, 558};
    l.gaugeBox = {173, 124, 190, 267};
}

void hexaRoomLayout(PuzzleLayout& l)
{
    puzzleRoomLayout(l);
    // Has to come after the shared fill, which rewrites the whole table.
    l.nextPieceBox = {472, 124, 498, 204};  // one block wide, three high
}

} // namespace puzzle
