// The Go-Stop room and the secondary windows: the windows' links see the
// running room's players and seats, and what the room writes into its
// window flags reaches the windows' records with the room's step.
#include "framework2d/windows/secondary_windows.h"
#include "framework2d/windows/window_records.h"
#include "gostop/room/gostop_window_links.h"
#include "gostop/room/tests/room_fixture.h"
#include "shared2d/room/room_window_links.h"

namespace gostop::testing {
namespace {

class GostopWindowLinks : public GostopRoomTest {
protected:
    fw2d::ScopedWindowLinks windowLinks;
    fw2d::UserInfoRecord* info = nullptr;
    fw2d::GameLobbyWindow* lobby = nullptr;

    void SetUp() override
    {
        GostopRoomTest::SetUp();
        info = fw2d::poolNewRecord<fw2d::UserInfoRecord>(pool);
        lobby = fw2d::poolNewRecord<fw2d::GameLobbyWindow>(pool);
        ASSERT_TRUE(info && lobby);
        shell->resources.windows.userInfo = info;
        shell->resources.windows.gameLobby = lobby;
        linkGostopRoomWindows();
    }
    void TearDown() override
    {
        shell->resources.windows.userInfo = nullptr;
        shell->resources.windows.gameLobby = nullptr;
        info->~UserInfoRecord();
        lobby->~GameLobbyWindow();
        GostopRoomTest::TearDown();
    }
    const fw2d::RoomSeatTable& seats() { return fw2d::windowLinks().sixSeatRoom; }
};

TEST_F(GostopWindowLinks, TheRoomsPlayersAndSeatsReachTheWindowsWithItsStep)
{
    enterRoom();
    ASSERT_TRUE(seats().playerCount && seats().seatOccupied);
    EXPECT_EQ(fw2d::windowLinks().sixSeatRoomState, gostopRoomScreenState);
    EXPECT_EQ(seats().playerCount(), 3);
    for (uint16_t s = 0; s < 4; ++s)
        EXPECT_EQ(seats().seatOccupied(s), s < 3) << s;

    // Three players: no 1:1 chat offer, and the game lobby counts them, once
    // the room's step has run.
    EXPECT_EQ(gsLinkedRoomStep(), 1);
    EXPECT_EQ(lobby->playerCount, 3);
    EXPECT_EQ(info->privateChatOffer, 0u);
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, shared2d::roomWindowFlagUnset);

    // Both others leave: the offer comes back.
    receive(peer::gostopPlayerLeft(GostopLeftByChoice, 2, 1, 0, 0));
    receive(peer::gostopPlayerLeft(GostopLeftByChoice, 1, 2, 0, 0));
    EXPECT_EQ(seats().playerCount(), 1);
    EXPECT_FALSE(seats().seatOccupied(1));
    gsLinkedRoomStep();
    EXPECT_EQ(lobby->playerCount, 1);
    EXPECT_EQ(info->privateChatOffer, 1u);
}

TEST_F(GostopWindowLinks, OutsideTheRoomStateNoPlayersAndNoSeats)
{
    enterRoom();
    shell->screenState = 4;  // back in the waiting room; the record stays in the pool
    EXPECT_EQ(seats().playerCount(), 0);
    EXPECT_FALSE(seats().seatOccupied(0));
    EXPECT_FALSE(seats().seatOccupied(1));
}

TEST_F(GostopWindowLinks, WithoutAWindowTheChatLineKeepsTheKeysAndTheLinksReadTheRecord)
{
    // No window exists: the room's chat line keeps the keyboard, and there
    // is no 1:1 pane for the refusal lines.
    EXPECT_FALSE(shared2d::roomWindows().secondaryWindowOpen());
    EXPECT_EQ(shared2d::roomWindows().sayWindowPane(), nullptr);
    std::strcpy(info->shownId, "seoyeon");
    info->seat = 1;
    EXPECT_STREQ(shared2d::roomWindows().userInfoShownId(), "seoyeon");
    EXPECT_EQ(shared2d::roomWindows().userInfoShownSeat(), 1);
}

} // namespace
} // namespace gostop::testing
