/*
 * Draws the parts of the room screen from a PuzzleScene: the room gives the state, the layout the
 * positions, the look the piece shape, links and frame bases, and the screen the sprites. Callers
 * name screen slots, and seatOfSlot turns a slot into a seat or noSeat; slot 0 is the own board.
 * Functions that take a Blit paint through drawPicture, and with Blit::Clipped the caller must
 * have set the sprite clip rectangle. Text needs an open drawing pass, which DrawPass supplies.
 * The room's state is only read.
 */
#include "puzzle/draw/board_draw.h"

#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "puzzle/draw/room_texts.h"
#include "puzzle/game/items.h"
#include "puzzle/game/marble_rules.h"

#include <algorithm>

namespace puzzle {
namespace {

constexpr int32_t iconStep = 18;       // own item, effect and shield icons
constexpr int32_t smallIconStep = 9;   // other seats' icons
// The icon and mark limits cap what is drawn, not what the room may hold: seven shields still show
// five icons.
constexpr int32_t maxShieldIcons = 5;
constexpr int32_t maxGaugeMarks = 8;
constexpr int32_t gaugeStep = 18;

// Code 0 and codes past the last one draw nothing. The code is added to a base frame, so others
// would pick an unrelated picture.
bool isCell(uint32_t code) { return code >= 1 && code <= lastCellCode; }
// Testing `a` alone is enough, because equality makes `b` the same colour. Cells that are no
// colour never join, even when equal.
bool joins(uint32_t a, uint32_t b) { return isColour(uint8_t(a)) && a == b; }

// One piece cell of the own board (also the falling piece), left out above
// the top row and outside the columns.
void drawOwnCell(const PuzzleScene& s, Blit blit, int32_t column, int32_t row, uint32_t code)
{
    if (!insideBoard(column, row) || !isCell(code))
        return;
    const PuzzlePoint p = ownCellPoint(*s.layout, column, row);
    drawPicture(s, blit, p.x, p.y, FrameOwnCell + int32_t(code));
}

// `column` is the left one of the two cells, and the picture starts at its corner. The frames for
// successive colours are two apart, so colour 3 uses FrameLinkSide + 6.
void drawSideLink(const PuzzleScene& s, Blit blit, int32_t column, int32_t row, uint32_t colour)
{
    const PuzzlePoint p = ownCellPoint(*s.layout, column, row);
    drawPicture(s, blit, p.x, p.y, FrameLinkSide + 2 * int32_t(colour));
}

// `row` is the lower one of the two cells; drawOwnCells passes the cell whose upper neighbour
// matches.
void drawStackedLink(const PuzzleScene& s, Blit blit, int32_t column, int32_t row, uint32_t colour)
{
    const PuzzlePoint p = ownCellPoint(*s.layout, column, row);
    drawPicture(s, blit, p.x, p.y, FrameLinkStacked + 2 * int32_t(colour));
}

void drawPair(const PuzzleScene& s, Blit blit)
{
    const PuzzleRoom& r = *s.room;
    // The mask keeps the index within the four orientations. Each entry holds column and row
    // offsets for the first marble, then for the second.
    const int32_t* d = pairOffsets[r.orientation & 3];
    const int32_t c0 = r.pieceColumn + d[0], r0 = r.pieceRow + d[1];
    const int32_t c1 = r.pieceColumn + d[2], r1 = r.pieceRow + d[3];
    drawOwnCell(s, blit, c0, r0, r.pieceColours[0]);
    drawOwnCell(s, blit, c1, r1, r.pieceColours[1]);
    // The link joins two marbles that both show.
    if (!s.look->links || !joins(r.pieceColours[0], r.pieceColours[1]) || !insideBoard(c0, r0) ||
        !insideBoard(c1, r1))
        return;
    // The link is placed by the piece's own position, not by either marble. This relies on
    // `pairOffsets` keeping that position at the left or lower cell of the pair.
    if (pairLying(r.orientation))
        drawSideLink(s, blit, r.pieceColumn, r.pieceRow, r.pieceColours[0]);
    else
        drawStackedLink(s, blit, r.pieceColumn, r.pieceRow, r.pieceColours[0]);
}

// Block 0 is the lowest, since rows count upwards. While the piece enters, drawOwnCell leaves out
// the blocks still above the top row.
void drawColumn(const PuzzleScene& s, Blit blit)
{
    const PuzzleRoom& r = *s.room;
    for (int32_t block = 0; block < 3; ++block)
        drawOwnCell(s, blit, r.pieceColumn, r.pieceRow + block, r.pieceColours[block]);
}

} // namespace

bool popupPageShown()
{
    const uint32_t key = fw2d::mainPopup().currentKey;
    return key != 0 && key != fw2d::popupNoPage;
}

bool ownPlayOnScreen(const PuzzleRoom& room)
{
    return room.gameRunning && !room.endCountdown && ownBoardInPlay(room) && !popupPageShown();
}

// `mine_` is settled before drawBegin, when a missing painter still means that no pass is open. A
// nested DrawPass finds the painter, changes nothing and leaves the closing to the outer one.
DrawPass::DrawPass() : mine_(fw2d::drawDC() == nullptr)
{
    if (!mine_)
        return;
    fw2d::drawBegin();
    // The painter is asked for again and may still be null after drawBegin, so the background mode
    // is set only when there is one.
    if (plat::TextPainter* dc = fw2d::drawDC())
        dc->setBkMode(plat::TRANSPARENT);
}

DrawPass::~DrawPass()
{
    if (mine_)
        fw2d::drawEnd();
}

void drawPicture(const PuzzleScene& s, Blit blit, int32_t x, int32_t y, int32_t frame)
{
    if (blit == Blit::Clipped)
        fw2d::spriteDrawClipped(s.screen->gameSprites, x, y, frame);
    else
        fw2d::spriteDraw(s.screen->gameSprites, x, y, frame);
}

// The board's bottom edge is included, hence the - 1. With a cell size of 20 and a bottom of 399,
// row 0 would start at 380 and row 1 at 360.
PuzzlePoint ownCellPoint(const PuzzleLayout& l, int32_t column, int32_t row)
{
    return {l.boardRect[0].left + ownCellSize * column, l.boardRect[0].bottom - (ownCellSize - 1) - ownCellSize * row};
}

PuzzlePoint smallCellPoint(const PuzzleLayout& l, int32_t slot, int32_t column, int32_t row)
{
    const PuzzleRect& b = l.boardRect[slot];
    return {b.left + smallCellSize * column, b.bottom - (smallCellSize - 1) - smallCellSize * row};
}

// Callers compare the result with noSeat before they index the seats; an empty slot then draws
// nothing.
uint16_t seatOfSlot(const PuzzleRoom& room, int32_t slot)
{
    const int32_t seat = seatInScreenSlot(room, slot);
    return seatOccupied(room, uint32_t(seat)) ? uint16_t(seat) : noSeat;
}

bool seatInGame(const PuzzleSeat& seat)
{
    return seat.state == SeatPlaying || seat.state == SeatToppedOut || seat.state == SeatPractice;
}

// Works in three passes over the board, so that links lie over both of their cells and markers
// over the links. In a single pass a neighbour drawn later would cover part of a link. The own
// seat must exist, as it is used as an index unchecked.
void drawOwnCells(const PuzzleScene& s, Blit blit)
{
    const BoardGrid& g = s.room->seats[s.room->ownSeat].grid;
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t column = 0; column < boardColumns; ++column)
            drawOwnCell(s, blit, column, row, g.colourPlane[cellIndex(column, row)]);
    if (s.look->links)
        for (int32_t row = 0; row < boardRows; ++row)
            for (int32_t column = 0; column < boardColumns; ++column) {
                const uint8_t c = g.colourPlane[cellIndex(column, row)];
                // Each cell looks only to its right and upwards, so a pair of neighbours is linked
                // once. The bounds tests come first and keep the lookup inside the grid in the
                // last column and the top row.
                if (column + 1 < boardColumns && joins(c, g.colourPlane[cellIndex(column + 1, row)]))
                    drawSideLink(s, blit, column, row, c);
                if (row + 1 < boardRows && joins(c, g.colourPlane[cellIndex(column, row + 1)]))
                    drawStackedLink(s, blit, column, row, c);
            }
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t column = 0; column < boardColumns; ++column) {
            const uint8_t k = g.itemPlane[cellIndex(column, row)];
            if (!isItemKind(k))
                continue;
            const PuzzlePoint p = ownCellPoint(*s.layout, column, row);
            drawPicture(s, blit, p.x, p.y, s.look->ownMarkerBase + k);
        }
}

bool fallingPieceShown(const PuzzleRoom& r)
{
    // Popup pages are not considered here, unlike in ownPlayOnScreen.
    return r.gameRunning && !r.endCountdown && ownBoardInPlay(r) && r.resolvePhase == PhaseFalling &&
           r.swapTarget == noSwapTarget;
}

void drawFallingPiece(const PuzzleScene& s, Blit blit)
{
    if (!fallingPieceShown(*s.room))
        return;
    if (s.look->piece == PieceShape::Pair)
        drawPair(s, blit);
    else
        drawColumn(s, blit);
}

// A pair lies side by side in the box, with its link drawn last so that it covers both marbles. A
// column stands: block 0 goes to box.top + 2 * ownCellSize, block 2 to box.top.
void drawNextPieceCells(const PuzzleScene& s, Blit blit)
{
    const PuzzleRoom& r = *s.room;
    const PuzzleRect& box = s.layout->nextPieceBox;
    const uint16_t* next = r.nextColours;
    if (s.look->piece == PieceShape::Pair) {
        if (isCell(next[0]))
            drawPicture(s, blit, box.left, box.top, FrameOwnCell + next[0]);
        if (isCell(next[1]))
            drawPicture(s, blit, box.left + ownCellSize, box.top, FrameOwnCell + next[1]);
        if (s.look->links && joins(next[0], next[1]))
            drawPicture(s, blit, box.left, box.top, FrameLinkSide + 2 * next[0]);
        return;
    }
    // Bottom to top: the bottom block lowest in the box.
    for (int32_t block = 0; block < 3; ++block)
        if (isCell(next[block]))
            drawPicture(s, blit, box.left, box.top + ownCellSize * (2 - block), FrameOwnCell + next[block]);
}

// Markers get a second pass so that no cell covers them. Small boards show no links, whatever the
// look says.
void drawSmallCells(const PuzzleScene& s, int32_t slot, Blit blit)
{
    const uint16_t seat = seatOfSlot(*s.room, slot);
    if (seat == noSeat)
        return;
    const BoardGrid& g = s.room->seats[seat].grid;
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t column = 0; column < boardColumns; ++column) {
            const uint8_t c = g.colourPlane[cellIndex(column, row)];
            if (!isCell(c))
                continue;
            const PuzzlePoint p = smallCellPoint(*s.layout, slot, column, row);
            drawPicture(s, blit, p.x, p.y, FrameSmallCell + c);
        }
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t column = 0; column < boardColumns; ++column) {
            const uint8_t k = g.itemPlane[cellIndex(column, row)];
            if (!isItemKind(k))
                continue;
            const PuzzlePoint p = smallCellPoint(*s.layout, slot, column, row);
            drawPicture(s, blit, p.x, p.y, s.look->smallMarkerBase + k);
        }
}

void drawPlacePicture(const PuzzleScene& s, int32_t slot, Blit blit)
{
    const uint16_t seat = seatOfSlot(*s.room, slot);
    if (seat == noSeat || s.room->seats[seat].state != SeatToppedOut)
        return;
    const uint16_t place = s.room->seats[seat].place;
    // The place is added to a base frame, so a seat without a valid place shows no picture. Places
    // count from 1.
    if (place < 1 || place > seatCount)
        return;
    const PuzzleRect& b = s.layout->boardRect[slot];
    if (slot == 0)
        drawPicture(s, blit, b.left + ownCellSize, b.top + 2 * ownCellSize, FrameOwnPlace + place);
    else
        drawPicture(s, blit, b.left + smallCellSize, b.top + 2 * smallCellSize, FrameSmallPlace + place);
}

void drawResult(const PuzzleScene& s, int32_t slot)
{
    const uint16_t seat = seatOfSlot(*s.room, slot);
    if (seat == noSeat)
        return;
    const PuzzleSeat& p = s.room->seats[seat];
    const PuzzleRect& b = s.layout->boardRect[slot];
    const PuzzleRect& box = s.layout->resultBox[slot];
    const bool own = slot == 0;
    // The place picture keeps the same spot in cells on both board sizes, one cell in and two
    // down, so only the cell size and the base frame differ.
    const int32_t cell = own ? ownCellSize : smallCellSize;
    const int32_t placeBase = own ? FrameOwnPlace : FrameSmallPlace;
    const fw2d::SpriteSet& sprites = s.screen->gameSprites;
    // A winner shows place 1 whatever its place; a loser without a place
    // shows no place picture.
    if (p.resultWon)
        fw2d::spriteDraw(sprites, b.left + cell, b.top + 2 * cell, placeBase + 1);
    else if (p.place >= 1 && p.place <= seatCount)
        fw2d::spriteDraw(sprites, b.left + cell, b.top + 2 * cell, placeBase + p.place);
    // The half-blended backdrop has to come before the opaque panel, which would otherwise be
    // dimmed by it.
    fw2d::spriteDrawHalf(sprites, box.left, box.top, p.resultWon ? FrameWinBackdrop : FrameLossBackdrop);
    fw2d::spriteDraw(sprites, box.left, box.top, p.resultWon ? FrameWinPanel : FrameLossPanel);
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(255, 255, 255);
    // The text is aligned to its right end, so longer amounts grow to the left and stay 10 pixels
    // off the box's edge.
    fw2d::drawTextRight(box.right - 10, box.top + 44, resultMoneyText(p).c_str());
}

void drawGaugeMarks(const PuzzleScene& s)
{
    const PuzzleRect& g = s.layout->gaugeBox;
    // The limit is applied to the unsigned value before the cast, so a very large gauge gives 8
    // marks and not a negative count.
    const int32_t marks = int32_t(std::min<uint32_t>(s.room->attackGauge, maxGaugeMarks));
    // Marks climb in steps of 18. With a bottom of 200 the first starts at 183, filling rows 183
    // to 200 if it is 18 high, and the second at 165.
    for (int32_t i = 0; i < marks; ++i)
        fw2d::spriteDraw(s.screen->gameSprites, g.left, g.bottom - 17 - gaugeStep * i, FrameGaugeMark);
}

void drawItemSlotIcons(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    const PuzzleRect& box = s.layout->itemSlotsBox;
    // The loop ends at the first free slot, so items have to be packed from slot 0; one behind a
    // gap would not show. A slot that is neither free nor an item kind keeps its space but gets no
    // icon.
    for (int32_t i = 0; i < itemSlotCount && r.itemSlots[i] != freeItemSlot; ++i)
        if (isItemKind(r.itemSlots[i]))
            fw2d::spriteDraw(s.screen->gameSprites, box.left + iconStep * i, box.top, s.look->iconBase + r.itemSlots[i]);
    // Only the item in the first slot is described, and a null text leaves the text box as it is.
    const char* text = itemText(r.itemSlots[0]);
    if (!text)
        return;
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(255, 255, 255);
    if (plat::TextPainter* dc = fw2d::drawDC())
        dc->textOut(s.layout->itemTextBox.left + 1, s.layout->itemTextBox.top + 4, plat::cp949(text));
}

void drawOwnIcons(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    const PuzzleRect& effects = s.layout->effectIconsBox[0];
    int32_t x = effects.left;
    // `x` moves on only after an icon was drawn, so the icons close up. With 0 speed turns, 2
    // reverse turns and 1 transparent turn, the reverse icon is at the left edge and the
    // transparent one 18 pixels further.
    for (const auto& [turns, kind] : {std::pair{r.speedTurns, ItemSpeedUp}, std::pair{r.reverseTurns, ItemReverseKeys},
                                      std::pair{r.transparentTurns, ItemTransparentDrops}})
        if (turns > 0) {
            fw2d::spriteDraw(s.screen->gameSprites, x, effects.top, s.look->iconBase + kind);
            x += iconStep;
        }
    const PuzzleRect& shields = s.layout->shieldIconsBox[0];
    const int32_t count = int32_t(std::min<uint32_t>(r.seats[r.ownSeat].shieldCount, maxShieldIcons));
    for (int32_t i = 0; i < count; ++i)
        fw2d::spriteDraw(s.screen->gameSprites, shields.left + iconStep * i, shields.top,
                         s.look->iconBase + ItemReturnShield);
}

void drawSeatIcons(const PuzzleScene& s, int32_t slot, Blit blit)
{
    const uint16_t seat = seatOfSlot(*s.room, slot);
    if (seat == noSeat)
        return;
    const PuzzleSeat& p = s.room->seats[seat];
    const PuzzleRect& effects = s.layout->effectIconsBox[slot];
    int32_t x = effects.left;
    // Other seats carry marks, not turn counts, so an icon tells only whether an effect is on. The
    // order matches the own icons, at half their step, and gaps close up in the same way.
    for (const auto& [mark, kind] : {std::pair{p.speedMark, ItemSpeedUp}, std::pair{p.reverseMark, ItemReverseKeys},
                                     std::pair{p.transparentMark, ItemTransparentDrops}})
        if (mark) {
            drawPicture(s, blit, x, effects.top, s.look->smallIconBase + kind);
            x += smallIconStep;
        }
    const PuzzleRect& shields = s.layout->shieldIconsBox[slot];
    // Capped at five like the own shields, which keeps the row at most 36 pixels from first to
    // last icon start.
    const int32_t count = int32_t(std::min<uint32_t>(p.shieldCount, maxShieldIcons));
    for (int32_t i = 0; i < count; ++i)
        drawPicture(s, blit, shields.left + smallIconStep * i, shields.top, s.look->smallIconBase + ItemReturnShield);
}

} // namespace puzzle
