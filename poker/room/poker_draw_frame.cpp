// One frame of a poker room: the board, the chat pane, the table, the
// title, the chat line, the popup with the expel vote's picture and the
// buttons that work only without a page, presented at the end.
#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "poker/room/poker_draw.h"
#include "shared2d/room/room_functions.h"

#include <cstdio>
#include <cstring>

namespace poker {
namespace {

enum : int32_t { FrameChatLine = 18, FrameVoteBarPiece = 43, WinFrameCaptureHint = 31 };

constexpr uint32_t voteMs = 15000;
constexpr int32_t voteBarPieces = 28;

// The title's words in CP949, converted when the program starts: a frame
// takes no memory.
const std::string channelWord = plat::cp949("채널");
const std::string roomWord = plat::cp949("번방");

void drawTitle()
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    if (!me)
        return;
    const char* group = fw2d::channelClassName(me->channelGroup);
    char text[128];
    // The indexes count from zero, so each is shown one higher: channel index 0, sub-channel index
    // 1 and room number 4 read "1-2채널 5번방" after the class name. A null class name becomes an
    // empty text, and snprintf cuts a title too long for the buffer.
    std::snprintf(text, sizeof text, "%s %u-%u%s %u%s", group ? group : "", me->channelIndex + 1,
                  me->subChannelIndex + 1, channelWord.c_str(), me->roomNumber + 1, roomWord.c_str());
    fw2d::selectFont(fw2d::appFonts().bold16);
    fw2d::drawTextColour(224, 224, 224);
    const shared2d::RoomRect& box = pokerRoomContext().layout->titleBox;
    fw2d::drawTextRight(box.right, box.top, text);
}

void drawChatFrame(PokerRoom& room)
{
    fw2d::spriteDraw(room.gameSprites, pokerChatEditX - 7, pokerChatEditY - 5, FrameChatLine);
}

void drawChatText(const PokerRoom& room)
{
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(0, 0, 0);
    fw2d::drawTextAt(pokerChatEditX, pokerChatEditY, room.chatInput);
}

// Page 12: the target of the expel vote and the 15-second time bar.
void drawVotePicture(PokerRoom& room)
{
    const PokerVoteTarget& t = room.voteTarget;
    const fw2d::ClipRect clip{294, 252, 350, 318};
    fw2d::spriteClipRect() = clip;
    fw2d::frameClipRect() = clip;
    fw2d::drawAvatar(323, 303, t.sex, t.body, t.face, t.hair, t.clothes, t.accessory);
    fw2d::drawLevelBadge(366, 260, t.level);
    fw2d::drawTextColour(0, 0, 0);
    fw2d::drawTextRight(486, 266, t.id);
    fw2d::drawTextRight(486, 290, t.name);
    // The unsigned difference stays right when the millisecond clock wraps. The piece count grows
    // with it, rounded down: 7500 ms gives 28 * 7500 / 15000 = 14. From 15000 ms on the bar stays
    // at its full 28 pieces.
    const uint32_t elapsed = plat::timeGetTime() - room.voteStart;
    const int32_t pieces = elapsed >= voteMs ? voteBarPieces : int32_t(uint64_t(voteBarPieces) * elapsed / voteMs);
    for (int32_t i = 0; i < pieces; ++i)
        fw2d::spriteDraw(room.gameSprites, 297 + 7 * i, 329, FrameVoteBarPiece);
}

void drawLiveControls(PokerRoom& room)
{
    fw2d::buttonDraw(room.buttons[ButtonLeave]);
    fw2d::buttonDraw(room.buttons[ButtonLobbyWindow]);
    pokerDrawChoiceHover();
    fw2d::SpriteButton& capture = room.buttons[ButtonCapture];
    fw2d::buttonDraw(capture);
    const fw2d::MouseState& m = fw2d::mainMouse();
    if (fw2d::buttonContains(capture, m.x, m.y))
        fw2d::spriteDraw(fw2d::appResources().winButton, capture.drawX - 22, capture.drawY - 10,
                         WinFrameCaptureHint);
    // The chat line was already drawn earlier in the frame, below the popup stage. It is repeated
    // here so that it ends up over the buttons and the hint.
    if (room.chatting) {
        drawChatFrame(room);
        drawChatText(room);
    }
}

} // namespace

// A box from 100 to 200 and a width of 60 give 120. A text wider than the box sticks out on both
// sides: a width of 120 gives 90.
int32_t pokerCentredX(const shared2d::RoomRect& box, int32_t width) { return box.left + (box.right - box.left - width) / 2; }

int32_t pokerTextChars(const char* text) { return int32_t(std::strlen(text)); }

void pokerRoomDraw()
{
    PokerRoomContext& c = pokerRoomContext();
    if (!c.room || !c.layout)
        return;
    PokerRoom& room = *c.room;
    fw2d::Popup& popup = fw2d::mainPopup();
    // Read once before drawing, so that the chat pane's hover and the live controls follow the
    // same answer within a frame.
    const bool noPage = shared2d::roomNoPopupPage();

    fw2d::drawBegin();
    if (plat::TextPainter* dc = fw2d::drawDC())
        dc->setBkMode(plat::TRANSPARENT);
    fw2d::selectFont(fw2d::appFonts().bold16);
    fw2d::imageBlit(room.boardImage);
    if (noPage)
        fw2d::textViewDrawHover(room.chatView, 255, 0, 0);
    else
        fw2d::textViewDraw(room.chatView);
    if (c.config->hasInfoPanel)
        fw2d::textViewDraw(room.infoPanel);

    pokerDrawTurnMark();
    pokerDrawSeats();
    pokerDrawPotAndCall();
    drawTitle();
    if (room.chatting) {
        drawChatFrame(room);
        // The typed text is copied here but drawn only after the flying card and the result box,
        // which could otherwise cover it. Without an edit window the text copied last is drawn
        // again.
        if (room.chatEdit.window)
            fw2d::editGetText(room.chatEdit, room.chatInput, sizeof room.chatInput);
    }
    pokerDrawFlyingCard();
    pokerDrawResultBox();
    if (room.chatting)
        drawChatText(room);

    fw2d::popupDraw(popup);
    // The picture has to follow popupDraw, or the page would be painted over it.
    if (popup.currentKey == PokerPageExpelVote)
        drawVotePicture(room);
    // With a page open or the application inactive these controls are not drawn at all, and
    // neither is the pulse over the card to choose.
    if (fw2d::shell().appActive && noPage)
        drawLiveControls(room);
    fw2d::drawEnd();
    fw2d::presentFrame();
}

} // namespace poker
