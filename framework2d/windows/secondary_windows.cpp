/*
 * Starts and releases the three secondary windows as one unit and fills the channel screen's link
 * table with functions that act on them. A client profile reaches the start-up and release through
 * useSecondaryWindows. The window links used by the windows' code sit behind one current pointer,
 * which ScopedWindowLinks can redirect for a while.
 */
#include "framework2d/windows/secondary_windows.h"

#include "framework2d/channel/channel_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/encoding/cp949.h"

namespace fw2d {
namespace {

// Returns a reference to the pointer itself, so that a scope can redirect it; the base table
// serves until then.
WindowLinks*& currentLinks()
{
    static WindowLinks base;
    static WindowLinks* current = &base;
    return current;
}

} // namespace

WindowLinks& windowLinks() { return *currentLinks(); }

ScopedWindowLinks::ScopedWindowLinks() : mine_(std::make_unique<WindowLinks>()), earlier_(currentLinks())
{
    currentLinks() = mine_.get();
}

// Scopes must end in the reverse order of their start, since each puts back the table it found.
ScopedWindowLinks::~ScopedWindowLinks() { currentLinks() = earlier_; }

int secondaryWindowsInit(WorkPool& pool)
{
    // The first failure ends the chain, and no screen is linked.
    if (!userInfoInit(pool) || !gameLobbyInit(pool) || !sayWindowInit(pool))
        return 0;
    linkChannelScreen();
    linkLobbyScreen();
    return 1;
}

void secondaryWindowsRelease()
{
    gameLobbyRelease();
    sayWindowRelease();
    userInfoRelease();
}

void useSecondaryWindows(ClientProfile& profile)
{
    profile.secondaryWindowsInit = secondaryWindowsInit;
    profile.secondaryWindowsRelease = secondaryWindowsRelease;
}

void linkChannelScreen()
{
    ChannelLinks& links = channelContext().links;
    links.showFindUserReply = showFindUserReply;
    links.userInfoShowOwn = [] {
        UserInfoRecord* info = userInfoRecord();
        PlayerRecord* record = playerRecord();
        if (info && record)
            plat::cp949CopyField(info->shownId, sizeof info->shownId, record->userId);
        // Repaints an open window with the new ID; it destroys nothing.
        userInfoClose();
    };
    links.sayWindowClose = sayWindowClose;
    links.userInfoClearPrivateChatOffer = [] {
        if (UserInfoRecord* info = userInfoRecord())
            info->privateChatOffer = 0;
    };
    links.userInfoOpen = [](const char* userId) {
        if (UserInfoRecord* info = userInfoRecord()) {
            plat::cp949CopyField(info->shownId, sizeof info->shownId, userId ? userId : "");
            info->seat = userInfoNoSeat;
        }
        userInfoOpen();
    };
}

} // namespace fw2d
