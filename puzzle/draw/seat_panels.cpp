/*
 * Draws the occupied seats' panels slot by slot, slot 0 being the own seat. The slot decides where
 * things go, and the seat number from seatOfSlot decides what is shown. The full draw puts the own
 * team marks first, then the panel body, the avatar and the master's mark. drawPanelOfSlot uses
 * the same body and mark steps but leaves out team marks and avatar, and hands the caller's blit
 * mode to the pictures.
 */
#include "puzzle/draw/seat_panels.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/shell/resources.h"
#include "puzzle/draw/room_texts.h"

#include <cstring>
#include <string>

namespace puzzle {
namespace {

// How far left of the panel's right edge the mark starts on other seats' panels.
constexpr int32_t masterMarkInset = 16;
constexpr int32_t ownAvatarDy = 50;
constexpr int32_t ownInfoAvatarDy = 160;
constexpr int32_t otherAvatarDy = 69;
constexpr int32_t waitingDx = 56;

// A team number from outside the four teams counts as no team.
uint16_t teamOf(const PuzzleSeat& seat) { return seat.team < teamCount ? seat.team : 0; }

void outlined(const PuzzleRect& box, const std::string& text)
{
    // Only the box's top left corner is used, so a long text is neither cut nor wrapped here.
    fw2d::drawTextOutlined(box.left, box.top, text.c_str(), 255, 255, 255, 0, 0, 0);
}

int32_t panelFrame(const PuzzleRoom& room, const PuzzleSeat& seat, bool own)
{
    // Counts only while a game runs; between games a watching seat shows its team's panel. Own and
    // other panels alternate in the sprite, hence the step of 2: team 2 gives frame 9 for the own
    // seat and 10 for another.
    const bool aside = seat.state == SeatWatching || seat.state == SeatPractice;
    if (room.gameRunning && aside)
        return own ? FrameOwnPanelAside : FrameOtherPanelAside;
    return (own ? FrameOwnPanel : FrameOtherPanel) + 2 * teamOf(seat);
}

// The right edge belongs to the rectangle, so 1 is added before halving: edges 0 and 9 give 5.
int32_t centreX(const PuzzleRect& r) { return (r.left + r.right + 1) / 2; }

void clipTo(const PuzzleRect& r)
{
    // PuzzleRect includes its right and bottom edges while ClipRect excludes them; without the + 1
    // the last column and row would be cut off.
    const fw2d::ClipRect clip{r.left, r.top, r.right + 1, r.bottom + 1};
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
}

void drawOwnTeam(const PuzzleScene& s, const PuzzleSeat& seat)
{
    // Limited to the four teams before it indexes the mark points and the team buttons.
    const uint16_t team = teamOf(seat);
    const PuzzlePoint& mark = s.layout->teamMarkPoint[team];
    fw2d::spriteDraw(s.screen->gameSprites, mark.x, mark.y, FrameTeamMark + team);
    const fw2d::SpriteButton& chosen = s.screen->teamButtons[team];
    fw2d::spriteDraw(s.screen->gameSprites, chosen.drawX, chosen.drawY, FrameTeamChosen + 2 * team);
}

void drawAvatars(const PuzzleScene& s, int32_t slot, const PuzzleSeat& seat)
{
    const PuzzleLayout& l = *s.layout;
    const PuzzleRect& box = l.avatarBox[slot];
    const bool between = !s.room->gameRunning;
    if (slot == 0) {
        // The own avatar is drawn during a game as well, clipped to its box; the second, larger
        // area in ownInfoBox is filled only between games.
        clipTo(box);
        fw2d::drawMyAvatar(centreX(box), box.top + ownAvatarDy);
        if (between) {
            const PuzzleRect& info = l.ownInfoBox;
            // The waiting picture goes first, so that the avatar stands in front of it.
            fw2d::spriteDraw(s.screen->gameSprites, info.left + waitingDx, info.top + s.look->ownWaitingDy,
                             FrameWaiting);
            fw2d::drawMyInfoAvatar(centreX(info), info.top + ownInfoAvatarDy);
        }
        return;
    }
    // Other seats' avatars are drawn only between games.
    if (!between)
        return;
    fw2d::spriteDraw(s.screen->gameSprites, box.left, box.top + s.look->otherWaitingDy, FrameWaiting);
    const uint16_t* a = seat.avatarCodes;
    fw2d::drawInfoAvatar(centreX(box), box.top + otherAvatarDy, seat.sex, a[0], a[1], a[2], a[3], a[4], a[5]);
}

// Frame, label, texts and badge of an occupied seat's panel.
void drawPanelBody(const PuzzleScene& s, int32_t slot, uint16_t seatNumber, Blit blit)
{
    const PuzzleRoom& r = *s.room;
    const PuzzleLayout& l = *s.layout;
    const PuzzleSeat& seat = r.seats[seatNumber];
    const bool own = slot == 0;
    const PuzzleRect& panel = l.seatPanel[slot];
    // Only the panel frame and the seat label follow the blit mode; the texts and the badge are
    // drawn directly.
    drawPicture(s, blit, panel.left, panel.top, panelFrame(r, seat, own));
    drawPicture(s, blit, l.seatLabelPoint[slot].x, l.seatLabelPoint[slot].y, FrameSeatLabel + seatNumber);

    fw2d::selectFont(fw2d::appFonts().bold12);
    outlined(l.nameBox[slot], std::string(seat.id, strnlen(seat.id, sizeof seat.id)));
    fw2d::drawLevelBadge(l.levelBadgePoint[slot].x, l.levelBadgePoint[slot].y, seat.level);
    if (own) {
        // The own panel has the class name as an extra line, so record and money sit one line
        // lower than on the other panels.
        outlined(l.line2Box[slot], classNameText(seat.money));
        outlined(l.line3Box[slot], recordText(seat.games, seat.wins));
        outlined(l.line4Box[slot], moneyText(seat.money));
    } else {
        outlined(l.line2Box[slot], recordText(seat.games, seat.wins));
        outlined(l.line3Box[slot], moneyText(seat.money));
    }
}

void drawMasterMark(const PuzzleScene& s, int32_t slot, uint16_t seatNumber, Blit blit)
{
    if (seatNumber != s.room->masterSeat)
        return;
    const PuzzleRect& panel = s.layout->seatPanel[slot];
    // The own panel carries the mark at its left edge, the others near their right edge.
    if (slot == 0)
        drawPicture(s, blit, panel.left, panel.top, FrameMaster);
    else
        drawPicture(s, blit, panel.right - masterMarkInset, panel.top, FrameMaster);
}

} // namespace

void drawPanelOfSlot(const PuzzleScene& s, int32_t slot, Blit blit)
{
    const uint16_t seatNumber = seatOfSlot(*s.room, slot);
    // An empty slot draws nothing, so callers may loop over the slots without testing them.
    if (seatNumber == noSeat)
        return;
    drawPanelBody(s, slot, seatNumber, blit);
    drawMasterMark(s, slot, seatNumber, blit);
}

void drawSeatPanel(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    if (!hasOwnSeat(r))
        return;
    for (int32_t slot = 0; slot < seatCount; ++slot) {
        const uint16_t seatNumber = seatOfSlot(r, slot);
        if (seatNumber == noSeat)
            continue;
        const PuzzleSeat& seat = r.seats[seatNumber];
        if (slot == 0)
            drawOwnTeam(s, seat);
        drawPanelBody(s, slot, seatNumber, Blit::Whole);
        drawAvatars(s, slot, seat);
        // Comes after the avatar, so that the avatar cannot cover the mark.
        drawMasterMark(s, slot, seatNumber, Blit::Whole);
    }
}

} // namespace puzzle
