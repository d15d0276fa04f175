/*
 * Paints the visible part of the grid for the waiting room and for the game lobby. Both entry
 * points go through drawList with their own text places, button mode and name switch. Cells are
 * drawn first and hover names in a second pass, so a name box reaching past its cell is not
 * covered by a neighbour. The cell at k supplies the position and the buttons, while the slot at
 * topRow x columns + k supplies the room's data; the two differ once the list is scrolled.
 */
#include "framework2d/roomlist/room_list.h"

#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/roomlist/room_list_faces.h"

#include <cstring>
#include <string_view>

namespace fw2d {
namespace {

// Live leaves the look to the button itself, hover included; Still paints the given resting frame
// at the same spot; None paints nothing.
enum class Buttons { Live, Still, None };

constexpr plat::COLORREF black = plat::RGB(0, 0, 0);
constexpr plat::COLORREF white = plat::RGB(255, 255, 255);

void textColour(plat::COLORREF colour)
{
    if (plat::TextPainter* dc = drawDC())
        dc->setTextColor(colour);
}

void textAt(int32_t x, int32_t y, const char* text, std::size_t size)
{
    // strnlen stops at the field size, so a field filled without a NUL is not read past its end.
    if (plat::TextPainter* dc = drawDC())
        dc->textOut(x, y, std::string_view(text, strnlen(text, size)));
}

void drawButton(RoomList& list, SpriteButton& button, int32_t frame, Buttons buttons)
{
    if (buttons == Buttons::Live)
        buttonDraw(button);
    else if (buttons == Buttons::Still)
        spriteDraw(list.sprite, button.drawX, button.drawY, frame);
}

void drawFlagIcon(RoomList& list, const RoomSlot& cell, const RoomListFlagIcon& icon, uint32_t flag)
{
    if (icon.shown)
        spriteDraw(list.sprite, cell.left + icon.at.x, cell.top + icon.at.y,
                   flag == 0 ? icon.frameWhenZero : icon.frameOtherwise);
}

// i runs over seats and m over places on screen, which close up over empty seats. With users in
// seats 0 and 2 of three and a faceStep of 31, the faces stand at 0 and 31, and the loop at the
// end puts a bare seat frame at 62.
void drawFaces(RoomList& list, const RoomSlot& cell, const RoomSlot& slot)
{
    const RoomListLayout& l = *list.layout;
    const int32_t seats = roomListSeatCount(list, slot);
    int32_t m = 0;
    for (int32_t i = 0; i < seats; ++i) {
        if (slot.userNumber[i] == roomSeatEmpty)
            continue;
        const int32_t dx = cell.left + l.faceStep * m;
        // The clip moves with the face: at a faceStep of 30 the second one spans 37 to 65, right
        // edge exclusive. It has to be set before drawSmallAvatar so that a large avatar is cut at
        // its seat.
        const ClipRect clip{dx + l.faceClip.left, cell.top + l.faceClip.top, dx + l.faceClip.right,
                            cell.top + l.faceClip.bottom};
        spriteClipRect() = clip;
        frameClipRect() = clip;
        spriteDraw(list.sprite, dx + l.seatFrameAt.x, cell.top + l.seatFrameAt.y, l.seatFrame);
        // Codes travel as 16-bit values; the seat keeps them signed.
        drawSmallAvatar(dx + l.smallAvatarAt.x, cell.top + l.smallAvatarAt.y, slot.sex[i],
                        static_cast<uint16_t>(slot.bodyType[i]), static_cast<uint16_t>(slot.face[i]),
                        static_cast<uint16_t>(slot.hair[i]));
        ++m;
    }
    for (; m < seats; ++m)
        spriteDraw(list.sprite, cell.left + l.faceStep * m + l.seatFrameAt.x, cell.top + l.seatFrameAt.y,
                   l.seatFrame);
}

void drawCells(RoomList& list, const RoomListTextPlaces& places, Buttons buttons)
{
    const RoomListLayout& l = *list.layout;
    const int32_t cells = roomListCellCount(list);
    for (int32_t k = 0; k < cells; ++k) {
        const int32_t s = roomListCellSlot(list, k);
        RoomSlot& cell = list.slots[k];
        const RoomSlot& slot = list.slots[s];
        const bool used = slot.players > 0;
        if (used)
            spriteDraw(list.sprite, cell.left, cell.top, l.backgroundFrame);
        // Numbered by slot, not by cell: with topRow 2 and 2 columns, cell 0 shows slot 4 and so
        // frame 10 + 4 = 14.
        spriteDraw(list.sprite, cell.left + l.roomNumber.x, cell.top + l.roomNumber.y, l.roomNumberFirstFrame + s);
        if (!used) {
            drawButton(list, cell.makeButton, l.makeFrame, buttons);
            continue;
        }
        if (slot.secret)
            spriteDraw(list.sprite, cell.left + places.lock.x, cell.top + places.lock.y, l.lockFrame);
        drawFlagIcon(list, cell, l.extraFlag2Icon, slot.extraFlag2);
        drawFlagIcon(list, cell, l.extraFlag1Icon, slot.extraFlag1);
        textAt(cell.left + places.title.x, cell.top + places.title.y, slot.title, roomTitleSize);
        drawFaces(list, cell, slot);
        // The same condition guards the polling in roomListHitTest; the two must change together,
        // or a button would be shown that does not answer.
        if (slot.players < roomListSeatCount(list, slot))
            drawButton(list, cell.joinButton, l.joinFrame, buttons);
    }
}

// The name, badge and level of the first face under the pointer in each used cell.
void drawHoverNames(RoomList& list, const RoomListTextPlaces& places)
{
    if (!list.mouse)
        return;
    const RoomListLayout& l = *list.layout;
    textColour(white);
    const int32_t cells = roomListCellCount(list);
    for (int32_t k = 0; k < cells; ++k) {
        const RoomSlot& cell = list.slots[k];
        const RoomSlot& slot = list.slots[roomListCellSlot(list, k)];
        if (slot.players == 0)
            continue;
        int32_t m = 0;
        // The seat index picks the level and ID, the packed place m the position. Face boxes may
        // overlap: with edges 6 to 47 and a step of 30, x = 40 lies in faces 0 and 1, and the
        // first wins.
        const int32_t seat = roomListSeatAt(list, cell, slot, list.mouse->x, list.mouse->y, &m);
        if (seat < 0)
            continue;
        const int32_t dx = cell.left + l.faceStep * m;
        spriteDraw(list.sprite, dx + places.nameBox.x, cell.top + places.nameBox.y, l.nameBoxFrame);
        drawLevelBadge(dx + places.badge.x, cell.top + places.badge.y, slot.level[seat]);
        textAt(dx + places.userId.x, cell.top + places.userId.y, slot.userId[seat], roomUserIdSize);
    }
}

void drawList(RoomList& list, const RoomListTextPlaces& places, Buttons buttons, bool names)
{
    if (!list.slots || !list.layout)
        return;
    scrollBarDraw(list.scrollBar);
    selectFont(list.font);
    textColour(black);
    drawCells(list, places, buttons);
    if (names)
        drawHoverNames(list, places);
}

} // namespace

void roomListDraw(RoomList& list, int disabled)
{
    if (list.layout)
        drawList(list, list.layout->lobby, disabled ? Buttons::Still : Buttons::Live, !disabled);
}

void roomListDrawGameLobby(RoomList& list)
{
    if (list.layout)
        drawList(list, list.layout->gameLobby, Buttons::None, true);
}

} // namespace fw2d
