/*
 * Answers a request to see a user's information, from the own record at once or by asking the
 * server. The request leaves the ID, seat and level in the shared user information record, where
 * the later reply handling picks them up. A click on a chat sender is turned into such a request
 * by looking the name up in the waiting room's user list.
 */
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

#include <cstring>

namespace shared2d {

void roomRequestUserInfo(const char* id, uint16_t requestKind, uint16_t target, uint32_t level, uint16_t seat)
{
    fw2d::UserInfoRecord* u = fw2d::userInfoRecord();
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    if (u) {
        plat::cp949CopyField(u->requestedId, sizeof u->requestedId, id);
        u->seat = seat;
    }
    // The IDs are compared exactly, case included. For the own ID no request is sent and no wait
    // page appears.
    if (me && std::strcmp(id, me->userId) == 0) {
        if (u)
            plat::cp949CopyField(u->shownId, sizeof u->shownId, me->userId);
        if (RoomWindowLinks& w = roomWindows(); w.userInfoOpen)
            w.userInfoOpen();
        return;
    }
    // The level is kept because the window is later filled with this value together with the
    // requested ID.
    if (u)
        u->requestedLevel = level;
    fw2d::sendUserInfoRequest(requestKind, target);
    const RoomBinding* room = currentRoom();
    // Without a bound room the page number comes from a default-built RoomPages.
    fw2d::popupGoTo(fw2d::mainPopup(), room ? room->pages.receivingPlayer : RoomPages{}.receivingPlayer);
}

bool roomChatSenderClick(fw2d::TextView& view)
{
    char name[fw2d::playerNameSize];
    if (!fw2d::textViewTextAtMouse(view, name))
        return false;
    fw2d::ListView& users = fw2d::appResources().channelUserList;
    const int32_t row = fw2d::listViewFindText(users, fw2d::UserColumnId, name);
    if (row < 0)
        return false;
    // The click is consumed only once the sender is found, so a click on other text stays for
    // whoever reads the mouse next.
    fw2d::mainMouse().leftEvent = fw2d::MouseNoEvent;
    // Only the low 16 bits count as the level: a cell value of -1 would become 65535.
    const uint32_t level = uint32_t(fw2d::listViewGetInt(users, fw2d::UserColumnLevel, row)) & 0xFFFF;
    const uint16_t number = uint16_t(fw2d::listViewGetInt(users, fw2d::UserColumnNumber, row));
    roomRequestUserInfo(name, 0, number, level, fw2d::userInfoNoSeat);
    return true;
}

} // namespace shared2d
