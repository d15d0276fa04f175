// The demo poker table: its decks rank as the client's evaluator ranks
// them, a silent player is answered for and the hand runs to the result and
// the next deal, bets move the money, a fold to one opponent ends in a
// forfeit, a reserved leave stops the dealing; and the demo world serves
// five- and six-seat rooms only when it plays poker, and tours an idle client
// into one.
#include "peers/gameserver/demo_poker_table.h"
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/tests/collected_replies.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/wire.h"
#include "poker/hand/evaluate_hand.h"
#include "poker/protocol/poker_messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace peer {
namespace {

using namespace poker;

// The bets as the client sends them.
enum : uint16_t { BetCheck = 0, BetCall = 1, BetPing = 2, BetDdadang = 3, BetMax = 4, BetDie = 5 };

constexpr DemoTableTiming timing{1000, 100, 3000};
constexpr uint64_t ownStart = 10000;

// A result entry of a seat: amount and money after.
std::pair<uint64_t, uint64_t> resultOf(const fw2d::MessageReader& r, uint16_t seat)
{
    using L = PokerResultLayout;
    for (uint16_t i = 0; i < r.u16(L::count); ++i) {
        size_t e = L::entries + L::entrySize * i;
        if (r.u16(e + L::seat) == seat)
            return {r.u64(e + L::amount), r.u64(e + L::moneyAfter)};
    }
    return {0, 0};
}

TEST(DemoPokerTable, EveryDeckHoldsDistinctCardsRankedAsTheEvaluatorRanksThem)
{
    for (const DemoDeck& deck : DemoPokerTable::decks()) {
        std::set<uint8_t> cards;
        int category[3];
        for (int h = 0; h < 3; ++h) {
            for (uint8_t c : deck.hands[size_t(h)]) {
                EXPECT_TRUE(isKnownCard(c));
                cards.insert(c);
            }
            uint8_t best[bestCardsSize];
            int n = 0;
            ASSERT_TRUE(evaluatePokerHand(deck.hands[size_t(h)].data(), 7, best, &n, &category[h]));
        }
        EXPECT_EQ(cards.size(), 21u);
        EXPECT_GT(category[deck.ranking[0]], category[deck.ranking[1]]);
        EXPECT_GT(category[deck.ranking[1]], category[deck.ranking[2]]);
    }
}

TEST(DemoPokerTable, ASilentPlayerIsAnsweredForAndTheHandRunsToTheNextDeal)
{
    DemoPokerTable table(timing);
    std::vector<std::string> log;
    table.setLog([&](const std::string& line) { log.push_back(line); });
    Collected out;
    table.enter(out, ownStart, 2, false, 0);
    ASSERT_EQ(out.codes(), std::vector<uint16_t>{MsgPokerRoomEntered});
    EXPECT_EQ(out.last(MsgPokerRoomEntered).u16(PokerRoomEnteredLayout::playerCount), 3);

    table.tick(out, 99);
    EXPECT_EQ(out.count(MsgPokerNewDeal), 0u);
    table.tick(out, 100);
    ASSERT_EQ(out.count(MsgPokerNewDeal), 1u);
    EXPECT_EQ(table.ownMoney(), ownStart - DemoPokerTable::ante);
    EXPECT_EQ(table.pot(), 3 * DemoPokerTable::ante);

    // Each answer for the player comes after the wait: the first card shown,
    // then a check in every round and a call of the raise in the rounds of
    // the fifth and the seventh card.
    uint32_t now = 100;
    for (int step = 0; step < 7; ++step) {
        now += timing.answerAfterMs;
        table.tick(out, now);
    }
    EXPECT_EQ(out.count(MsgPokerOpenCards), 1u);
    EXPECT_EQ(out.count(MsgPokerDealCard), 4u);
    // An offer and the three seats' bets in each round, and in two rounds
    // the player's call of the raise besides.
    EXPECT_EQ(out.count(MsgPokerBetAction), 4u * 4u + 2u);
    ASSERT_EQ(out.count(MsgPokerResult), 1u);
    fw2d::MessageReader result = out.last(MsgPokerResult);
    EXPECT_EQ(result.u16(PokerResultLayout::winner), DemoPokerTable::ownSeat);  // the full house
    EXPECT_EQ(result.u16(PokerResultLayout::kind), ResultShowdown);
    // The pot: three antes and, twice, three times the raise of 50.
    EXPECT_EQ(resultOf(result, 0), std::make_pair(uint64_t(400), ownStart + 400));
    EXPECT_EQ(resultOf(result, 2), std::make_pair(uint64_t(200), DemoPokerTable::opponentMoney - 200));
    EXPECT_EQ(table.ownMoney(), ownStart + 400);
    // The log tells who won, as the demo script shows it.
    EXPECT_EQ(log.back(), "hand 1 won by seat 0 (the player); the player has 1040000 won");

    // The own open card went to the third place and the first card stays
    // hidden; the others' seventh card traveled face down.
    fw2d::MessageReader open = out.last(MsgPokerOpenCards);
    EXPECT_EQ(open.u8(PokerOpenCardsLayout::entries + PokerOpenCardsLayout::index), 0);
    const auto& own = DemoPokerTable::decks()[0].hands[0];
    EXPECT_EQ(open.u8(PokerOpenCardsLayout::entries + PokerOpenCardsLayout::card), own[0]);
    EXPECT_EQ(result.u8(PokerResultLayout::entries + PokerResultLayout::hiddenFirst), own[2]);
    fw2d::MessageReader seventh = out.last(MsgPokerDealCard);
    EXPECT_EQ(seventh.u8(PokerDealCardLayout::entries + PokerDealCardLayout::card), own[6]);
    EXPECT_EQ(seventh.u8(PokerDealCardLayout::entries + PokerDealCardLayout::entrySize + PokerDealCardLayout::card),
              255);

    table.tick(out, now + timing.nextDealAfterMs - 1);
    EXPECT_EQ(out.count(MsgPokerNewDeal), 1u);
    table.tick(out, now + timing.nextDealAfterMs);
    EXPECT_EQ(out.count(MsgPokerNewDeal), 2u);
    EXPECT_EQ(table.handsDealt(), 2);
}

// A person at the client decides: the table waits past the client's own
// 20-second turn timer (whose default answers a client sends itself) before
// it answers for a silent seat, for the open card and for every bet.
TEST(DemoPokerTable, ByDefaultTheTableWaitsLongerThanTheClientsTurnTimer)
{
    constexpr uint32_t clientTurnMs = 20000;
    const DemoTableTiming waiting;
    ASSERT_GT(waiting.answerAfterMs, clientTurnMs + 5000);
    DemoPokerTable table(waiting);
    Collected out;
    table.enter(out, ownStart, 2, false, 0);
    uint32_t now = waiting.firstDealAfterMs;
    table.tick(out, now);
    ASSERT_EQ(out.count(MsgPokerNewDeal), 1u);
    table.tick(out, now + clientTurnMs + 5000);
    EXPECT_EQ(out.count(MsgPokerOpenCards), 0u);
    table.onChooseOpenCard(1, out, now += clientTurnMs);  // the client's own answer
    ASSERT_EQ(out.count(MsgPokerOpenCards), 1u);
    const size_t offers = out.count(MsgPokerBetAction);
    table.tick(out, now + clientTurnMs + 5000);
    EXPECT_EQ(out.count(MsgPokerBetAction), offers);
    table.tick(out, now + waiting.answerAfterMs);
    EXPECT_GT(out.count(MsgPokerBetAction), offers);  // the server's check for the silent seat
}

TEST(DemoPokerTable, BetsMoveTheMoneyAndStaleAnswersAreIgnored)
{
    struct Case {
        uint16_t action;
        uint64_t raise;
    };
    // After the antes the pot holds 300.
    for (const Case& c : {Case{BetPing, 50}, Case{BetDdadang, 100}, Case{BetMax, 300}, Case{BetCheck, 0},
                          Case{BetCall, 0}, Case{77, 0}}) {
        SCOPED_TRACE(c.action);
        DemoPokerTable table(timing);
        Collected out;
        table.enter(out, ownStart, 2, false, 0);
        table.onBet(BetPing, out, 0);  // no offer yet
        table.tick(out, 100);
        table.onChooseOpenCard(9, out, 200);  // out of range: the first card
        ASSERT_EQ(table.phase(), DemoPokerTable::Phase::OwnBet);
        out.sent.clear();
        table.onBet(c.action, out, 300);
        ASSERT_GE(out.sent.size(), 3u);
        fw2d::MessageReader own(out.sent[0].data(), out.sent[0].size());
        EXPECT_EQ(own.u16(PokerBetActionLayout::action), c.action == 77 ? uint16_t(BetCheck) : c.action);
        EXPECT_EQ(own.u64(PokerBetActionLayout::raisePart), c.raise);
        EXPECT_EQ(own.u16(PokerBetActionLayout::nextSeat), 2);
        fw2d::MessageReader second(out.sent[2].data(), out.sent[2].size());
        EXPECT_EQ(second.u16(PokerBetActionLayout::actingSeat), 4);
        EXPECT_EQ(second.u16(PokerBetActionLayout::action), c.raise ? BetCall : BetCheck);
        EXPECT_EQ(second.u64(PokerBetActionLayout::callPart), c.raise);
        EXPECT_EQ(table.ownMoney(), ownStart - 100 - c.raise);
        EXPECT_EQ(table.pot(), 300 + 3 * c.raise);
    }
}

// The opponents do not only check: when the player checks in the rounds of
// the fifth and the seventh card, the first opponent raises (삥), the other
// calls, and the player is offered the call or the fold.
TEST(DemoPokerTable, InTheFifthAndSeventhCardRoundsAnOpponentRaisesAndThePlayerIsOfferedTheCall)
{
    DemoPokerTable table(timing);
    Collected out;
    table.enter(out, ownStart, 2, false, 0);
    table.tick(out, 100);
    table.onChooseOpenCard(0, out, 150);
    ASSERT_EQ(table.cardsDealt(), 4);
    out.sent.clear();
    table.onBet(BetCheck, out, 200);  // four cards: everybody checks
    EXPECT_EQ(out.count(MsgPokerBetAction), 4u) << "three checks and the next round's offer";
    ASSERT_EQ(table.cardsDealt(), 5);

    out.sent.clear();
    table.onBet(BetCheck, out, 300);
    ASSERT_EQ(out.sent.size(), 3u);
    fw2d::MessageReader raise(out.sent[1].data(), out.sent[1].size());
    EXPECT_EQ(raise.u16(PokerBetActionLayout::actingSeat), 2);
    EXPECT_EQ(raise.u16(PokerBetActionLayout::action), BetPing);
    EXPECT_EQ(raise.u64(PokerBetActionLayout::raisePart), DemoPokerTable::ante / 2);
    fw2d::MessageReader call(out.sent[2].data(), out.sent[2].size());
    EXPECT_EQ(call.u16(PokerBetActionLayout::actingSeat), 4);
    EXPECT_EQ(call.u16(PokerBetActionLayout::action), BetCall);
    EXPECT_EQ(call.u64(PokerBetActionLayout::callPart), DemoPokerTable::ante / 2);
    EXPECT_EQ(call.u16(PokerBetActionLayout::nextSeat), DemoPokerTable::ownSeat);
    const size_t allowed = PokerBetActionLayout::allowed;
    EXPECT_EQ(call.u8(allowed + BetCheck), 0) << "nothing to check against a raise";
    EXPECT_EQ(call.u8(allowed + BetCall), 1);
    EXPECT_EQ(call.u8(allowed + BetDie), 1);
    EXPECT_EQ(table.cardsDealt(), 5) << "the round waits for the player";

    out.sent.clear();
    table.onBet(BetCall, out, 400);
    ASSERT_FALSE(out.sent.empty());
    fw2d::MessageReader own(out.sent[0].data(), out.sent[0].size());
    EXPECT_EQ(own.u16(PokerBetActionLayout::actingSeat), DemoPokerTable::ownSeat);
    EXPECT_EQ(own.u16(PokerBetActionLayout::action), BetCall);
    EXPECT_EQ(own.u64(PokerBetActionLayout::callPart), DemoPokerTable::ante / 2);
    EXPECT_EQ(table.ownMoney(), ownStart - DemoPokerTable::ante - DemoPokerTable::ante / 2);
    EXPECT_EQ(table.pot(), 3 * DemoPokerTable::ante + 3 * (DemoPokerTable::ante / 2));
    EXPECT_EQ(table.cardsDealt(), 6) << "the next card follows the call";

    // Six cards: checks again; seven: the raise again, and a fold ends the
    // hand for the player.
    table.onBet(BetCheck, out, 500);
    ASSERT_EQ(table.cardsDealt(), 7);
    out.sent.clear();
    table.onBet(BetCheck, out, 600);
    EXPECT_EQ(out.count(MsgPokerBetAction), 3u);
    table.onBet(BetDie, out, 700);
    EXPECT_EQ(out.count(MsgPokerResult), 1u);
}

TEST(DemoPokerTable, AFoldAgainstOneOpponentIsAForfeit)
{
    DemoPokerTable table(timing);
    Collected out;
    table.enter(out, ownStart, 1, true, 0);
    EXPECT_EQ(out.codes(), (std::vector<uint16_t>{MsgPokerRoomEntered, MsgPokerPlayerEntered}));
    table.tick(out, 100);
    table.onChooseOpenCard(1, out, 150);
    table.onBet(BetDie, out, 200);
    fw2d::MessageReader result = out.last(MsgPokerResult);
    ASSERT_EQ(result.length(), PokerResultLayout::entries + 2u * PokerResultLayout::entrySize);
    EXPECT_EQ(result.u16(PokerResultLayout::winner), 2);
    EXPECT_EQ(result.u16(PokerResultLayout::kind), ResultForfeit);
    EXPECT_EQ(result.u8(PokerResultLayout::entries + PokerResultLayout::hiddenFirst), 255);
    EXPECT_EQ(resultOf(result, 0), std::make_pair(uint64_t(100), ownStart - 100));
    EXPECT_EQ(resultOf(result, 2), std::make_pair(uint64_t(100), DemoPokerTable::opponentMoney + 100));
}

TEST(DemoPokerTable, AReservedLeaveStopsTheDealingAndTheLeaveTakesTheMoneyBack)
{
    DemoPokerTable table(timing);
    Collected out;
    table.enter(out, ownStart, 2, false, 0);
    table.tick(out, 100);
    table.onReserveExit(out);
    table.onReserveExit(out);  // once
    EXPECT_EQ(out.count(MsgPokerExitReserved), 1u);
    uint32_t now = 100;
    for (int step = 0; step < 7; ++step)
        table.tick(out, now += timing.answerAfterMs);
    ASSERT_EQ(out.count(MsgPokerResult), 1u);
    EXPECT_EQ(table.phase(), DemoPokerTable::Phase::LeaveReserved);
    table.tick(out, now + 10 * timing.nextDealAfterMs);
    EXPECT_EQ(out.count(MsgPokerNewDeal), 1u);

    EXPECT_EQ(table.onLeave(out), ownStart + 400);
    fw2d::MessageReader left = out.last(MsgPokerPlayerLeft);
    EXPECT_EQ(left.u16(PokerPlayerLeftLayout::seat), DemoPokerTable::ownSeat);
    EXPECT_EQ(left.u16(PokerPlayerLeftLayout::playerCount), 2);
    EXPECT_EQ(left.u64(PokerPlayerLeftLayout::money), ownStart + 400);
    EXPECT_FALSE(table.seated());
}

RecordedMessage roomRequest(uint16_t code, uint16_t length, uint16_t room, uint16_t seats)
{
    return RecordedMessage{code, buildMessage(code, length, [&](fw2d::MessageWriter& w) {
                               w.u16(6, room);
                               if (code == fw2d::MsgRoomMake)
                                   w.u16(fw2d::RoomMakeLayout::seats, seats);
                           })};
}

TEST(DemoWorldPoker, FiveAndSixSeatRoomsAreServedAndSecretOrFullOnesRefused)
{
    DemoWorld world;
    world.setPlaysPoker(true, timing);
    ASSERT_GE(world.rooms().size(), 5u);
    ASSERT_EQ(world.rooms()[4].capacity, 5);  // the open five-seat room
    ASSERT_EQ(world.rooms()[4].secret, 0);
    struct Case {
        RecordedMessage request;
        uint16_t result;
        std::vector<uint16_t> room;  // what follows the enter result
        uint16_t players;            // seated once the room is sent, the player included
    };
    const std::vector<Case> cases = {
        {roomRequest(fw2d::MsgRoomJoin, 8, 3, 0), fw2d::RoomEnterFull, {}, 0},
        {roomRequest(fw2d::MsgRoomJoin, 8, 2, 0), fw2d::RoomEnterRefused, {}, 0},  // secret: by password only
        {roomRequest(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length, 5, 4), fw2d::RoomMakeRefused, {}, 0},
        // The room, then the waiting room's lists: the new room, the
        // player moved into it with the opponent who comes in after it (from
        // the waiting room), its player count.
        {roomRequest(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length, 5, 5), fw2d::RoomEntered,
         {MsgPokerRoomEntered, MsgPokerPlayerEntered, fw2d::MsgRoomMade, fw2d::MsgUserMoved, fw2d::MsgUserMoved,
          fw2d::MsgRoomChanged},
         1},
        {roomRequest(fw2d::MsgRoomMake, fw2d::RoomMakeLayout::length, 5, 6), fw2d::RoomEntered,
         {MsgPokerRoomEntered, MsgPokerPlayerEntered, fw2d::MsgRoomMade, fw2d::MsgUserMoved, fw2d::MsgUserMoved,
          fw2d::MsgRoomChanged},
         1},
        {roomRequest(fw2d::MsgRoomJoin, 8, 4, 0), fw2d::RoomEntered,
         {MsgPokerRoomEntered, fw2d::MsgUserMoved, fw2d::MsgRoomChanged}, 2},
        {roomRequest(fw2d::MsgRoomJoin, 8, 0, 0), fw2d::RoomEntered,
         {MsgPokerRoomEntered, fw2d::MsgUserMoved, fw2d::MsgRoomChanged}, 3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Collected out;
        if (c.request.code == fw2d::MsgRoomJoin)
            world.onRoomJoin(c.request, out);
        else
            world.onRoomMake(c.request, out);
        ASSERT_FALSE(out.sent.empty()) << i;
        EXPECT_EQ(fw2d::loadU16(out.sent[0].data() + 6), c.result) << i;
        std::vector<uint16_t> codes = out.codes();
        EXPECT_EQ(std::vector<uint16_t>(codes.begin() + 1, codes.end()), c.room) << i;
        EXPECT_EQ(world.inRoom(), !c.room.empty()) << i;
        if (!world.inRoom())
            continue;
        EXPECT_EQ(out.last(MsgPokerRoomEntered).u16(PokerRoomEnteredLayout::playerCount), c.players) << i;
        // Every seat the table uses exists in a five-seat room too.
        EXPECT_LT(out.last(MsgPokerRoomEntered).u16(PokerRoomEnteredLayout::ownSeat), 5) << i;
        for (uint16_t seat : DemoPokerTable::opponentSeats)
            EXPECT_LT(seat, 5) << i;
        // Seated, the table refuses a second room until the player leaves.
        Collected again;
        world.onRoomJoin(roomRequest(fw2d::MsgRoomJoin, 8, 4, 0), again);
        EXPECT_EQ(again.codes(), std::vector<uint16_t>{fw2d::MsgRoomEnterResult}) << i;
        Collected left;
        world.onPokerMessage(RecordedMessage{MsgPokerLeave, buildMessage(MsgPokerLeave)}, left);
        // The lists move back whoever came into the room: the same moves out.
        std::vector<uint16_t> back{MsgPokerPlayerLeft};
        back.insert(back.end(), size_t(std::count(c.room.begin(), c.room.end(), fw2d::MsgUserMoved)),
                    fw2d::MsgUserMoved);
        back.push_back(fw2d::MsgRoomChanged);
        EXPECT_EQ(left.codes(), back) << i;
    }
}

TEST(DemoWorldPoker, AFiveSeatRoomIsDealtAndPlayedToTheResultLikeASixSeatOne)
{
    DemoWorld world;
    uint32_t now = 0;
    world.setClock([&] { return now; });
    world.setPlaysPoker(true, timing);
    Collected out;
    world.onRoomJoin(roomRequest(fw2d::MsgRoomJoin, 8, 4, 0), out);
    ASSERT_TRUE(world.inRoom());
    // The player stays silent: the table answers for it until the result.
    for (int step = 0; step < 10 && out.count(MsgPokerResult) == 0; ++step) {
        now += timing.answerAfterMs;
        world.onClock(out);
    }
    EXPECT_EQ(out.count(MsgPokerNewDeal), 1u);
    EXPECT_EQ(out.count(MsgPokerDealCard), 4u);
    ASSERT_EQ(out.count(MsgPokerResult), 1u);
    // The first deck's full house wins the one opponent's ante and its two
    // raises the player called.
    EXPECT_EQ(world.playerMoney(), 1234567u + DemoPokerTable::ante + 2 * (DemoPokerTable::ante / 2));
}

TEST(DemoWorldPoker, TheRoomTourTakesAnIdleClientFromTheWaitingRoomOnce)
{
    DemoWorld world;
    uint32_t now = 0;
    world.setClock([&] { return now; });
    world.setPlaysPoker(true, timing);
    world.setRoomEntryAfterMs(500);
    Collected out;
    world.onClock(out);  // not in the waiting room
    world.onLoginRequest(RecordedMessage{fw2d::MsgLoginRequest, buildMessage(fw2d::MsgLoginRequest, std::vector<uint8_t>(34))}, out);
    world.onTour(out);
    out.sent.clear();
    now = 499;
    world.onClock(out);
    EXPECT_TRUE(out.sent.empty());
    now = 500;
    world.onClock(out);
    ASSERT_EQ(out.codes(), (std::vector<uint16_t>{fw2d::MsgRoomEnterResult, MsgPokerRoomEntered, fw2d::MsgUserMoved,
                                                  fw2d::MsgRoomChanged}));
    EXPECT_EQ(out.last(MsgPokerRoomEntered).u16(PokerRoomEnteredLayout::playerCount), 3);  // room 1's two
    now = 600;
    world.onClock(out);
    EXPECT_EQ(out.count(MsgPokerNewDeal), 1u);

    world.onPokerMessage(RecordedMessage{MsgPokerLeave, buildMessage(MsgPokerLeave)}, out);
    EXPECT_EQ(world.playerMoney(), 1234567u - DemoPokerTable::ante);
    out.sent.clear();
    now = 10000;
    world.onClock(out);
    EXPECT_TRUE(out.sent.empty());
}

} // namespace
} // namespace peer
