/*
 * Keeps the waiting room's data current while the player sits in a game room. Each message code
 * leads to the framework function that changes the shared room list, the user list or both, so the
 * lists are up to date on return. Refusals change no list: they look the user up there and write a
 * chat line.
 */
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/shell/resources.h"
#include "platform/encoding/cp949.h"
#include "poker/roomcommon/room_functions.h"

#include <cstdio>

namespace poker {
namespace {

// "'%s'님은 초대 거부중입니다." and the like: the user's ID into the line.
void refusalLine(fw2d::TextView& view, const fw2d::MessageReader& m, const char* formatUtf8, bool withIcon)
{
    fw2d::ListView& users = fw2d::appResources().channelUserList;
    int32_t row = fw2d::lobbyFindUser(users, m.u16(fw2d::UserNumberLayout::user));
    // The message carries only a user number; ID and level come from the list row, so a user not
    // listed gets no line.
    if (row < 0)
        return;
    const char* id = fw2d::listViewGetText(users, fw2d::UserColumnId, row);
    char line[128];
    // The format is converted before the ID goes in, as only the format is UTF-8. A long ID is cut
    // to fit the buffer.
    std::snprintf(line, sizeof line, plat::cp949(formatUtf8).c_str(), id ? id : "");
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
        // The link may be unset or return no pane when no 1:1 window exists; the refusal is then
        // dropped.
        if (fw2d::TextView* pane = w.sayWindowPane ? w.sayWindowPane() : nullptr)
            refusalLine(*pane, m, "%s님은 귓말 거부중입니다.", false);
        break;
    }
    default:
        break;
    }
}

} // namespace poker
