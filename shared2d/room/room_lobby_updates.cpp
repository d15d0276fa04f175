/*
 * Keeps the waiting room's lists and chat current while the player sits in a game room. A message
 * code is first given to roomLobbyMessageMinLength for the length it needs, and the message itself
 * to roomHandleLobbyMessage, which passes list changes to the lobby functions, chat to roomOnChat
 * and find-user replies to the bound window. The lists are the program's shared resources, so what
 * is applied here is what the waiting room holds on return. roomPlayerCountChanged stands apart:
 * it only writes values into the window links and closes the chat window.
 */
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

#include <cstdio>

namespace shared2d {
namespace {

// "'%s'님은 초대 거부중입니다." and the like: the user's ID into the line.
void refusalLine(fw2d::TextView& view, const fw2d::MessageReader& m, const char* formatUtf8, bool withIcon)
{
    fw2d::ListView& users = fw2d::appResources().channelUserList;
    // The message carries only a user number, so the ID has to come from the user list. A user who
    // is no longer listed gets no line.
    int32_t row = fw2d::lobbyFindUser(users, m.u16(fw2d::UserNumberLayout::user));
    if (row < 0)
        return;
    const char* id = fw2d::listViewGetText(users, fw2d::UserColumnId, row);
    char line[128];
    // The format is turned from UTF-8 into CP949 first; the ID goes in as the list holds it,
    // without conversion.
    std::snprintf(line, sizeof line, plat::cp949(formatUtf8).c_str(), id ? id : "");
    // The level column doubles as the icon number, narrowed to 16 bits.
    uint16_t icon = static_cast<uint16_t>(fw2d::listViewGetInt(users, fw2d::UserColumnLevel, row));
    if (withIcon)
        fw2d::textViewAddIconLine(view, line, 0, 0, 255, icon);
    else
        fw2d::textViewAddLine(view, line, 0, 0, 255);
}

} // namespace

void roomApplyLobbyUpdate(const fw2d::MessageReader& m)
{
    fw2d::Resources& r = fw2d::appResources();
    switch (m.code()) {
    case fw2d::MsgRoomMade:
        fw2d::lobbyApplyRoomMade(r.roomList, m);
        break;
    case fw2d::MsgRoomChanged:
        fw2d::lobbyApplyRoomChanged(r.roomList, m);
        break;
    case fw2d::MsgUserEntered:
        fw2d::lobbyApplyUserEntered(r.channelUserList, m);
        break;
    case fw2d::MsgUserLeft:
        fw2d::lobbyApplyUserLeft(r.channelUserList, m);
        break;
    case fw2d::MsgUserClassChanged:
        fw2d::lobbyApplyUserClassChanged(r.channelUserList, m);
        break;
    case fw2d::MsgUserMoved:
        fw2d::lobbyApplyUserMoved(r.roomList, r.channelUserList, m);
        break;
    case fw2d::MsgInviteRefused:
        refusalLine(r.lobbyChat, m, "'%s'님은 초대 거부중입니다.", true);
        break;
    case fw2d::MsgWhisperRefused: {
        RoomWindowLinks& w = roomWindows();
        // The pane is asked for at the moment of the refusal. With no link bound or no chat window
        // up there is no pane, and the refusal is dropped without a line elsewhere.
        if (fw2d::TextView* pane = w.sayWindowPane ? w.sayWindowPane() : nullptr)
            refusalLine(*pane, m, "%s님은 귓말 거부중입니다.", false);
        break;
    }
    default:
        break;
    }
}

// True tells the caller that the code is dealt with, even where the message changed nothing, such
// as a refusal from an unlisted user.
bool roomHandleLobbyMessage(const fw2d::MessageReader& m)
{
    switch (m.code()) {
    case fw2d::MsgRoomMade:
    case fw2d::MsgRoomChanged:
    case fw2d::MsgUserEntered:
    case fw2d::MsgUserLeft:
    case fw2d::MsgUserClassChanged:
    case fw2d::MsgUserMoved:
    case fw2d::MsgInviteRefused:
    case fw2d::MsgWhisperRefused:
        roomApplyLobbyUpdate(m);
        return true;
    // The rooms' icon flags, for a list whose form has them; else unknown.
    case fw2d::MsgRoomExtraFlag1:
    case fw2d::MsgRoomExtraFlag2:
        // The list's own answer is passed on, so a list without these flags makes the code count
        // as not handled.
        return fw2d::lobbyApplyRoomExtraFlag(fw2d::appResources().roomList, m);
    case fw2d::MsgFindUserReply: {
        using L = fw2d::FindUserReplyLayout;
        RoomWindowLinks& w = roomWindows();
        // Without a bound window the reply is discarded but still reported as handled.
        if (w.showFindUserReply)
            w.showFindUserReply(m.u16(L::status), m.u16(L::channelGroup), m.u16(L::channel), m.u16(L::room));
        return true;
    }
    case fw2d::MsgChatNotice:
        roomOnChat(m);
        return true;
    default:
        return false;
    }
}

uint16_t roomLobbyMessageMinLength(uint16_t code)
{
    switch (code) {
    // This length is asked of the room list at run time because it depends on the list's form; the
    // others are constants of their layouts.
    case fw2d::MsgRoomMade: return fw2d::lobbyRoomMadeMinLength(fw2d::appResources().roomList);
    case fw2d::MsgRoomChanged: return fw2d::RoomChangedLayout::minLength;
    case fw2d::MsgUserLeft:
    case fw2d::MsgInviteRefused:
    case fw2d::MsgWhisperRefused: return fw2d::UserNumberLayout::minLength;
    case fw2d::MsgUserEntered: return fw2d::UserEnteredLayout::minLength;
    case fw2d::MsgUserClassChanged: return fw2d::UserClassChangedLayout::minLength;
    case fw2d::MsgUserMoved: return fw2d::UserMovedLayout::minLength;
    case fw2d::MsgRoomExtraFlag1:
    case fw2d::MsgRoomExtraFlag2: return fw2d::RoomExtraFlagLayout::minLength;
    case fw2d::MsgFindUserReply: return fw2d::FindUserReplyLayout::minLength;
    // Every chat notice goes to the chat handler: one shorter than its
    // header has an empty text.
    default: return 0;
    }
}

void roomPlayerCountChanged(int32_t count)
{
    RoomWindowLinks& w = roomWindows();
    // The count and the offer are only stored here; pushRoomWindowFlags carries them to the
    // windows later.
    w.gameLobbyPlayerCount = count;
    if (count >= 2) {
        // The offer is withdrawn before the close, because the close link bound by linkRoomWindows
        // pushes the stored flags first. A count of 2 thus reaches the information window as 0 at
        // once.
        w.privateChatOffer = 0;
        if (w.sayWindowClose)
            w.sayWindowClose();
    } else {
        w.privateChatOffer = 1;
    }
}

} // namespace shared2d
