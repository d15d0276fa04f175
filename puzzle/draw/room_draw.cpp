/*
 * Composes the whole room screen from back to front in one drawing pass, then presents it. The
 * order of the steps decides what covers what, with the popup over the boards and the buttons
 * last. Small predicates read the room state and decide which buttons, lights and signs appear.
 * The draw reads the scene and changes one thing in the room: the open chat line is copied from
 * its edit box into chatText.
 */
#include "puzzle/draw/room_draw.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/time/clock.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/room_texts.h"
#include "puzzle/draw/seat_panels.h"
#include "puzzle/game/game_tick.h"

#include <cstring>
#include <string>

namespace puzzle {
namespace {

// With these values a mark is added about every 536 ms (15000 / 28), and the last of the 28 is
// drawn 189 pixels right of the first (27 x 7).
constexpr uint32_t voteMs = 15000;
constexpr int32_t voteMarks = 28;
constexpr int32_t voteMarkStep = 7;
constexpr int32_t chatFrameDx = 7, chatFrameDy = 5;
constexpr int32_t captureHintDx = 22, captureHintDy = 10;

void picture(const PuzzleScene& s, int32_t x, int32_t y, int32_t frame)
{
    fw2d::spriteDraw(s.screen->gameSprites, x, y, frame);
}

void pictureAt(const PuzzleScene& s, const fw2d::SpriteButton& place, int32_t frame)
{
    picture(s, place.drawX, place.drawY, frame);
}

// Null without an own seat, so the callers test the pointer before reading through it. It points
// into the room's own seat array.
const PuzzleSeat* ownSeat(const PuzzleRoom& r) { return hasOwnSeat(r) ? &r.seats[r.ownSeat] : nullptr; }

// The practice button is offered while a game runs that the own seat sits
// out (neither playing nor practising) before the end countdown.
bool practiceOffered(const PuzzleRoom& r)
{
    const PuzzleSeat* me = ownSeat(r);
    return me && r.gameRunning && me->state != SeatPlaying && me->state != SeatPractice && !r.endCountdown;
}

// The team buttons are offered between games to a seated player who does
// not play.
bool teamsOffered(const PuzzleRoom& r)
{
    const PuzzleSeat* me = ownSeat(r);
    return me && !r.gameRunning && me->state != SeatPlaying;
}

// Chooses the switch picture over the plain sign in drawItemPlaySign and admits the item button in
// drawButtons, so that picture and button agree.
bool masterBetweenGames(const PuzzleRoom& r) { return hasOwnSeat(r) && r.ownSeat == r.masterSeat && !r.gameRunning; }

void drawLights(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    const PuzzleSeat* me = ownSeat(r);
    if (me && !r.gameRunning && me->state != SeatPlaying && canStartGame(r))
        pictureAt(s, s.screen->startButton, FrameStartLit);
    if (practiceOffered(r))
        pictureAt(s, s.screen->practiceButton, FramePracticeLit);
}

void drawItemPlaySign(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    if (!hasOwnSeat(r))
        return;
    const bool on = r.itemPlay != 0;
    // While item play is on, the button on offer is the one that turns it off, so the sign is
    // drawn at that button's place, and the other way round.
    const fw2d::SpriteButton& place = on ? s.screen->itemOffButton : s.screen->itemOnButton;
    if (masterBetweenGames(r))
        pictureAt(s, place, on ? FrameItemsOnSwitch : FrameItemsOffSwitch);
    else
        pictureAt(s, place, on ? FrameItemsOnSign : FrameItemsOffSign);
    if (!on)
        picture(s, s.layout->noItemsBox.left, s.layout->noItemsBox.top, FrameNoItems);
}

void drawTitle(const PuzzleScene& s)
{
    fw2d::selectFont(fw2d::appFonts().bold12);
    fw2d::drawTextColour(220, 220, 220);
    const PuzzleRect& box = s.layout->titleBox;
    if (const fw2d::PlayerRecord* me = fw2d::playerRecord()) {
        fw2d::drawTextRight(box.right - 8, box.top + 1, roomTitleText(*me).c_str());
        const fw2d::RoomList& rooms = fw2d::appResources().roomList;
        // The room number is used as an index, so it is checked against the slot count first.
        // Without a loaded list or a matching slot only the upper line is drawn.
        if (rooms.slots && me->roomNumber < uint32_t(rooms.slotCount)) {
            const fw2d::RoomSlot& slot = rooms.slots[me->roomNumber];
            // The length is bounded by the array, so a title that fills it without a terminating
            // zero is not read past its end.
            const std::string name(slot.title, strnlen(slot.title, sizeof slot.title));
            fw2d::drawTextRight(box.right - 2, box.top + 16, name.c_str());
        }
    }
}

void drawChatFrame(const PuzzleScene& s)
{
    const fw2d::EditBox& box = s.screen->chatBox;
    picture(s, box.x - chatFrameDx, box.y - chatFrameDy, FrameChatLine);
}

void drawChatText(const PuzzleScene& s)
{
    const fw2d::EditBox& box = s.screen->chatBox;
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(0, 0, 0);
    const std::string line(s.room->chatText, strnlen(s.room->chatText, sizeof s.room->chatText));
    // Without a drawing context the text is left out, while the frame behind it has already been
    // drawn.
    if (plat::TextPainter* dc = fw2d::drawDC())
        dc->textOut(box.x, box.y, line);
}

void drawVotePage(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    const uint16_t* look = r.voteTargetLook;  // level, sex, body, face, hair, clothes, accessory
    // The avatar's window in the popup, 56 by 66 pixels with exclusive right and bottom edges. It
    // is set as both the sprite clip and the frame clip before the avatar is drawn.
    const fw2d::ClipRect clip{294, 252, 350, 318};
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
    fw2d::drawAvatar(323, 303, look[1], look[2], look[3], look[4], look[5], look[6]);
    fw2d::drawLevelBadge(366, 260, look[0]);
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(0, 0, 0);
    const std::string id(r.voteTargetId, strnlen(r.voteTargetId, sizeof r.voteTargetId));
    const std::string name(r.voteTargetName, strnlen(r.voteTargetName, sizeof r.voteTargetName));
    fw2d::drawTextRight(486, 266, id.c_str());
    fw2d::drawTextRight(486, 290, name.c_str());
    // The difference is passed as a uint32_t, that is modulo 2^32, so it stays right when the
    // millisecond clock wraps during a vote.
    const int32_t marks = voteBarMarks(plat::timeGetTime() - r.voteStart);
    for (int32_t i = 0; i < marks; ++i)
        picture(s, 297 + voteMarkStep * i, 329, FrameVoteMark);
}

void drawButtons(const PuzzleScene& s)
{
    PuzzleScreen& w = *s.screen;
    const PuzzleRoom& r = *s.room;
    fw2d::buttonDraw(w.leaveButton);
    fw2d::buttonDraw(w.gameLobbyButton);
    if (practiceOffered(r))
        fw2d::buttonDraw(w.practiceButton);
    if (masterBetweenGames(r))
        fw2d::buttonDraw(r.itemPlay ? w.itemOffButton : w.itemOnButton);
    // Like its light, the start button is offered only between games.
    if (!r.gameRunning && canStartGame(r))
        fw2d::buttonDraw(w.startButton);
    if (teamsOffered(r)) {
        // teamsOffered has made sure of an own seat, so the index is valid. The own team's button
        // is left out of the loop because the seat panels draw the chosen-team picture in its
        // place.
        const uint16_t mine = r.seats[r.ownSeat].team;
        for (uint16_t team = 0; team < teamCount; ++team)
            if (team != mine)
                fw2d::buttonDraw(w.teamButtons[team]);
    }
    fw2d::buttonDraw(w.captureButton);
    const fw2d::MouseState& mouse = fw2d::mainMouse();
    // The hint is shown only while the mouse is over the capture button, 22 pixels left of and 10
    // above the button's drawing point.
    if (fw2d::buttonContains(w.captureButton, mouse.x, mouse.y))
        fw2d::spriteDraw(fw2d::appResources().winButton, w.captureButton.drawX - captureHintDx,
                         w.captureButton.drawY - captureHintDy, winButtonCaptureHint);
    // The chat line was already drawn below the popup. This second draw puts it over the buttons
    // too, using the text read from the edit box earlier in the same frame.
    if (r.chatActive) {
        drawChatFrame(s);
        drawChatText(s);
    }
}

} // namespace

int32_t voteBarMarks(uint32_t elapsedMs)
{
    // Multiplies before dividing, so that the marks come at even steps: 535 ms gives 0, 536 ms
    // gives 1 and 7500 ms gives 14.
    return elapsedMs >= voteMs ? voteMarks : int32_t(uint64_t(elapsedMs) * voteMarks / voteMs);
}

void drawOwnBoard(const PuzzleScene& s)
{
    const PuzzleRoom& r = *s.room;
    if (!r.gameRunning || !hasOwnSeat(r))
        return;
    const PuzzleSeat& me = r.seats[r.ownSeat];
    // An own seat outside the game skips only its own area; the other boards below are still
    // drawn.
    if (seatInGame(me)) {
        drawOwnCells(s, Blit::Whole);
        drawGaugeMarks(s);
        drawNextPieceCells(s, Blit::Whole);
        drawFallingPiece(s, Blit::Whole);
        if (r.endCountdown)
            drawResult(s, 0);
        else
            drawPlacePicture(s, 0, Blit::Whole);
        drawItemSlotIcons(s);
        drawOwnIcons(s);
    }
    // Slot 0 belongs to the own seat, so the other seats start at 1.
    for (int32_t slot = 1; slot < seatCount; ++slot) {
        const uint16_t seat = seatOfSlot(r, slot);
        if (seat == noSeat)
            continue;
        drawSmallCells(s, slot, Blit::Whole);
        drawSeatIcons(s, slot, Blit::Whole);
        if (r.endCountdown) {
            // During the end countdown the result takes the place of the place picture, and a seat
            // outside the game gets neither.
            if (seatInGame(r.seats[seat]))
                drawResult(s, slot);
        } else {
            drawPlacePicture(s, slot, Blit::Whole);
        }
    }
    const fw2d::DrawTarget& target = fw2d::drawTarget();
    // Rectangles include their right and bottom edges, hence the - 1. This comes last, so that the
    // moving pictures lie over all boards.
    drawAnimationsInRect(s, 0, 0, target.pitch - 1, target.height - 1);
}

void puzzleRoomDraw(const PuzzleScene& s)
{
    PuzzleScreen& w = *s.screen;
    PuzzleRoom& r = *s.room;
    // Read once for the frame: while a page is up, the chat pane is drawn without its hover colour
    // and the buttons are left out.
    const bool pageUp = popupPageShown();
    {
        DrawPass pass;
        fw2d::selectFont(fw2d::appFonts().bold16);
        fw2d::imageBlit(w.boardImage);
        if (pageUp)
            fw2d::textViewDraw(w.chatView);
        else
            fw2d::textViewDrawHover(w.chatView, 255, 0, 0);

        drawSeatPanel(s);
        drawOwnBoard(s);
        drawLights(s);
        drawItemPlaySign(s);
        drawTitle(s);
        if (r.chatActive) {
            drawChatFrame(s);
            // Fetched just before drawing, so that the line shows what has been typed so far.
            // Without a window the text already in chatText is drawn.
            if (w.chatBox.window)
                fw2d::editGetText(w.chatBox, r.chatText, sizeof r.chatText);
            drawChatText(s);
        }
        fw2d::Popup& popup = fw2d::mainPopup();
        fw2d::popupDraw(popup);
        // Drawn after the popup, so that avatar, texts and bar lie on top of its page.
        if (popup.currentKey == expelVotePage)
            drawVotePage(s);
        if (fw2d::shell().appActive && !pageUp)
            drawButtons(s);
    }
    fw2d::presentFrame();
}

} // namespace puzzle
