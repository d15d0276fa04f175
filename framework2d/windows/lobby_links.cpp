// The waiting room reaches the secondary windows and the capture through its
// links; these are the real ones.
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/player/player_context.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/secondary_windows.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/encoding/cp949.h"

#include <cstring>

namespace fw2d {
namespace {

// A request from the waiting room: the record keeps what it was for and
// names no seat of a room.
void keepRequest(const char* id, uint16_t level)
{
    UserInfoRecord* u = userInfoRecord();
    if (!u)
        return;
    // The id is copied into the record, cut to the field's size, so the caller's string need not
    // last until the reply comes. A null id is stored as an empty one.
    plat::cp949CopyField(u->requestedId, sizeof u->requestedId, id ? id : "");
    u->requestedLevel = level;
    u->seat = userInfoNoSeat;
}

void showReply(const UserInfoReply& reply)
{
    UserInfoRecord* u = userInfoRecord();
    if (!u)
        return;
    // The id and level come from the request kept by keepRequest, so that has to run before the
    // reply is shown.
    userInfoFillFromReply(*u, reply, u->requestedId, u->requestedLevel);
    userInfoOpen();
}

} // namespace

// The lambdas look up their window record at each call and do nothing without one, so the links
// can be set before the records exist.
void linkLobbyScreen()
{
    LobbyLinks& links = lobbyContext().links;
    links.userInfoOpenOwn = showOwnInfo;
    links.userInfoRequested = keepRequest;
    // The pointer leads into the record, so the next request overwrites the text behind it.
    links.userInfoRequestedId = []() -> const char* {
        UserInfoRecord* u = userInfoRecord();
        return u ? u->requestedId : nullptr;
    };
    links.userInfoShowReply = showReply;
    links.userInfoWindowExists = userInfoExists;
    links.userInfoOnLobbyEnter = [] {
        if (UserInfoRecord* u = userInfoRecord()) {
            // Entering the lobby withdraws the offer to expel and closes the window, then leaves
            // private chat on offer for its next opening.
            u->expelOffer = 0;
            userInfoClose();
            u->privateChatOffer = 1;
        }
    };
    links.showFindUserReply = showFindUserReply;
    links.gameLobbyClose = gameLobbyClose;
    links.sayWindowExists = sayWindowExists;
    links.sayWindowOpen = sayWindowOpen;
    links.sayWindowSetPartner = [](const char* id) {
        if (SayWindow* s = sayWindow())
            plat::cp949CopyField(s->partner, sizeof s->partner, id ? id : "");
    };
    links.sayWindowAddChatLine = [](const ChatNotice& notice, const char* arrow) {
        if (SayWindow* s = sayWindow())
            lobbyAddChatLine(s->pane, notice, arrow);
    };
    links.sayWindowAddLine = [](const char* text, ChatColour colour, uint16_t icon) {
        SayWindow* s = sayWindow();
        if (!s || !text)
            return;
        // textViewNoIcon is a marker and not an icon number, so it must not reach
        // textViewAddIconLine.
        if (icon == textViewNoIcon)
            textViewAddLine(s->pane, text, colour.red, colour.green, colour.blue);
        else
            textViewAddIconLine(s->pane, text, colour.red, colour.green, colour.blue, icon);
    };
    links.captureScreen = [](const char* userId, const char* boardFile) {
        // The waiting room's picture is taken from the main display's back buffer, while the
        // secondary windows pass their own.
        const BackBuffer& back = display().back;
        captureScreen(&workPools().capture, back.pixels, back.width, back.height, userId, boardFile);
    };
}

} // namespace fw2d
