// The Go-Stop program's secondary windows: the invite button of the game
// lobby window with its own order of checks and three seats, the window's
// Go-Stop boards and layout button, a user information window without the
// expel vote, and the 1:1 offer kept when the channel screen comes back.
#include "gostop/client/tests/integration/gostop_client_fixture.h"

#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/encoding/cp949.h"
#include "platform/window/messages.h"

#include <cstring>

namespace gostop::testing {
namespace {

std::string lastChatLine()
{
    const fw2d::TextView& view = fw2d::appResources().lobbyChat;
    if (view.lineCount == 0)
        return {};
    const char* text = fw2d::textViewSlotText(view, (view.end + view.capacity - 1) % view.capacity);
    return text ? plat::cp949ToUtf8(text) : std::string();
}

struct GostopWindowsTest : GostopClientTest {
    void SetUp() override { enterWaitingRoom(); }
    // Selects the user in the list the player sees (a list with rows
    // always has one selected).
    static void choose(const char* userId)
    {
        fw2d::ListView& list = fw2d::lobbyShownList();
        if (userId)
            list.selected = fw2d::listViewFindText(list, fw2d::UserColumnId, userId);
    }
    // Every user of the channel in a room, the player too: nobody waits.
    static void everybodyInARoom()
    {
        fw2d::ListView& all = fw2d::appResources().channelUserList;
        char place[fw2d::placeTextSize];
        fw2d::formatRoomPlace(place, 0);
        for (int32_t row = 0; row < all.capacity; ++row)
            if (all.used[row])
                fw2d::listViewSetText(all, fw2d::UserColumnPlace, row, place);
    }
};

TEST_F(GostopWindowsTest, TheInviteButtonAsksForAChoiceInTheWaitingListThenForRoomInARoomOfThree)
{
    struct Case {
        const char* what;
        bool nobodyWaiting;
        bool waitingOnly;
        const char* chosen;
        int32_t players;
        const char* line;  // the new chat line, or null for none
        bool invites;
    };
    const Case cases[] = {
        {"waiting users, one chosen, full room", false, true, "alpha", 3, "방이 꽉 차서 더이상 초대를 할 수 없습니다.",
         false},
        {"a waiting user", false, false, "alpha", 2, "'alpha' 님을  초대하였습니다.", true},
        {"a user in a room", false, false, "bravo", 1, "'bravo' 님이 게임중이어서 초대를 할 수 없습니다.", false},
        {"all users, nobody waiting, full room", true, false, nullptr, 3, "방이 꽉 차서 더이상 초대를 할 수 없습니다.",
         false},
        {"waiting users, nobody to choose, full room", true, true, nullptr, 3, nullptr, false},
    };
    fw2d::gameLobbyOpen();
    fw2d::GameLobbyWindow& w = *fw2d::gameLobbyWindow();
    ASSERT_NE(w.window.hwnd, 0u);
    size_t invites = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.nobodyWaiting)
            everybodyInARoom();
        fw2d::playerRecord()->waitingOnly = c.waitingOnly ? 1 : 0;
        fw2d::lobbyCopyWaitingUsers();
        choose(c.chosen);
        w.playerCount = c.players;
        const int32_t lines = fw2d::appResources().lobbyChat.lineCount;
        clickIn(w.window.hwnd, 740, 483);  // invite (712, 473)-(780, 493)
        if (c.line) {
            EXPECT_EQ(fw2d::appResources().lobbyChat.lineCount, lines + 1);
            EXPECT_EQ(lastChatLine(), c.line);
        } else {
            EXPECT_EQ(fw2d::appResources().lobbyChat.lineCount, lines) << lastChatLine();
        }
        invites += c.invites ? 1 : 0;
        ASSERT_TRUE(serverSaw(fw2d::MsgInvite, invites));
        d->tick(2);
        EXPECT_EQ(sent(fw2d::MsgInvite).size(), invites);
    }
    EXPECT_EQ(peer::readFirstU16(sent(fw2d::MsgInvite)[0]), 2);
}

TEST_F(GostopWindowsTest, TheGameLobbyWindowLoadsTheGoStopBoardsAtItsOwnLayoutButton)
{
    fw2d::gameLobbyOpen();
    fw2d::GameLobbyWindow& w = *fw2d::gameLobbyWindow();
    ASSERT_NE(w.window.hwnd, 0u);
    EXPECT_EQ(w.toWide.left, 514);
    EXPECT_EQ(w.toWide.right, 527);
    clickIn(w.window.hwnd, 526, 554);
    EXPECT_EQ(fw2d::playerRecord()->wideLayout, 1);
    EXPECT_EQ(rooms().visibleRows, 3);
    clickIn(w.window.hwnd, 526, 554);
    EXPECT_EQ(fw2d::playerRecord()->wideLayout, 0);
    fw2d::gameLobbyClose();
    EXPECT_TRUE(d->boxes().empty()) << "every board was there";
}

TEST_F(GostopWindowsTest, TheUserInformationWindowOffersNoExpelVote)
{
    fw2d::UserInfoRecord& info = *fw2d::userInfoRecord();
    std::strcpy(info.shownId, "alpha");
    info.seat = 1;
    info.expelOffer = 1;
    fw2d::windowLinks().sixSeatRoom.seatOccupied = [](uint16_t) { return true; };
    fw2d::userInfoOpen();
    ASSERT_NE(info.window.hwnd, 0u);
    // In the room's state a framework window would send the request.
    fw2d::shell().screenState = goStopRoomState;
    clickIn(info.window.hwnd, 180, 200);  // the expel button's place (135, 191)-(239, 210)
    fw2d::shell().screenState = lobbyState;
    d->tick(3);
    EXPECT_EQ(sent(fw2d::MsgExpelVoteRequest).size(), 0u);
}

TEST_F(GostopWindowsTest, TheOneToOneOfferStaysOnWhenTheChannelScreenComesBack)
{
    EXPECT_EQ(fw2d::userInfoRecord()->privateChatOffer, 1u);
    d->click(600, 550);  // back to the channels (562, 542)-(666, 561)
    ASSERT_EQ(d->popupPage(), fw2d::LobbyPageBackToChannel);
    pressYes();
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == channelState; }));
    d->tick(2);
    EXPECT_EQ(fw2d::userInfoRecord()->privateChatOffer, 1u);
}

} // namespace
} // namespace gostop::testing
