// The six-seat room and the secondary windows: the windows' links see the
// running room's players and seats, and what the room writes into its window
// flags reaches the windows' records, once per write.
#include "framework2d/windows/secondary_windows.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/poker_room_messages.h"
#include "poker/room/poker_window_links.h"
#include "poker/room/tests/room_fixture.h"

namespace poker::testing {
namespace {

class WindowLinksTest : public RoomTest {
protected:
    fw2d::ScopedWindowLinks windowLinks;
    fw2d::UserInfoRecord* info = nullptr;
    fw2d::GameLobbyWindow* lobby = nullptr;

    void SetUp() override
    {
        RoomTest::SetUp();
        info = fw2d::poolNewRecord<fw2d::UserInfoRecord>(pool);
        lobby = fw2d::poolNewRecord<fw2d::GameLobbyWindow>(pool);
        ASSERT_TRUE(info && lobby);
        shell->resources.windows.userInfo = info;
        shell->resources.windows.gameLobby = lobby;
        linkPokerRoomWindows();
    }
    void TearDown() override
    {
        shell->resources.windows.userInfo = nullptr;
        shell->resources.windows.gameLobby = nullptr;
        info->~UserInfoRecord();
        lobby->~GameLobbyWindow();
        RoomTest::TearDown();
    }
    const fw2d::RoomSeatTable& seats() { return fw2d::windowLinks().sixSeatRoom; }
};

TEST_F(WindowLinksTest, ARoomWithTwoPlayersReportsThemToTheWindows)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 1, 0xFFFF, 0}, {someone(4, "alice")}));

    ASSERT_TRUE(seats().playerCount && seats().seatOccupied);
    EXPECT_EQ(seats().playerCount(), 2);
    for (uint16_t s = 0; s < 8; ++s)
        EXPECT_EQ(seats().seatOccupied(s), s == 1 || s == 4) << s;
    EXPECT_EQ(fw2d::windowLinks().sixSeatRoomState, 2u);

    // Two players: no 1:1 chat offer, and the game lobby counts both.
    pokerPushRoomWindowFlags();
    EXPECT_EQ(lobby->playerCount, 2);
    EXPECT_EQ(info->privateChatOffer, 0u);
    EXPECT_EQ(info->expelOffer, 0u);  // as the room set it at its set-up
}

TEST_F(WindowLinksTest, APlayerLeavingIsSeenAndTheOfferComesBack)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 1, 0xFFFF, 0}, {someone(4, "alice"), someone(5, "bob")}));
    pokerPushRoomWindowFlags();
    EXPECT_EQ(lobby->playerCount, 3);

    receive(peer::pokerPlayerLeft(LeftByChoice, 1, 4, 0xFFFF, 0));
    receive(peer::pokerPlayerLeft(LeftByChoice, 1, 5, 0xFFFF, 0));
    EXPECT_EQ(seats().playerCount(), 1);
    EXPECT_FALSE(seats().seatOccupied(4));
    EXPECT_TRUE(seats().seatOccupied(1));
    pokerPushRoomWindowFlags();
    EXPECT_EQ(lobby->playerCount, 1);
    EXPECT_EQ(info->privateChatOffer, 1u);
}

TEST_F(WindowLinksTest, OutsideTheRoomStateNoPlayersAndNoSeats)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 1, 0xFFFF, 0}, {someone(4, "alice")}));
    shell->screenState = 5;  // back in the waiting room; the record stays in the pool
    EXPECT_EQ(seats().playerCount(), 0);
    EXPECT_FALSE(seats().seatOccupied(1));
    EXPECT_FALSE(seats().seatOccupied(4));
}

class FiveSeatWindowLinksTest : public WindowLinksTest {
protected:
    FiveSeatWindowLinksTest() { roomConfig = &fiveSeatConfig(); }
};

TEST_F(FiveSeatWindowLinksTest, TheFiveSeatRoomReportsThroughItsOwnTable)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 1, 0xFFFF, 0}, {someone(4, "alice"), someone(5, "ghost")}));
    const fw2d::WindowLinks& links = fw2d::windowLinks();
    EXPECT_EQ(links.fiveSeatRoomState, 3u);
    ASSERT_TRUE(links.fiveSeatRoom.playerCount && links.fiveSeatRoom.seatOccupied);
    for (uint16_t s = 0; s < 8; ++s)
        EXPECT_EQ(links.fiveSeatRoom.seatOccupied(s), s == 1 || s == 4) << s;
    // The six-seat table answers for state 2 only.
    EXPECT_EQ(links.sixSeatRoom.playerCount(), 0);
    EXPECT_FALSE(links.sixSeatRoom.seatOccupied(1));
}

TEST_F(WindowLinksTest, AFlagIsPassedOnOnceSoTheWindowsOwnChangeStands)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 1, 0xFFFF, 0},
                                   {someone(2, "alice"), someone(4, "bob"), someone(5, "carol")}));
    receive(peer::pokerPlayerEntered(4, someone(3, "dave")));  // three or more: the expel offer
    pokerPushRoomWindowFlags();
    EXPECT_EQ(info->expelOffer, 1u);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, shared2d::roomWindowFlagUnset);

    // The window's timer clears the offer for a user outside the room; a
    // push without a new write from the room leaves it cleared.
    info->expelOffer = 0;
    lobby->playerCount = 9;
    pokerPushRoomWindowFlags();
    EXPECT_EQ(info->expelOffer, 0u);
    EXPECT_EQ(lobby->playerCount, 9);
}

TEST_F(WindowLinksTest, TheUserInformationLinksReadTheWindowsRecord)
{
    std::strcpy(info->shownId, "alice");
    info->seat = 4;
    EXPECT_STREQ(shared2d::roomWindows().userInfoShownId(), "alice");
    EXPECT_EQ(shared2d::roomWindows().userInfoShownSeat(), 4);
    // No 1:1 window exists: no pane for the refusal lines.
    EXPECT_EQ(shared2d::roomWindows().sayWindowPane(), nullptr);
}

} // namespace
} // namespace poker::testing
