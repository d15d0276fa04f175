/*
 * Ties the room's window links to the real secondary windows and carries the values the room has
 * written over to them. linkRoomWindows has to run first; it clears the pending values and binds
 * the callbacks. From then on a value waits in RoomWindowLinks until pushRoomWindowFlags finds the
 * window's record and takes it. Closing the chat window, and opening or closing the user
 * information window, push first.
 */
#include "shared2d/room/room_window_links.h"

#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/user_info_window.h"
#include "framework2d/windows/window_records.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_binding.h"

namespace shared2d {
namespace {

// Moves one pending value on and marks it taken. At -1 the target stays untouched; 0 and 1 pass as
// they are, and any other negative value becomes 0 instead of a huge unsigned number.
void takeFlag(int& pending, uint32_t& into)
{
    if (pending == roomWindowFlagUnset)
        return;
    into = pending < 0 ? 0u : uint32_t(pending);
    pending = roomWindowFlagUnset;
}

// MsgUserInfoReply in the room: the window shows the user asked for, with
// the level kept at the request, and the user's class column follows the
// reported money.
void fillUserInfo(const fw2d::MessageReader& m)
{
    fw2d::UserInfoRecord* u = fw2d::userInfoRecord();
    if (!u)
        return;
    fw2d::UserInfoReply reply;
    fw2d::readUserInfoReply(m, reply);
    // The ID and level noted at the request are handed over beside the reply, so both must still
    // be in the record when it arrives.
    fw2d::userInfoFillFromReply(*u, reply, u->requestedId, u->requestedLevel);
    // Programs without money classes leave the list's class column alone.
    if (!fw2d::playerContext().moneyClasses)
        return;
    fw2d::ListView& users = fw2d::appResources().channelUserList;
    int32_t row = fw2d::listViewFindText(users, fw2d::UserColumnId, u->shownId);
    // The user may have left the list between request and reply; then only the window is filled.
    if (row >= 0)
        fw2d::listViewSetText(users, fw2d::UserColumnClass, row,
                              fw2d::levelName(fw2d::moneyClassOf(fw2d::moneyClasses(), reply.money)));
}

} // namespace

void pushRoomWindowFlags()
{
    RoomWindowLinks& w = roomWindows();
    // If a record is absent its values stay pending and are passed on by a later call, once it
    // exists.
    if (fw2d::UserInfoRecord* u = fw2d::userInfoRecord()) {
        takeFlag(w.expelOffer, u->expelOffer);
        takeFlag(w.privateChatOffer, u->privateChatOffer);
    }
    if (fw2d::GameLobbyWindow* g = fw2d::gameLobbyWindow()) {
        // Zero is a real count and is passed on; only -1 means that nothing was written.
        if (w.gameLobbyPlayerCount != roomWindowFlagUnset) {
            g->playerCount = w.gameLobbyPlayerCount;
            w.gameLobbyPlayerCount = roomWindowFlagUnset;
        }
    }
}

void linkRoomWindows()
{
    RoomWindowLinks& w = roomWindows();
    // Old values are dropped here, so a fresh link does not push what was written before it.
    w.expelOffer = roomWindowFlagUnset;
    w.privateChatOffer = roomWindowFlagUnset;
    w.gameLobbyPlayerCount = roomWindowFlagUnset;
    w.sayWindowOpen = [](const char* partnerId) -> fw2d::TextView* {
        fw2d::SayWindow* s = fw2d::sayWindow();
        if (!s)
            return nullptr;
        // The partner is set only while no chat window exists; one that is already up keeps its
        // partner, whatever ID is passed.
        if (!fw2d::sayWindowExists())
            plat::cp949CopyField(s->partner, sizeof s->partner, partnerId ? partnerId : "");
        fw2d::sayWindowOpen();
        return &s->pane;
    };
    w.sayWindowClose = [] {
        pushRoomWindowFlags();
        fw2d::sayWindowClose();
    };
    w.secondaryWindowOpen = [] {
        return fw2d::userInfoExists() || fw2d::sayWindowExists() || fw2d::gameLobbyExists();
    };
    w.sayWindowPane = []() -> fw2d::TextView* {
        // The existence check comes first, so the record is dereferenced only while the window is
        // up.
        return fw2d::sayWindowExists() ? &fw2d::sayWindow()->pane : nullptr;
    };
    w.userInfoShownId = []() -> const char* {
        const fw2d::UserInfoRecord* u = fw2d::userInfoRecord();
        return u ? u->shownId : nullptr;
    };
    w.userInfoShownSeat = []() -> uint16_t {
        const fw2d::UserInfoRecord* u = fw2d::userInfoRecord();
        // Without a record the answer is the same as for a user from the waiting room's list: no
        // seat.
        return u ? u->seat : fw2d::userInfoNoSeat;
    };
    // The window paints the flags as they stand when it is opened or
    // repainted, so the room's latest writes go first.
    w.userInfoClose = [] {
        pushRoomWindowFlags();
        fw2d::userInfoClose();
    };
    w.userInfoOpen = [] {
        pushRoomWindowFlags();
        fw2d::userInfoOpen();
    };
    w.userInfoFill = fillUserInfo;
    w.showFindUserReply = fw2d::showFindUserReply;
}

} // namespace shared2d
