// The demo server's poker table against the poker client over loopback: the
// demo tour takes the client from the channels into the waiting room and on
// into a six-seat room, where a whole hand is played without the client
// sending a single bet (the table answers for a silent player), to the
// result, the next deal and a leave back to the waiting room. The server's
// world runs on the client's test clock, in lock step with the client's
// ticks, so that a loaded machine changes nothing.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/demo_world.h"
#include "platform/window/window.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "shared2d/room/room_functions.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/lock_step.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace poker {
namespace {

// The world runs on the client's test clock and takes its turn after every
// tick of the client (see play), so every wait is counted in ticks of 71 ms:
// this bound is far past any step of the hand.
constexpr int kMaxTicks = 2000;

// The table's times on the test clock: it answers for the silent player well
// before the client's own 20-second turn timer would, and the next deal comes
// after the client has closed its 2.5-second result box.
constexpr peer::DemoTableTiming kTiming{3000, 1000, 5000};

fw2d::ClientProfile sixSeatRoomProfile()
{
    fw2d::ClientProfile p = fw2d::pokerBaseProfile();
    p.steps[p.states.login] = fw2d::loginScreenStep;
    p.steps[p.states.channel] = fw2d::channelScreenStep;
    p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
    p.steps[2] = pokerSixSeatRoomStep;
    return p;
}

struct DemoTableTest : ::testing::Test {
    fw2d::ScopedLoginContext login;
    fw2d::ScopedChannelContext channel;
    fw2d::ScopedLobbyContext lobby;
    ScopedPokerRoomContext roomContext;
    shared2d::ScopedRoomCommonContext common;
    peer::DemoWorld world;
    std::unique_ptr<fw2d::ClientDriver> d;
    fw2d::LockStep lockStep;

    void SetUp() override { world.setClock(lockStep.clock(), true); }

    void TearDown() override
    {
        if (d) {
            EXPECT_EQ(d->server().failure(), "");
        }
        d.reset();
    }
    static PokerRoom* room() { return pokerRoomContext().room; }
    static PokerSeat& seat(int s) { return pokerRoomContext().room->seats[s]; }
    static fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }
    // Client and server in lock step (see LockStep), the world's clock run
    // after each tick of the client.
    bool play(const std::function<bool()>& done, int maxTicks = kMaxTicks)
    {
        return stepServer(done, maxTicks, [this](peer::Replies& out) { world.onClock(out); });
    }
    bool stepServer(const std::function<bool()>& done, int maxTicks, const std::function<void(peer::Replies&)>& step)
    {
        return lockStep.run(*d, step, done, maxTicks);
    }
    // Logged in and idle on the channel screen, the client is toured into
    // the first free sub-channel and seated in a six-seat room with two
    // opponents.
    void tourIntoTheRoom()
    {
        world.setPlaysPoker(true, kTiming);
        world.setRoomEntryAfterMs(1000);
        d = std::make_unique<fw2d::ClientDriver>(sixSeatRoomProfile());
        world.serve(d->server());
        lockStep.follow(*d);
        ASSERT_EQ(d->start(), 1);
        plat::broadcastActivateApp(true);
        ASSERT_TRUE(play([&] { return d->screenState() == 4u && d->popupPage() == fw2d::ChannelPageNone; }));
        ASSERT_TRUE(stepServer(
            [&] {
                return d->screenState() == 5u && fw2d::screenSubStates().lobby == 2u && fw2d::lobbyContext().screen;
            },
            kMaxTicks, [this](peer::Replies& out) { world.onTour(out); }));
        // The poker program starts its waiting room on the six-seat room
        // type, so that a room the server seats it in without a click is
        // that one.
        fw2d::lobbyContext().screen->roomType = fw2d::RoomTypeSixSeats;
        ASSERT_TRUE(play([&] { return d->screenState() == 2u && room() && room()->playerCount == 3; }));
    }
};

TEST_F(DemoTableTest, TheTourSeatsTheClientAndAWholeHandIsPlayedToTheNextDeal)
{
    tourIntoTheRoom();
    if (HasFatalFailure())
        return;
    const uint64_t start = me().money;
    const uint64_t opponentStart = seat(2).money;  // as the user's record has it
    const uint32_t games = me().games;
    const uint32_t wins = me().wins;
    EXPECT_EQ(room()->ownSeat, 0);
    // The opponents are the users the waiting room's list placed in the room.
    std::vector<std::string> listed;
    for (const peer::LobbyUser& u : world.lobbyUsers())
        if (u.number != peer::DemoWorld::ownUserNumber && u.room == 0)
            listed.push_back(u.userId);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(seat(2).id, listed[0]);
    EXPECT_EQ(seat(4).id, listed[1]);

    // The deal: the ante goes.
    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 1; }));
    EXPECT_EQ(me().money, start - peer::DemoPokerTable::ante);
    EXPECT_EQ(me().games, games + 1);

    // Seven cards and four rounds of checks later (in two of them an
    // opponent raises half the ante, the other calls, and the server calls
    // for the silent player), the full house wins the others' antes and
    // raises.
    constexpr uint64_t othersPaid = peer::DemoPokerTable::ante + 2 * (peer::DemoPokerTable::ante / 2);
    ASSERT_TRUE(play([] { return pokerRoomContext().result->shown == 1; }));
    EXPECT_EQ(seat(0).cardCount, 7);
    EXPECT_EQ(pokerRoomContext().ownHand.category, HandFullHouse);
    EXPECT_EQ(room()->leadSeat, 0);
    EXPECT_EQ(me().money, start + 2 * othersPaid);
    EXPECT_EQ(me().wins, wins + 1);
    EXPECT_EQ(seat(2).money, opponentStart - othersPaid);
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerBet), 0u);
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerChooseOpenCard), 0u);

    // The box closes, and the next deal follows.
    ASSERT_TRUE(play([] { return pokerRoomContext().result->shown == 0; }));
    EXPECT_EQ(room()->inGame, 0);
    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 2; }));
    EXPECT_EQ(me().games, games + 2);
    EXPECT_EQ(me().money, start + 2 * othersPaid - peer::DemoPokerTable::ante);
    EXPECT_EQ(room()->inGame, 1);

    // Leaving gives the second hand up and goes back to the waiting room.
    pokerSendLeave();
    ASSERT_TRUE(play([&] { return d->screenState() == 5u; }));
    EXPECT_EQ(me().money, start + 2 * othersPaid - peer::DemoPokerTable::ante);
}

// The leave button during the first hand asks for a reservation; the player
// lets the question stand while that hand ends and the next one is dealt. A
// late yes leaves the room at once instead of holding the player to the
// second hand.
TEST_F(DemoTableTest, AReservationAnsweredAfterItsHandEndedLeavesAtOnce)
{
    tourIntoTheRoom();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 1 && room()->inGame == 1; }));
    const fw2d::SpriteButton& leave = room()->buttons[0];
    d->click(leave.left + 3, leave.top + 3);
    ASSERT_TRUE(play([&] { return d->popupPage() == PokerPageReserveQuestion; }, 20));

    // The question stands through the result and into the next hand.
    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 2; }));
    ASSERT_EQ(room()->inGame, 1);
    ASSERT_EQ(d->popupPage(), PokerPageReserveQuestion);
    const uint64_t afterSecondAnte = me().money;

    const fw2d::PopupPage* page = fw2d::popupFindPage(fw2d::mainPopup(), PokerPageReserveQuestion);
    ASSERT_NE(page, nullptr);
    d->click(page->buttonA.left + 2, page->buttonA.top + 2);
    ASSERT_TRUE(play([&] { return fw2d::receivedCount(*d, MsgPokerLeave) >= 1; }, 20))
        << "the yes waited for the end of the second hand";
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerReserveExit), 0u);
    ASSERT_TRUE(play([&] { return d->screenState() == 5u; }));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerDealAck), 2u);
    EXPECT_EQ(me().money, afterSecondAnte);
}

} // namespace
} // namespace poker
