/*
 * Takes the server messages waiting in the receive buffer and applies them to the lobby. The loop
 * in lobbyHandleMessages checks each message against its code's minimum length, passes it to a
 * shared list function or a handler here, then consumes it. The handlers share the user and room
 * lists, the chat view, the main popup and the context's links; a link may be unset, so it is
 * tested before it is called. A change of screen ends the loop at once, and messages further on
 * stay in the buffer for the next screen.
 */
#include "framework2d/lobby/lobby_screen.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <cstring>

namespace fw2d {
namespace {

// Each code's fixed layout; a shorter message is taken as a code the screen
// does not know.
bool longEnough(const MessageReader& m)
{
    // The check comes before any handler runs, so the handlers read their fixed fields without
    // testing the length again. A code that is not listed passes here and is left to the switch in
    // lobbyHandleMessages.
    switch (m.code()) {
    case MsgRoomList:
        return m.length() >= RoomListMessageLayout::minLength;
    case MsgLobbyUserList:
        return m.length() >= LobbyUserListLayout::minLength;
    case MsgRoomEnterResult:
        return m.length() >= RoomEnterResultLayout::minLength;
    case MsgRoomMade:
        // This minimum depends on the room list's form, so the list must already have its layout
        // when messages are read.
        return m.length() >= lobbyRoomMadeMinLength(appResources().roomList);
    case MsgRoomChanged:
        return m.length() >= RoomChangedLayout::minLength;
    case MsgLobbyNotice:
        return m.length() >= LobbyNoticeLayout::minLength;
    case MsgUserEntered:
        return m.length() >= UserEnteredLayout::minLength;
    case MsgUserLeft:
        return m.length() >= UserLeftLayout::minLength;
    case MsgUserClassChanged:
        return m.length() >= UserClassChangedLayout::minLength;
    case MsgUserMoved:
        return m.length() >= UserMovedLayout::minLength;
    case MsgUserInfoReply:
        return userInfoReplyComplete(m);
    case MsgInvitation:
        return m.length() >= InvitationLayout::minLength;
    case MsgWhisperRefused:
        return m.length() >= WhisperRefusedLayout::minLength;
    case MsgFindUserReply:
        return m.length() >= FindUserReplyLayout::minLength;
    case MsgChatNotice:
        return m.length() >= ChatNoticeLayout::minLength;
    case MsgRoomExtraFlag1:
    case MsgRoomExtraFlag2:
        return m.length() >= RoomExtraFlagLayout::minLength;
    default:
        return true;
    }
}

uint32_t roomStateFor(uint16_t roomType)
{
    const LobbyLinks& links = lobbyContext().links;
    if (links.roomState)
        return links.roomState(roomType);
    // The poker client: 2 six-seat room, 3 five-seat room.
    return roomType == RoomTypeSixSeats ? 2u : 3u;
}

// 1 when the player went into the room (the tick's handling ends).
int onRoomEnterResult(const MessageReader& m)
{
    // Two result values mean success. Any other value is used as an index into the variant's
    // refusal pages.
    uint16_t result = m.u16(RoomEnterResultLayout::result);
    if (result == RoomEntered || result == RoomEnteredToo) {
        LobbyScreen* s = lobbyContext().screen;
        // The state to switch to follows the room type stored on the lobby screen, not anything in
        // this message, so roomType must be set before the answer arrives.
        uint16_t type = s ? s->roomType : uint16_t(RoomTypeFiveSeats);
        switchScreen(roomStateFor(type));
        screenSubStates().room = 0;
        // The edit boxes are windows of their own and would stay over the room screen if they were
        // not destroyed here.
        lobbyDestroyEdits();
        lobbyHidePopup();
        return 1;
    }
    const auto& pages = lobbyContext().variant->refusalPages;
    // A result past the end of the table gives popupNoPage, the same value as a gap in the table.
    // In both cases the current page is left as it is.
    uint32_t page = result < pages.size() ? pages[result] : popupNoPage;
    if (page != popupNoPage) {
        lobbyHidePopup();
        popupGoTo(mainPopup(), page);
    }
    return 0;
}

void onLobbyNotice(const MessageReader& m)
{
    uint16_t notice = m.u16(LobbyNoticeLayout::notice);
    const auto& pages = lobbyContext().variant->noticePages;
    // Notices outside the table, or without a page in this variant, are ignored.
    if (notice < pages.size() && pages[notice] != popupNoPage)
        popupGoTo(mainPopup(), pages[notice]);
}

void onUserInfoReply(const MessageReader& m)
{
    Popup& popup = mainPopup();
    // A reply after the wait page gave up is too late.
    if (popup.currentKey != LobbyPagePlayerWait)
        return;
    // The wait page is closed before the empty test, so an empty reply ends the wait too, only
    // without showing anything.
    lobbyHidePopup();
    if (userInfoReplyEmpty(m))
        return;
    const LobbyLinks& links = lobbyContext().links;
    UserInfoReply reply;
    readUserInfoReply(m, reply);
    // The row is found by the ID that was asked for. If that user has left the list meanwhile, row
    // is -1 and only the info window gets the reply.
    const char* requested = links.userInfoRequestedId ? links.userInfoRequestedId() : nullptr;
    ListView& users = appResources().channelUserList;
    int32_t row = requested ? listViewFindText(users, UserColumnId, requested) : -1;
    // The reply carries the user's money, so the list's level name is brought up to date from it
    // on the way.
    if (row >= 0)
        listViewSetText(users, UserColumnClass, row, levelName(moneyClassOf(moneyClasses(), reply.money)));
    if (links.userInfoShowReply)
        links.userInfoShowReply(reply);
}

void onInvitation(const MessageReader& m)
{
    uint16_t room = m.u16(InvitationLayout::room);
    RoomSlot* slot = roomListSlot(appResources().roomList, room);
    // Without a slot there is no title to show and no room to answer with.
    if (!slot)
        return;
    // The 0-based room index is stored, while the text below shows room + 1: index 4 is announced
    // as room 5.
    if (PlayerRecord* record = playerRecord())
        record->invitedRoom = room;
    Popup& popup = mainPopup();
    const uint32_t page = lobbyContext().variant->invitationPage;
    char title[roomTitleSize];
    // The title is copied and its last byte forced to zero, so formatting it with %s stops within
    // roomTitleSize bytes.
    std::memcpy(title, slot->title, sizeof title);
    title[sizeof title - 1] = '\0';
    popupSetText(popup, page, 7, 0, 0, 0,
                 plat::cp949("%d번방'%s'에서 \r\n당신을 초대 하였습니다.\r\n방에 들어가시겠습니까?").c_str(), room + 1,
                 title);
    popupGoTo(popup, page);
}

void onWhisperRefused(const MessageReader& m)
{
    const ListView& users = appResources().channelUserList;
    int32_t row = lobbyFindUser(users, m.u16(WhisperRefusedLayout::user));
    const LobbyLinks& links = lobbyContext().links;
    // The line needs the user's ID from the list, so a refusal from a user no longer listed is
    // dropped.
    if (row < 0 || !links.sayWindowAddLine)
        return;
    char line[64];
    // snprintf keeps at most 63 bytes and the terminator of the ID and the text together.
    std::snprintf(line, sizeof line, "%s%s", listViewGetText(users, UserColumnId, row),
                  plat::cp949("님은 귓말 거부중입니다.").c_str());
    links.sayWindowAddLine(line, chatLocalColour, textViewNoIcon);
}

// Kinds 2, 6 and 7 go to the 1:1 chat window, opened for the sender when
// it is not open yet.
void toSayWindow(const ChatNotice& n, const char* arrow)
{
    const LobbyLinks& links = lobbyContext().links;
    // The partner is set only while no window is open. A line from a second user therefore does
    // not change the partner of a conversation already going on.
    bool open = links.sayWindowExists && links.sayWindowExists();
    if (!open && links.sayWindowSetPartner)
        links.sayWindowSetPartner(n.senderId);
    if (links.sayWindowOpen)
        links.sayWindowOpen();
    // A null arrow stands for a private notice: its text is added alone in the system colour. With
    // an arrow the whole notice goes along, so that the window can build a named line.
    if (arrow) {
        if (links.sayWindowAddChatLine)
            links.sayWindowAddChatLine(n, arrow);
    } else if (links.sayWindowAddLine) {
        links.sayWindowAddLine(n.text, chatSystemColour, textViewNoIcon);
    }
}

void onChatNotice(const MessageReader& m)
{
    Resources& r = appResources();
    ChatNotice n;
    lobbyReadChatNotice(r.channelUserList, m, n);
    // Kinds shown with a sender need the ID that the lookup found, so they are dropped when the
    // sender is not in the list. The two system kinds do not need a sender.
    bool known = n.senderRow >= 0;
    switch (n.kind) {
    case ChatNoticePublic:
        if (known)
            lobbyAddChatLine(r.lobbyChat, n, " : ");
        break;
    case ChatNoticeWhisperEcho:
        if (known)
            toSayWindow(n, " -> ");
        break;
    case ChatNoticeSystemText: {
        // The buffer has the same size as the notice's own text, so the copy has room for all of
        // it.
        char text[chatNoticeTextSize];
        chatSystemText(n, text, sizeof text);
        // Server text: shown as it stands, never used as a format.
        popupSetPlainText(mainPopup(), LobbyPageSystem, 6, 0, 0, 0, text);
        popupGoTo(mainPopup(), LobbyPageSystem);
        break;
    }
    case ChatNoticeLobbySystemLine:
        lobbyAddSystemLine(r.lobbyChat, n);
        break;
    case ChatNoticePrivate:
        if (known)
            toSayWindow(n, nullptr);
        break;
    case ChatNoticeWhisper:
        if (known)
            toSayWindow(n, " <- ");
        break;
    default:
        break;
    }
}

} // namespace

void lobbyHandleMessages()
{
    LobbyContext& context = lobbyContext();
    // Without a lobby screen nothing is read, and waiting messages stay in the buffer.
    if (!context.screen)
        return;
    Popup& popup = mainPopup();
    NetSession& net = netSession();
    Resources& r = appResources();

    // Time-outs are settled before messages are read. A player info reply that arrives in the same
    // tick as its time-out then finds the no-answer page and is dropped by onUserInfoReply.
    uint32_t timedOut = popupTimedOut(popup);
    for (uint32_t waitPage : {LobbyPageReceiving, LobbyPageRoomWait, LobbyPageChannelWait, LobbyPagePlayerWait})
        if (timedOut == waitPage)
            popupGoTo(popup, LobbyPageNoAnswer);

    while (const uint8_t* bytes = packetNext(net)) {
        MessageReader m(bytes, net.receive.fill);
        // A message that is too short becomes code 0 and falls to the default case, which ends the
        // connection page-wise just as an unknown code does.
        uint16_t code = longEnough(m) ? m.code() : 0;
        switch (code) {
        case MsgChannelList:
            // The channel screen reads this list on its next tick.
            switchScreen(screenNumbers().channel);
            screenSubStates().channel = 0;
            lobbyDestroyEdits();
            // This exit does not call packetConsume, unlike the other returns in the loop.
            // Consuming here would lose the list before the channel screen sees it.
            return;
        case MsgRoomList:
            lobbyApplyRoomList(r.roomList, m);
            break;
        case MsgLobbyUserList:
            lobbyApplyUserList(r.roomList, r.channelUserList, m);
            // The user list, not the room list, closes the page shown while the lobby data is
            // awaited. It hides whatever page is open at that moment.
            lobbyHidePopup();
            break;
        case MsgRoomEnterResult:
            if (onRoomEnterResult(m)) {
                // The message is consumed before leaving, or the next screen would find the enter
                // result at the head of the buffer.
                packetConsume(net);
                return;
            }
            break;
        case MsgRoomMade:
            lobbyApplyRoomMade(r.roomList, m);
            break;
        case MsgRoomChanged:
            lobbyApplyRoomChanged(r.roomList, m);
            break;
        case MsgRoomExtraFlag1:
        case MsgRoomExtraFlag2:
            // Only a list that shows the room icons knows these.
            if (!lobbyApplyRoomExtraFlag(r.roomList, m)) {
                // A list without icon messages treats these codes like unknown ones: the
                // connection-ended page is shown and the loop stops.
                popupGoTo(popup, LobbyPageConnectionEnded);
                packetConsume(net);
                return;
            }
            break;
        case MsgLobbyNotice:
            onLobbyNotice(m);
            break;
        case MsgUserEntered:
            lobbyApplyUserEntered(r.channelUserList, m);
            break;
        case MsgUserLeft:
            lobbyApplyUserLeft(r.channelUserList, m);
            break;
        case MsgUserClassChanged:
            lobbyApplyUserClassChanged(r.channelUserList, m);
            break;
        case MsgUserMoved:
            lobbyApplyUserMoved(r.roomList, r.channelUserList, m);
            break;
        case MsgUserInfoReply:
            onUserInfoReply(m);
            break;
        case MsgInvitation:
            onInvitation(m);
            break;
        case MsgWhisperRefused:
            onWhisperRefused(m);
            break;
        case MsgFindUserReply:
            if (context.links.showFindUserReply)
                context.links.showFindUserReply(m.u16(FindUserReplyLayout::status),
                                                m.u16(FindUserReplyLayout::channelGroup),
                                                m.u16(FindUserReplyLayout::channel), m.u16(FindUserReplyLayout::room));
            break;
        case MsgChatNotice:
            onChatNotice(m);
            break;
        case MsgDisconnect:
            // The no-money page stays up when the server disconnects, so the player still sees the
            // reason and not just that the connection ended.
            if (popup.currentKey != LobbyPageNoMoney)
                popupGoTo(popup, LobbyPageConnectionEnded);
            packetConsume(net);
            return;
        default:
            popupGoTo(popup, LobbyPageConnectionEnded);
            packetConsume(net);
            return;
        }
        packetConsume(net);
    }
}

} // namespace fw2d
