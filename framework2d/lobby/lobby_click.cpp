/*
 * Turns clicks and keys in the lobby into server messages, popup pages and layout changes.
 * lobbyOnClick is the entry: it answers the popup first, then serves the make-room form, stops
 * while a page is up, and otherwise lets the room list, user list, chat and buttons react in turn.
 * Choosing a room stores its number in the player record and its type in the screen; the popup
 * answers read them later, when the request is sent. Keys come from the shell's last key and are
 * set to 0 once used. Calls to the say and user-info windows go through optional links, each
 * tested before use.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/gfx/pixels.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>

namespace fw2d {
namespace {

// Converted to CP949 once and kept for the whole run, so pointers into it stay valid.
const std::string& defaultRoomTitle()
{
    static const std::string title = plat::cp949("매너게임 한판!");
    return title;
}

void focus(const EditBox& box)
{
    if (box.window)
        plat::setFocus(box.window);
}

// Copies as many whole characters as fit in size - 1 bytes, then the NUL. The size must be at
// least 1, since size - 1 would wrap at 0, and the text must not overlap the output.
void copyText(char* out, std::size_t size, const char* text)
{
    std::size_t n = plat::cp949FitLength(text, std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Sends the form for the slot that roomListInput stored in roomNumber when the form was opened,
// then waits for the server on the wait page. A blank title is replaced by the default one; a
// blank password is sent as it is.
void makeRoom(LobbyScreen& s, PlayerRecord& record)
{
    editGetText(s.titleEdit, s.titleText, sizeof s.titleText);
    editGetText(s.newPasswordEdit, s.newPasswordText, sizeof s.newPasswordText);
    if (!s.titleText[0])
        copyText(s.titleText, sizeof s.titleText, defaultRoomTitle().c_str());
    const LobbyVariant& v = lobbyVariant();
    const uint16_t room = static_cast<uint16_t>(record.roomNumber);
    // A variant without room choices sends no seat count. With choices, a roomType outside the
    // table falls back to the first: with 2 choices, a roomType of 5 takes entry 0.
    if (v.roomChoiceCount == 0)
        sendRoomMakeFixedSeats(room, s.titleText, s.newPasswordText);
    else
        sendRoomMake(room, v.roomChoices[s.roomType < v.roomChoiceCount ? s.roomType : 0].seats, s.titleText,
                     s.newPasswordText);
    popupGoTo(mainPopup(), LobbyPageRoomWait);
    editHide(s.titleEdit);
    editHide(s.newPasswordEdit);
}

// Button 1 accepts and any other button just closes the popup. Accepting makes the invited room
// the current one, so roomNumber is set as if it had been picked from the list.
void answerInvitation(LobbyScreen& s, PlayerRecord& record, int button)
{
    if (button != 1) {
        lobbyHidePopup();
        return;
    }
    record.roomNumber = record.invitedRoom;
    sendInvitationAccept(record.invitedRoom);
    const RoomSlot* slot = roomListSlot(appResources().roomList, record.invitedRoom);
    // The invited room may have no slot in the list; the choice is then looked up with a capacity
    // of 0.
    s.roomType = lobbyRoomChoiceOf(lobbyVariant(), slot ? slot->capacity : 0);
    popupGoTo(mainPopup(), LobbyPageRoomWait);
}

// Carries out the button pressed on a popup page. The page comes by value, so moving the popup to
// another page here does not change which case is running.
void answerPopup(LobbyScreen& s, PlayerRecord& record, uint32_t page, int button)
{
    Popup& popup = mainPopup();
    // The invitation page's number depends on the variant, so it is compared at run time instead
    // of being a case label.
    if (page == lobbyVariant().invitationPage) {
        answerInvitation(s, record, button);
        return;
    }
    switch (page) {
    // Does not look at the button: whichever one is pressed disconnects and quits.
    case LobbyPageNoAnswer:
        lobbyHidePopup();
        sendLobbyDisconnect();
        lobbyLeaveToQuit();
        break;
    case LobbyPageQuit:
        if (button == 1)
            lobbyLeaveToQuit();
        else
            lobbyHidePopup();
        break;
    case LobbyPageConnectionEnded:
    case LobbyPageNoMoney:
        if (button == 1) {
            lobbyHidePopup();
            lobbyLeaveToQuit();
        }
        break;
    case LobbyPageRoomFull:
    case LobbyPageCannotMake:
    case LobbyPageSecretLimit:
    case LobbyPageCannotEnter:
    case LobbyPageWrongPassword:
    case LobbyPageSystem:
    case LobbyPageExpelled:
    case LobbyPageExpelledRoom:
    case LobbyPageTooRich:
        if (button == 1)
            lobbyHidePopup();
        break;
    case LobbyPageMakeRoom:
        if (button == 1)
            makeRoom(s, record);
        else
            lobbyHidePopup();
        break;
    case LobbyPageBackToChannel:
        if (button == 1) {
            sendLobbyLeave();
            popupGoTo(popup, LobbyPageChannelWait);
        } else {
            lobbyHidePopup();
        }
        break;
    case LobbyPageSecretPassword:
        if (button == 1) {
            editGetText(s.secretPasswordEdit, s.secretPasswordText, sizeof s.secretPasswordText);
            // With a blank password nothing is sent and the page stays up for another try.
            if (!s.secretPasswordText[0])
                break;
            sendSecretRoomJoin(static_cast<uint16_t>(record.roomNumber), s.secretPasswordText);
            popupGoTo(popup, LobbyPageRoomWait);
        } else {
            lobbyHidePopup();
        }
        break;
    default:
        break;
    }
}

// While the make-room form is up: Tab between its fields, and the room type.
void makeFormInput(LobbyScreen& s)
{
    uint32_t& key = lastKey();
    // Tab arrives here although the edit control never gets it, because the subclass procedure
    // stores the key before swallowing it. It toggles between the two fields, and goes to the
    // title when the focus is anywhere else.
    if (key == plat::VK_TAB) {
        key = 0;
        if (s.titleEdit.window && plat::getFocus() == s.titleEdit.window)
            focus(s.newPasswordEdit);
        else
            focus(s.titleEdit);
    }
    const MouseState& m = mainMouse();
    if (m.leftEvent != MouseDown)
        return;
    const LobbyVariant& v = lobbyVariant();
    for (std::size_t i = 0; i < v.roomChoiceCount && i < roomChoiceMax; ++i)
        if (v.roomChoices[i].box.contains(m.lastLeftX, m.lastLeftY)) {
            s.roomType = static_cast<uint16_t>(i);
            return;
        }
}

// Acts on what the hit test finds: an empty slot opens the make-room form, a room with a free seat
// is joined, and a result of 0 or more is a user number. The slot's player count is checked again
// here before anything is stored or sent.
void roomListInput(LobbyScreen& s, PlayerRecord& record)
{
    Resources& r = appResources();
    RoomList& rooms = r.roomList;
    int hit = roomListHitTest(rooms);
    if (hit == RoomHitMake) {
        RoomSlot* slot = roomListSlot(rooms, rooms.hitSlot);
        if (!slot || slot->players != 0)
            return;
        record.roomNumber = static_cast<uint32_t>(rooms.hitSlot);
        popupGoTo(mainPopup(), LobbyPageMakeRoom);
        copyText(s.titleText, sizeof s.titleText, defaultRoomTitle().c_str());
        editSetText(s.titleEdit, s.titleText);
        s.newPasswordText[0] = '\0';
        editSetText(s.newPasswordEdit, "");
        // The title takes the keys with its text selected: typing replaces it.
        focus(s.titleEdit);
        editSelectAll(s.titleEdit);
        s.roomType = lobbyVariant().firstRoomChoice;
    } else if (hit == RoomHitJoin) {
        RoomSlot* slot = roomListSlot(rooms, rooms.hitSlot);
        if (!slot || slot->players >= roomListSeatCount(rooms, *slot))
            return;
        record.roomNumber = static_cast<uint32_t>(rooms.hitSlot);
        s.roomType = lobbyRoomChoiceOf(lobbyVariant(), slot->capacity);
        // A secret room is not requested yet: roomNumber keeps the choice until answerPopup sends
        // it together with the password.
        if (slot->secret == 1) {
            popupGoTo(mainPopup(), LobbyPageSecretPassword);
            s.secretPasswordText[0] = '\0';
            editSetText(s.secretPasswordEdit, "");
            focus(s.secretPasswordEdit);
        } else {
            sendRoomJoin(static_cast<uint16_t>(rooms.hitSlot));
            popupGoTo(mainPopup(), LobbyPageRoomWait);
        }
    } else if (hit >= 0) {
        // Searches the full channel list whichever list is on show, so a user missing from the
        // waiting-only list is still found.
        int32_t row = lobbyFindUser(r.channelUserList, static_cast<uint16_t>(hit));
        if (row >= 0)
            lobbyRequestUserInfo(r.channelUserList, row);
    }
}

void sendChatIfAllowed(LobbyScreen& s, PlayerRecord& record)
{
    editGetText(s.chatEdit, s.chatText, sizeof s.chatText);
    uint32_t now = plat::timeGetTime();
    // A refused line stays in the edit control, and the stored time and text remain those of the
    // last line sent, so refused tries do not count as lines.
    if (!chatGuardPasses(now, record.lastChatTime, record.lastChatText, s.chatText))
        return;
    record.lastChatTime = now;
    copyText(record.lastChatText, sizeof record.lastChatText, s.chatText);
    sendChatLine(ChatSendLobby, 0, s.chatText);
    s.chatText[0] = '\0';
    editSetText(s.chatEdit, "");
}

// The selected row of the shown list, or -1 (none used; in the waiting-only
// list, no rows at all).
int32_t selectedRow(const ListView& list)
{
    // The range is tested before used[] is indexed with the selection.
    if (list.usedRows <= 0 || list.selected < 0 || list.selected >= list.capacity || !list.used[list.selected])
        return -1;
    return list.selected;
}

// Shows a line on this client without sending it. It goes to the say window when that exists,
// which is also opened, and otherwise to the lobby chat. Without an icon list the line has no icon
// and the row is not used.
void localLine(const char* text, const ListView* iconList, int32_t row)
{
    const LobbyLinks& links = lobbyContext().links;
    uint16_t icon = iconList ? static_cast<uint16_t>(listViewGetInt(*iconList, UserColumnLevel, row)) : textViewNoIcon;
    if (links.sayWindowExists && links.sayWindowExists()) {
        if (links.sayWindowAddLine)
            links.sayWindowAddLine(text, chatLocalColour, icon);
        if (links.sayWindowOpen)
            links.sayWindowOpen();
        return;
    }
    TextView& chat = appResources().lobbyChat;
    const ChatColour c = chatLocalColour;
    if (icon == textViewNoIcon)
        textViewAddLine(chat, text, c.red, c.green, c.blue);
    else
        textViewAddIconLine(chat, text, c.red, c.green, c.blue, icon);
}

// Opens the say window with the user of the row as partner. The player's own id is refused with a
// local line, and so is a user whose room holds two or more players; someone alone in a room can
// still be reached.
void privateChatWith(const ListView& list, int32_t row, const PlayerRecord& record)
{
    const char* id = listViewGetText(list, UserColumnId, row);
    if (!id)
        return;
    if (std::strcmp(id, record.userId) == 0) {
        localLine(plat::cp949("자기자신 에겐 1:1대화를 할 수 없습니다.").c_str(), nullptr, row);
        return;
    }
    const char* place = listViewGetText(list, UserColumnPlace, row);
    if (!placeIsWaitingRoom(place)) {
        int32_t number = roomNumberOfPlace(place);
        // Places count rooms from 1 and slots from 0, so room 12 is slot 11. A number of 0 or less
        // gives no slot, and the chat is then allowed.
        const RoomSlot* slot = number > 0 ? roomListSlot(appResources().roomList, number - 1) : nullptr;
        if (slot && slot->players >= 2) {
            char line[128];
            std::snprintf(line, sizeof line, "'%s'%s", id, plat::cp949("님은 게임 중이어서 1:1대화를 할 수 없습니다.").c_str());
            localLine(line, &list, row);
            return;
        }
    }
    const LobbyLinks& links = lobbyContext().links;
    if (links.sayWindowOpen)
        links.sayWindowOpen();
    if (links.sayWindowSetPartner)
        links.sayWindowSetPartner(id);
}

void openOwnInformation()
{
    const LobbyLinks& links = lobbyContext().links;
    if (links.userInfoOpenOwn)
        links.userInfoOpenOwn();
}

} // namespace

const LobbyLayout& lobbyNormalLayout()
{
    static const LobbyLayout layout{lobbyBoardFile, {34, 422, 526, 540}, {512, 418, 527, 538}, 18, 5,
                                    {528, 88, 543, 408}, 9};
    return layout;
}

// Compared with the normal layout the chat pane starts at 297 instead of 422, which makes it 243
// pixels high instead of 118; the room list gives up that space and shows fewer rows.
const LobbyLayout& lobbyWideLayout()
{
    static const LobbyLayout layout{lobbyWideBoardFile, {34, 297, 526, 540}, {512, 289, 527, 538}, 9, 3,
                                    {528, 88, 543, 281}, 9};
    return layout;
}

// Loads the layout's board, then moves the chat pane, the room rows and both scroll bars to match,
// and redraws. Returns 1, or 0 when there is no screen or record or the board cannot be loaded.
int lobbySwitchLayout(bool wide)
{
    LobbyScreen* s = lobbyContext().screen;
    PlayerRecord* record = playerRecord();
    if (!s || !record)
        return 0;
    const LobbyLayout& l = wide ? *lobbyVariant().wideLayout : *lobbyVariant().normalLayout;
    // Into the screen's own pixels: both boards have the screen's size.
    if (!imageLoad(s->board, l.boardFile, 0, nullptr))
        return 0;
    // Reached only with the new board loaded, so a failed load leaves the old positions and the
    // wideLayout flag as they were.
    Resources& r = appResources();
    uint16_t colour = packRgb16(28, 56, 28);
    textViewSetRect(r.lobbyChat, l.chatPane.left, l.chatPane.top, l.chatPane.right, l.chatPane.bottom);
    textViewAttachScrollBar(r.lobbyChat, l.chatScroll.left, l.chatScroll.top, l.chatScroll.right, l.chatScroll.bottom,
                            &r.winButton, l.chatScrollFrame, colour);
    roomListSetRows(r.roomList, l.roomRows);
    roomListAttachScroll(r.roomList, l.roomScroll.left, l.roomScroll.top, l.roomScroll.right, l.roomScroll.bottom,
                         &r.winButton, l.roomScrollFrame, colour);
    record->wideLayout = wide ? 1 : 0;
    // Both widgets run once against their new rectangles before the screen is drawn.
    textViewUpdate(r.lobbyChat);
    roomListHitTest(r.roomList);
    lobbyScreenDraw();
    return 1;
}

// Asks for the information of the user in the row. The link hears the id and level first, in
// either case; the player's own entry then opens directly, while another user's is requested by
// user number and awaited on a popup page.
void lobbyRequestUserInfo(const ListView& list, int32_t row)
{
    const LobbyLinks& links = lobbyContext().links;
    const char* id = listViewGetText(list, UserColumnId, row);
    PlayerRecord* record = playerRecord();
    if (!id || !record)
        return;
    const uint16_t level = static_cast<uint16_t>(listViewGetInt(list, UserColumnLevel, row) & 0xFFFF);
    if (links.userInfoRequested)
        links.userInfoRequested(id, level);
    if (std::strcmp(id, record->userId) == 0) {
        openOwnInformation();
        return;
    }
    sendUserInfoRequest(0, static_cast<uint16_t>(listViewGetInt(list, UserColumnNumber, row)));
    popupGoTo(mainPopup(), LobbyPagePlayerWait);
}

void lobbyCaptureScreen()
{
    const LobbyLinks& links = lobbyContext().links;
    const PlayerRecord* record = playerRecord();
    // The capture names the normal board in either layout.
    if (links.captureScreen && record)
        links.captureScreen(record->userId, lobbyBoardFile);
}

// Handles one click-hook call for the lobby. The order matters: popup input comes before the
// widgets beneath it, and the shown list is updated before the tabs can exchange it.
void lobbyOnClick()
{
    LobbyContext& context = lobbyContext();
    PlayerRecord* record = playerRecord();
    if (!context.screen || !record || screenSubStates().lobby != 2 || !shell().appActive)
        return;
    LobbyScreen& s = *context.screen;
    Popup& popup = mainPopup();
    Resources& r = appResources();

    // Refreshed before the lists are read below, so that clicks meet the current waiting users.
    if (record->waitingOnly)
        lobbyCopyWaitingUsers();
    // An answered popup ends the call, so the same click cannot also press something beneath it.
    if (int button = popupClick(popup)) {
        answerPopup(s, *record, popup.currentKey, button);
        return;
    }
    // The form is itself a popup page, so it has to be served before the check that stops while a
    // page is up.
    if (popup.currentKey == LobbyPageMakeRoom)
        makeFormInput(s);
    if (!lobbyNoPage())
        return;

    roomListInput(s, *record);
    ListView& shown = lobbyShownList();
    int32_t listResult = listViewUpdate(shown);
    textViewUpdate(r.lobbyChat);

    uint32_t& key = lastKey();
    if (key == plat::VK_RETURN) {
        key = 0;
        sendChatIfAllowed(s, *record);
    }
    if (buttonUpdate(s.quit))
        popupGoTo(popup, LobbyPageQuit);
    if (buttonUpdate(s.back))
        popupGoTo(popup, LobbyPageBackToChannel);
    // Updates just the button for the current setting; pressing it flips the flag and sends the
    // new value, so 1 becomes 0, and anything else becomes 1.
    if (buttonUpdate(record->whisperAccept == 1 ? s.whisperOn : s.whisperOff)) {
        record->whisperAccept = record->whisperAccept == 1 ? 0 : 1;
        sendWhisperAcceptSet(static_cast<uint16_t>(record->whisperAccept));
    }
    if (buttonUpdate(record->inviteAccept == 1 ? s.inviteOn : s.inviteOff)) {
        record->inviteAccept = record->inviteAccept == 1 ? 0 : 1;
        sendInviteAcceptSet(static_cast<uint16_t>(record->inviteAccept));
    }
    if (buttonUpdate(record->wideLayout ? s.toNormal : s.toWide))
        lobbySwitchLayout(!record->wideLayout);
    if (record->waitingOnly) {
        if (buttonUpdate(s.tabAll))
            record->waitingOnly = 0;
    } else if (buttonUpdate(s.tabWaiting)) {
        record->waitingOnly = 1;
        // Needed again because the copy at the top was skipped while the flag was still 0; the
        // redraw then shows the fresh list.
        lobbyCopyWaitingUsers();
        lobbyScreenDraw();
    }
    bool f5 = key == vkF5;
    if (f5)
        key = 0;
    // The button is tested first, so it is still updated in a call where F5 triggers the capture.
    if (buttonUpdate(s.capture) || f5)
        lobbyCaptureScreen();

    // Fetched again because a tab may have switched lists in this call. listResult is a row of the
    // earlier list and would name a different user in the new one, hence the address comparison
    // below.
    ListView& list = lobbyShownList();
    bool rowsShown = !record->waitingOnly || r.waitingUserList.usedRows > 0;
    if (listResult >= 0 && rowsShown && &list == &shown)
        lobbyRequestUserInfo(list, listResult);
    if (buttonUpdate(s.userInfo)) {
        int32_t row = selectedRow(list);
        if (row >= 0)
            lobbyRequestUserInfo(list, row);
    }
    if (buttonUpdate(s.privateChat)) {
        int32_t row = selectedRow(list);
        if (row >= 0)
            privateChatWith(list, row, *record);
    }
    char name[roomUserIdSize];
    // A name clicked in the chat text leads to a request only while that user is in the channel
    // list.
    if (textViewTextAtMouse(r.lobbyChat, name)) {
        int32_t row = listViewFindText(r.channelUserList, UserColumnId, name);
        if (row >= 0)
            lobbyRequestUserInfo(r.channelUserList, row);
    }
    MouseState& mouse = mainMouse();
    if (mouse.leftEvent == MouseDown && LobbyGeometry::myInfo.contains(mouse.lastLeftX, mouse.lastLeftY)) {
        // Consumes the click, so a later call does not open the information again for the same
        // press.
        mouse.leftEvent = MouseNoEvent;
        const LobbyLinks& links = lobbyContext().links;
        if (PlayerRecord* own = playerRecord(); own && links.userInfoRequested)
            links.userInfoRequested(own->userId, own->level);
        openOwnInformation();
    }
}

} // namespace fw2d
