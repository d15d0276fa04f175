/*
 * Paints one frame of the lobby, back to front: board, chat, lists, own panel, captions and toggle
 * marks, then the popup, then the live buttons. The toggles and captions follow the player record,
 * which each helper fetches for itself and may find missing. Drawing also gathers input: the edit
 * boxes are copied into the screen's text buffers during the frame. The typed chat line is drawn
 * before that copy, so a keystroke shows one frame later.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/channel/channel_data.h"
#include "framework2d/channel/channel_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_box.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"

#include <cstdio>

namespace fw2d {
namespace {

using G = LobbyGeometry;

void drawChannelCaption()
{
    const PlayerRecord* record = playerRecord();
    if (!record)
        return;
    selectFont(appFonts().bold16);
    drawTextColour(255, 255, 255);
    // A class without a name leaves only this caption out; the two lines below are still drawn.
    if (const char* name = channelClassName(record->channelGroup))
        drawTextAt(G::classCaption.left + 6, G::classCaption.top + 3, name);
    char text[64];
    // Both indexes count from zero: channel 0 with sub-channel 2 reads "1-3 Channel".
    std::snprintf(text, sizeof text, "%u-%u Channel", record->channelIndex + 1, record->subChannelIndex + 1);
    drawTextRight(G::channelLine.right - 4, G::channelLine.top + 3, text);
    std::snprintf(text, sizeof text, "%d/%u%s", appResources().channelUserList.usedRows, record->capacity,
                  plat::cp949("명").c_str());
    drawTextRight(G::countLine.right - 4, G::countLine.top + 3, text);
}

void drawToggleMarks(const LobbyScreen& s)
{
    const PlayerRecord* record = playerRecord();
    if (!record)
        return;
    const LobbyVariant& v = lobbyVariant();
    // Both states of a mark use the On button's position; only the frame changes.
    spriteDraw(s.sprite, s.whisperOn.drawX, s.whisperOn.drawY,
               record->whisperAccept == 1 ? v.whisperMarkOnFrame : v.whisperMarkOffFrame);
    spriteDraw(s.sprite, s.inviteOn.drawX, s.inviteOn.drawY,
               record->inviteAccept == 1 ? LobbyFrameInviteMarkOn : LobbyFrameInviteMarkOff);
    // The mark goes on the tab in force, while drawLiveButtons draws the other tab as the one to
    // press. Both must test waitingOnly the same way.
    if (record->waitingOnly == 0)
        spriteDraw(s.sprite, s.tabAll.drawX, s.tabAll.drawY, v.tabAllMarkFrame);
    else
        spriteDraw(s.sprite, s.tabWaiting.drawX, s.tabWaiting.drawY, v.tabWaitingMarkFrame);
}

// The form pages' fields are read as the player types.
void readFormFields(LobbyScreen& s, uint32_t page)
{
    if (page == LobbyPageMakeRoom) {
        editGetText(s.titleEdit, s.titleText, sizeof s.titleText);
        editGetText(s.newPasswordEdit, s.newPasswordText, sizeof s.newPasswordText);
        const LobbyVariant& v = lobbyVariant();
        // Bounded by the variant's own count and by the array's size, so an out-of-range type
        // draws no mark.
        if (s.roomType < v.roomChoiceCount && s.roomType < roomChoiceMax) {
            const LobbyRect& at = v.roomChoices[s.roomType].box;
            spriteDraw(s.sprite, at.left + v.roomChoiceMarkX, at.top + v.roomChoiceMarkY, LobbyFrameRoomTypeMark);
        }
    } else if (page == LobbyPageSecretPassword) {
        editGetText(s.secretPasswordEdit, s.secretPasswordText, sizeof s.secretPasswordText);
    }
    editGetText(s.chatEdit, s.chatText, sizeof s.chatText);
}

void drawLiveButtons(LobbyScreen& s)
{
    const PlayerRecord* record = playerRecord();
    // These buttons need no player record, so they come before the check for one.
    buttonDraw(s.capture);
    const MouseState& m = mainMouse();
    if (buttonContains(s.capture, m.x, m.y))
        spriteDraw(appResources().winButton, s.capture.drawX - 36, s.capture.drawY - 10, WinFrameCaptureHint);
    buttonDraw(s.userInfo);
    buttonDraw(s.privateChat);
    buttonDraw(s.back);
    buttonDraw(s.quit);
    if (!record)
        return;
    buttonDraw(record->whisperAccept == 1 ? s.whisperOn : s.whisperOff);
    buttonDraw(record->inviteAccept == 1 ? s.inviteOn : s.inviteOff);
    buttonDraw(record->wideLayout ? s.toNormal : s.toWide);
    buttonDraw(record->waitingOnly ? s.tabAll : s.tabWaiting);
}

} // namespace

void lobbyDrawLists()
{
    Resources& r = appResources();
    ListView& shown = lobbyShownList();
    bool noPage = lobbyNoPage();
    listViewDraw(shown);
    if (noPage)
        listViewDrawHover(shown);
    // The second argument is 1 while a popup page is open, the same condition that holds back the
    // list's hover above.
    roomListDraw(r.roomList, noPage ? 0 : 1);
}

// The own panel has the channel screen's geometry.
void lobbyDrawMyInfo() { channelDrawMyInfo(); }

int lobbyScreenDraw()
{
    // Leaving before drawBegin keeps begin and end paired.
    LobbyScreen* s = lobbyContext().screen;
    if (!s)
        return 0;
    Popup& popup = mainPopup();
    Resources& r = appResources();
    bool noPage = lobbyNoPage();
    drawBegin();
    if (plat::TextPainter* dc = drawDC())
        dc->setBkMode(plat::TRANSPARENT);
    selectFont(appFonts().bold16);
    imageBlit(s->board);
    if (noPage)
        textViewDrawHover(r.lobbyChat, 255, 0, 0);
    else
        textViewDraw(r.lobbyChat);
    lobbyDrawLists();
    lobbyDrawMyInfo();
    drawChannelCaption();

    selectFont(appFonts().normal12);
    drawTextColour(0, 0, 0);
    drawTextAt(lobbyVariant().chatEdit.x, lobbyVariant().chatEdit.y, s->chatText);
    drawToggleMarks(*s);
    popupDraw(popup);
    // Comes after popupDraw because it paints the room type mark, which would otherwise be covered
    // by the page.
    readFormFields(*s, popup.currentKey);
    if (shell().appActive && noPage)
        drawLiveButtons(*s);
    drawEnd();
    presentFrame();
    return 1;
}

} // namespace fw2d
