// A whole hand of seven-card stud in the six-seat room of the poker client,
// against the fake game server on loopback: from the waiting room's join and
// MsgRoomEnterResult through the deal, the open-card choice, four cards with
// their betting rounds and the result, back to the waiting room; and the
// variants: the own fold, a player joining and an expel vote, an exit
// reservation during the game, a connection lost mid-deal.
#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_scripts.h"
#include "peers/gameserver/screen_messages.h"
#include "platform/window/window.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"
#include "shared2d/room/room_functions.h"
#include "testsupport/driver/client_driver.h"

#include "poker/room/tests/integration/room_road_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace poker {
namespace {

struct WholeHandTest : RoomRoadFixture {

    static PokerSeat& seat(int s) { return pokerRoomContext().room->seats[s]; }
    static fw2d::PlayerRecord& me() { return *fw2d::playerRecord(); }
    bool ownTurn()
    {
        return d->tickUntil([] {
            const PokerBetOffer& o = *pokerRoomContext().offer;
            return !pokerRoomContext().deal->active && o.active && o.seat == 0;
        });
    }
    // What the room input does for a bet (the input itself is not built yet).
    void bet(uint16_t action)
    {
        pokerBetOfferReset();
        pokerSendBet(action);
    }
    void chooseOpenCard(uint16_t index)
    {
        ASSERT_TRUE(d->tickUntil([] { return seat(0).cardCount == 3 && !pokerRoomContext().deal->active; }));
        pokerSendChooseOpenCard(index);
        room()->openPhase = 1;
    }
};

TEST_F(WholeHandTest, OneHandFromTheJoinToTheResultAndBackToTheWaitingRoom)
{
    start(peer::pokerWholeHandScript(plan));
    EXPECT_EQ(room()->ownSeat, 0);
    EXPECT_STREQ(seat(2).id, "alice");
    EXPECT_EQ(d->popupPage(), uint32_t(PokerPageNone));

    // The deal: antes, the answer, three cards each.
    ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 1; }));
    EXPECT_EQ(room()->pot, 300u);
    EXPECT_EQ(me().money, plan.ownMoney - 100);
    EXPECT_EQ(seat(4).money, 29900u);
    chooseOpenCard(plan.ownOpenIndex);
    ASSERT_TRUE(d->tickUntil([] { return room()->openPhase == 2; }));
    EXPECT_EQ(seat(0).cards[openCardSlot], 0x21);
    EXPECT_EQ(seat(2).cards[openCardSlot], 0x05);

    // Four cards, a betting round after each.
    for (size_t k = 0; k < plan.rounds.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(ownTurn());
        EXPECT_EQ(seat(0).cardCount, 4 + k);
        EXPECT_EQ(pokerRoomContext().timer->kind, TimerBetting);
        bet(plan.rounds[k].ownAction);
        if (k == 0) {
            ASSERT_TRUE(d->tickUntil([] { return seat(4).playing == SeatDied; }));
            EXPECT_EQ(room()->pot, 400u);
            EXPECT_EQ(me().money, plan.ownMoney - 150);
            EXPECT_EQ(seat(2).money, 49850u);
        }
    }
    EXPECT_EQ(pokerRoomContext().ownHand.category, HandFourOfAKind);

    // The result and its box, then the box closes.
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().result->shown == 1; }));
    EXPECT_EQ(room()->leadSeat, 0);
    EXPECT_EQ(me().money, plan.ownMoneyAfter);
    EXPECT_EQ(me().wins, 1u);
    EXPECT_EQ(me().games, 1u);
    EXPECT_EQ(room()->pot, 250u);
    EXPECT_EQ(room()->inGame, 1);
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().result->shown == 0; }));
    EXPECT_EQ(room()->inGame, 0);
    EXPECT_EQ(seat(2).lastAction, showResultLabel);

    // Leaving: the waiting room runs again with the room's money.
    pokerSendLeave();
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 5u; }));
    EXPECT_EQ(fw2d::screenSubStates().lobby == 1u || fw2d::screenSubStates().lobby == 2u, true);
    EXPECT_EQ(me().money, plan.ownMoneyAfter);
    EXPECT_TRUE(d->server().waitScriptDone(2000));

    // Exactly what the room sent, in order.
    std::vector<uint16_t> roomCodes;
    for (const auto& m : d->server().received())
        if (m.code == MsgPokerDealAck || m.code == MsgPokerChooseOpenCard || m.code == MsgPokerBet ||
            m.code == MsgPokerLeave)
            roomCodes.push_back(m.code);
    EXPECT_EQ(roomCodes, (std::vector<uint16_t>{MsgPokerDealAck, MsgPokerChooseOpenCard, MsgPokerBet, MsgPokerBet,
                                                MsgPokerBet, MsgPokerBet, MsgPokerLeave}));
}

TEST_F(WholeHandTest, TheOwnFoldLosesTheAnteToAWinByForfeit)
{
    start(peer::pokerOwnFoldScript(plan));
    chooseOpenCard(plan.ownOpenIndex);
    ASSERT_TRUE(ownTurn());
    bet(BetDie);
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().result->shown == 1; }));
    EXPECT_EQ(seat(0).playing, SeatDied);
    EXPECT_EQ(room()->inGame, 0);
    EXPECT_EQ(me().money, plan.ownMoney - 100);
    EXPECT_EQ(room()->callAmount, 100u);
    EXPECT_EQ(room()->leadSeat, 2);
    EXPECT_TRUE(d->server().waitScriptDone(2000));
}

TEST_F(WholeHandTest, AReservedLeaveGoesOutOnceAfterTheResultBox)
{
    start(peer::pokerExitReservationScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, MsgPokerDealAck) == 1; }));
    // What the reserve question's yes does.
    room()->exitReserved = 1;
    pokerSendReserveExit();
    chooseOpenCard(plan.ownOpenIndex);
    for (const auto& r : plan.rounds) {
        ASSERT_TRUE(ownTurn());
        bet(r.ownAction);
    }
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().result->shown == 1; }));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerLeave), 0u);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 5u; }));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPokerLeave), 1u);
    EXPECT_TRUE(d->server().waitScriptDone(2000));
}

TEST_F(WholeHandTest, ASecondPlayerJoinsAndAnExpelVoteRunsWithThree)
{
    start(peer::pokerJoinAndVoteScript(plan));
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().room->voteRunning == 1; }));
    EXPECT_EQ(d->popupPage(), uint32_t(PokerPageExpelVote));
    pokerSendExpelVote(1);  // the vote page's yes
    ASSERT_TRUE(d->tickUntil([] { return !pokerSeatOccupied(4); }));
    EXPECT_EQ(room()->voteRunning, 0);
    EXPECT_EQ(room()->playerCount, 2);
    EXPECT_TRUE(d->server().waitScriptDone(2000));
}

TEST_F(WholeHandTest, ALostConnectionMidDealShowsItsPageAndStopsTheCards)
{
    start(peer::pokerLostConnectionScript(plan));
    ASSERT_TRUE(d->tickUntil([] { return pokerRoomContext().deal->active == 1; }));
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == PokerPageConnectionEnded; }));
    EXPECT_EQ(pokerRoomContext().deal->active, 0);
    EXPECT_EQ(pokerRoomContext().timer->kind, TimerOff);
}

} // namespace
} // namespace poker
