/*
 * Repaints single areas of the room screen after a change. Each redraw tests the guard, takes its
 * rectangles from the layout, wipes them with colour 0 or with the board image, draws the content
 * from the scene's records and presents what it touched. Where moving pictures are drawn again,
 * this comes after the content, so that they stay on top. Nothing is kept between calls.
 */
#include "puzzle/draw/partial_redraws.h"

#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/image.h"
#include "framework2d/shell/present_frame.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/draw/board_draw.h"

namespace puzzle {
namespace {

void blank(const PuzzleRect& r) { fw2d::fillRect16(r.left, r.top, r.right, r.bottom, 0); }
void restore(const PuzzleScene& s, const PuzzleRect& r)
{
    // The corner is passed twice because the image covers the whole screen: an area has the same
    // coordinates in the image and on the screen.
    fw2d::imageBlitRect(s.screen->boardImage, r.left, r.top, r.left, r.top, r.right, r.bottom);
}
void picturesOver(const PuzzleScene& s, const PuzzleRect& r) { drawAnimationsInRect(s, r.left, r.top, r.right, r.bottom); }
void present(const PuzzleRect& r) { fw2d::presentRect(r.left, r.top, r.right, r.bottom); }

// The screen slot of another occupied seat, or -1.
int32_t otherSeatSlot(const PuzzleRoom& room, uint16_t seat)
{
    // Both tests come before the lookup, so a slot is asked for only for an occupied seat that is
    // not the own one. The callers take any negative result as nothing to draw.
    if (seat == room.ownSeat || !seatOccupied(room, seat))
        return -1;
    return seatScreenSlot(room, seat);
}

} // namespace

void redrawOwnBoard(const PuzzleScene& s)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const PuzzleRect& area = s.layout->boardRect[0];
    // Wipes what the last draw left, such as the falling piece at its former place. Cells, piece
    // and moving pictures then follow, each over the one before.
    blank(area);
    drawOwnCells(s, Blit::Whole);
    drawFallingPiece(s, Blit::Whole);
    picturesOver(s, area);
    present(area);
}

void redrawSeatBoard(const PuzzleScene& s, uint16_t seat)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const int32_t slot = otherSeatSlot(*s.room, seat);
    if (slot < 0)
        return;
    const PuzzleRect& area = s.layout->boardRect[slot];
    blank(area);
    drawSmallCells(s, slot, Blit::Whole);
    drawPlacePicture(s, slot, Blit::Whole);
    picturesOver(s, area);
    present(area);
}

void drawNextPiece(const PuzzleScene& s)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const PuzzleRect& area = s.layout->nextPieceBox;
    restore(s, area);
    drawNextPieceCells(s, Blit::Whole);
    picturesOver(s, area);
    present(area);
}

void drawItemSlots(const PuzzleScene& s)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const PuzzleRect& slots = s.layout->itemSlotsBox;
    const PuzzleRect& text = s.layout->itemTextBox;
    blank(slots);
    blank(text);
    {
        // The inner scope ends the drawing pass before the rectangle is presented.
        DrawPass pass;
        drawItemSlotIcons(s);
    }
    // One rectangle from the slots' top left corner to the text's bottom right corner. It takes in
    // both boxes only while the text box reaches at least as far right and down as the slots and
    // does not start left of or above them.
    present({slots.left, slots.top, text.right, text.bottom});
}

void drawAttackGauge(const PuzzleScene& s)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const PuzzleRect& area = s.layout->gaugeBox;
    restore(s, area);
    drawGaugeMarks(s);
    present(area);
}

void drawEffectIcons(const PuzzleScene& s)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    // Index 0 is the own seat's slot; drawSeatBox reads the same arrays with the other seats'
    // slots.
    const PuzzleRect& effects = s.layout->effectIconsBox[0];
    const PuzzleRect& shields = s.layout->shieldIconsBox[0];
    blank(effects);
    blank(shields);
    drawOwnIcons(s);
    present(effects);
    present(shields);
}

void drawSeatBox(const PuzzleScene& s, uint16_t seat)
{
    if (!ownPlayOnScreen(*s.room))
        return;
    const int32_t slot = otherSeatSlot(*s.room, seat);
    if (slot < 0)
        return;
    const PuzzleRect& effects = s.layout->effectIconsBox[slot];
    const PuzzleRect& shields = s.layout->shieldIconsBox[slot];
    blank(effects);
    blank(shields);
    drawSeatIcons(s, slot, Blit::Whole);
    present(effects);
    present(shields);
}

} // namespace puzzle
