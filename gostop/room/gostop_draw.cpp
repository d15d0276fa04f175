// One frame of the Go-Stop room: the board, the chat pane, the table with
// its flights, the title, the chat line, the boxes, the popup and the
// buttons that work only without a page, presented at the end.
#include "gostop/room/gostop_draw.h"

#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "gostop/room/gostop_room_assets.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace gostop {
namespace {


// Builds each frame from back to front, so a later call covers an earlier one. gsDrawRoom brackets
// the drawing with drawBegin and drawEnd, reads the typed chat text into the room once, and leaves
// the table and boxes to the other gsDraw functions. Buttons have a resting base picture low in
// the stack, and drawLiveControls puts the working button over it at the very end. When a page is
// open or the program is inactive, only the bases remain visible.
void drawTitle()
{
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    if (!me)
        return;
    const char* group = fw2d::channelClassName(me->channelGroup);
    // Converted once: the title is drawn every frame.
    static const std::string channel = plat::cp949("채널");
    static const std::string roomWord = plat::cp949("번방");
    char text[128];
    // The stored indices count from zero and are shown from one: channel 0, subchannel 2 and room
    // 11 read as 1-3 and 12.
    std::snprintf(text, sizeof text, "%s %u-%u%s %u%s", group ? group : "", me->channelIndex + 1,
                  me->subChannelIndex + 1, channel.c_str(), me->roomNumber + 1, roomWord.c_str());
    fw2d::selectFont(fw2d::appFonts().bold16);
    fw2d::drawTextColour(224, 224, 224);
    const RoomRect& box = gsLayout().rects[RectTitle];
    fw2d::drawTextRight(box.right, box.top, text);
}

void drawChatFrame(const GostopRoom& room) { fw2d::spriteDraw(room.gameSprites, gsChatEditX - 7, gsChatEditY - 5, FrameChatLine); }

// Relies on gsDrawRoom having copied the edit box into chatText earlier in the same frame.
void drawChatText(const GostopRoom& room)
{
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(0, 0, 0);
    fw2d::drawTextAt(gsChatEditX, gsChatEditY, room.chatText);
}

void drawLiveControls(GostopRoom& room)
{
    fw2d::buttonDraw(room.leaveButton);
    fw2d::buttonDraw(room.lobbyButton);
    fw2d::buttonDraw(room.hintsOn == 1 ? room.hintsOffButton : room.hintsOnButton);
    gsDrawDeclareButton();
    fw2d::SpriteButton& capture = room.captureButton;
    fw2d::buttonDraw(capture);
    const fw2d::MouseState& m = fw2d::mainMouse();
    if (fw2d::buttonContains(capture, m.x, m.y))
        fw2d::spriteDraw(fw2d::appResources().winButton, capture.drawX - 22, capture.drawY - 10, WinFrameCaptureHint);
    // The open chat line is drawn a second time here, so that it lies above any box drawn since.
    if (room.chatLineOpen == 1) {
        drawChatFrame(room);
        drawChatText(room);
    }
}

} // namespace

void textOutf(int32_t x, int32_t y, const char* formatCp949, ...)
{
    char text[256];
    va_list args;
    va_start(args, formatCp949);
    std::vsnprintf(text, sizeof text, formatCp949, args);
    va_end(args);
    fw2d::drawTextAt(x, y, text);
}

void gsDrawCard(int32_t x, int32_t y, uint8_t code, int32_t set)
{
    fw2d::spriteDraw(gsRoom().cardSprites, x, y, cardSpriteFrame(code, set));
}

int32_t gsSetOfSeat(int32_t seat) { return cardSetOfPosition(gsPosition(seat)); }

void gsDrawRoom()
{
    GostopRoomContext& c = gostopRoomContext();
    // Tested before drawBegin, so the early return leaves no drawing open.
    if (!c.room || !c.layout)
        return;
    GostopRoom& room = *c.room;
    fw2d::Popup& popup = fw2d::mainPopup();
    // Read once, so the chat pane's hover and the live controls agree within the frame.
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
    // The same test as in drawLiveControls, which keeps the base under the button that belongs to
    // it.
    if (room.hintsOn == 1)
        fw2d::spriteDraw(room.gameSprites, room.hintsOffButton.drawX, room.hintsOffButton.drawY, FrameHintsOffBase);
    else
        fw2d::spriteDraw(room.gameSprites, room.hintsOnButton.drawX, room.hintsOnButton.drawY, FrameHintsOnBase);
    gsDrawDeclareButtonBase();
    gsDrawTurnMarker();
    gsDrawSeatPanels();
    gsDrawPiles();
    // Flights come after the piles, which leave out whatever is in flight.
    gsStepFlights();
    gsDrawSeatBadges();
    gsDrawHandHints();
    gsDrawRevealBox();
    gsDrawBanner();
    drawTitle();
    if (room.chatLineOpen == 1) {
        drawChatFrame(room);
        // Without an edit window the last copied text stays and is drawn again.
        if (room.chatEdit.window)
            fw2d::editGetText(room.chatEdit, room.chatText, sizeof room.chatText);
    }
    // The title left its own large font and light colour selected.
    fw2d::selectFont(fw2d::appFonts().normal12);
    fw2d::drawTextColour(0, 0, 0);
    if (room.chatLineOpen == 1)
        fw2d::drawTextAt(gsChatEditX, gsChatEditY, room.chatText);
    gsDrawDecisionPopup();
    gsDrawResultBox();
    fw2d::popupDraw(popup);
    if (fw2d::shell().appActive && noPage)
        drawLiveControls(room);
    fw2d::drawEnd();
    fw2d::presentFrame();
}

} // namespace gostop
