// The puzzle programs' secondary windows: the game lobby window's boards,
// layout button and invitations only from the room screen, the waiting
// users refreshed on every mouse move, the user information window's expel
// vote only in the room's state and the column client's keys in it, and the
// 1:1 offer cleared when the channel screen comes back.
#include "puzzle/client/tests/integration/puzzle_client_fixture.h"

#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/window/messages.h"
#include "platform/window/virtual_keys.h"

#include <cstring>

namespace puzzle::testing {
namespace {

using PuzzleWindowsTest = PuzzleClientTest;

// Makes the same click on the invite button under two screen states, so the state alone decides
// the outcome. The first click must leave the chat as it was, the second must add one line and
// send one invitation.
TEST_F(PuzzleWindowsTest, TheGameLobbyWindowInvitesOnlyFromTheRoomScreen)
{
    enterWaitingRoom();
    fw2d::gameLobbyOpen();
    fw2d::GameLobbyWindow& w = *fw2d::gameLobbyWindow();
    ASSERT_NE(w.window.hwnd, 0u);
    EXPECT_EQ(w.toWide.left, 525);
    fw2d::ListView& users = fw2d::appResources().channelUserList;
    users.selected = fw2d::listViewFindText(users, fw2d::UserColumnId, "alpha");
    w.playerCount = 2;
    // Taken before both clicks: the first check shows that nothing was added, so the later `lines
    // + 1` belongs to the second click alone.
    const int32_t lines = fw2d::appResources().lobbyChat.lineCount;
    clickIn(w.window.hwnd, 740, 483);  // invite (712, 473)-(780, 493), in the waiting room's state
    EXPECT_EQ(fw2d::appResources().lobbyChat.lineCount, lines);
    // Only the state value changes, the client itself stays in the waiting room. The value goes
    // back to lobbyState right after the click, so the checks run under the screen that is really
    // up.
    fw2d::shell().screenState = puzzleRoomState;
    clickIn(w.window.hwnd, 740, 483);
    fw2d::shell().screenState = lobbyState;
    EXPECT_EQ(fw2d::appResources().lobbyChat.lineCount, lines + 1);
    ASSERT_TRUE(serverSaw(fw2d::MsgInvite, 1));
    EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgInvite)[0]), 2);
    EXPECT_TRUE(d->boxes().empty()) << "the game's boards were there";
}

TEST_F(PuzzleWindowsTest, AMouseMoveOverTheGameLobbyRebuildsTheWaitingUsers)
{
    enterWaitingRoom();
    fw2d::playerRecord()->waitingOnly = 1;
    fw2d::gameLobbyOpen();
    fw2d::ListView& waiting = fw2d::appResources().waitingUserList;
    // An explicit copy gives the baseline. Without it, the difference after the mouse move could
    // include users who had merely not been copied yet.
    fw2d::lobbyCopyWaitingUsers();
    const int32_t before = waiting.usedRows;
    // charlie comes into the waiting room while the window is up.
    fw2d::ListView& all = fw2d::appResources().channelUserList;
    // The row is written straight into the channel list and no tick runs before the count is read,
    // so the extra waiting row has to come from the handling of the mouse move.
    const int32_t row = fw2d::listViewFreeRow(all);
    fw2d::listViewAddRow(all, row);
    fw2d::listViewSetText(all, fw2d::UserColumnId, row, "charlie");
    fw2d::listViewSetText(all, fw2d::UserColumnPlace, row, fw2d::waitingRoomPlace());
    plat::sendMessage(fw2d::gameLobbyWindow()->window.hwnd, plat::WM_MOUSEMOVE, 0, plat::makeLParam(10, 10));
    EXPECT_EQ(waiting.usedRows, before + 1);
}

TEST_F(PuzzleWindowsTest, TheExpelVoteGoesOutOnlyFromTheRoomScreen)
{
    enterWaitingRoom();
    fw2d::UserInfoRecord& info = *fw2d::userInfoRecord();
    int counted = 0;
    fw2d::WindowLinks& links = fw2d::windowLinks();
    // These links take the place of the six-seat room: a seat asked about counts as occupied, and
    // a vote reported as sent raises `counted`.
    links.sixSeatRoom.seatOccupied = [](uint16_t) { return true; };
    links.sixSeatRoom.expelVoteSent = [&] { ++counted; };
    std::strcpy(info.shownId, "alpha");
    fw2d::userInfoOpen();
    ASSERT_NE(info.window.hwnd, 0u);
    for (uint32_t state : {lobbyState, puzzleRoomState}) {
        SCOPED_TRACE(state);
        // Seat and offer are set again in each pass, so both clicks start from the same record and
        // differ only in the screen state.
        info.seat = 3;
        info.expelOffer = 1;
        fw2d::shell().screenState = state;
        clickIn(info.window.hwnd, 180, 200);  // the expel button (135, 191)-(239, 210)
    }
    fw2d::shell().screenState = lobbyState;
    ASSERT_TRUE(serverSaw(fw2d::MsgExpelVoteRequest, 1));
    // Two more ticks leave time for a second request. A count of exactly one then shows that the
    // click in the lobby state sent nothing, not even late.
    d->tick(2);
    ASSERT_EQ(sent(fw2d::MsgExpelVoteRequest).size(), 1u);
    EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgExpelVoteRequest)[0]), 3);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(info.expelOffer, 0u);
}

TEST_F(PuzzleWindowsTest, OnlyTheColumnClientsInformationWindowTakesItsOwnKeys)
{
    struct Case {
        const char* game;
        const fw2d::ClientProfile& (*profile)();
        // How many find messages the Return key must produce for this client.
        size_t finds;
    };
    const Case cases[] = {{"beadfall", beadfallProfile, 0}, {"hexa", hexaProfile, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        // Each pass gets its own contexts before its client is made, so the second game starts
        // without the login, channel, lobby or window state of the first.
        fw2d::ScopedLoginContext freshLogin;
        fw2d::ScopedChannelContext freshChannel;
        fw2d::ScopedLobbyContext freshLobby;
        fw2d::ScopedWindowLinks freshLinks;
        makeClient(c.profile());
        enterWaitingRoom();
        fw2d::UserInfoRecord& info = *fw2d::userInfoRecord();
        fw2d::userInfoOpen();
        ASSERT_NE(info.window.hwnd, 0u);
        plat::setWindowText(info.findEdit.window, "alpha");
        // Finds wait five seconds after the start.
        d->tick(int(fw2d::findIntervalMs / puzzleTickMs) + 1);
        plat::sendMessage(info.window.hwnd, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        d->tick(3);
        EXPECT_EQ(sent(fw2d::MsgFindUser).size(), c.finds);
        // The client is destroyed while this pass's contexts still exist; they end only at the
        // closing brace.
        d.reset();
    }
}

TEST_F(PuzzleWindowsTest, TheOneToOneOfferIsClearedWhenTheChannelScreenComesBack)
{
    enterWaitingRoom();
    // The offer has to be up first, or the 0 at the end would prove nothing.
    EXPECT_EQ(fw2d::userInfoRecord()->privateChatOffer, 1u);
    d->click(600, 550);  // back to the channels (562, 542)-(666, 561)
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageBackToChannel);
    pressYes();
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == channelState; }));
    d->tick(2);
    EXPECT_EQ(fw2d::userInfoRecord()->privateChatOffer, 0u);
}

} // namespace
} // namespace puzzle::testing
