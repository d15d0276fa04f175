// The demo Go-Stop table: the room with two opponents, the first deal after
// its pause, hands played to the result by the player's answers or, for a
// silent player, by the table's own, the next deal after the result, and a
// reserved leave or a leave in the middle of a hand taking the player back
// with the money.
#include "peers/gameserver/demo_gostop_table.h"

#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "peers/gameserver/tests/collected_replies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace peer {
namespace {

using namespace gostop;

constexpr DemoTableTiming gostopTiming{20000, 100, 3000};
constexpr uint64_t gostopOwnStart = 500000;

RecordedMessage clientMessage(uint16_t code, std::initializer_list<uint8_t> body)
{
    RecordedMessage m;
    m.code = code;
    m.bytes = buildMessage(code, body);
    return m;
}

struct GostopDemoTable : ::testing::Test {
    DemoGostopTable table{gostopTiming, 7};
    Collected out;
    uint32_t now = 0;
    std::vector<std::string> log;

    void SetUp() override { table.setLog([this](const std::string& line) { log.push_back(line); }); }

    void send(uint16_t code, std::initializer_list<uint8_t> body) { table.onMessage(clientMessage(code, body), out, now); }
    void tick(uint32_t ms)
    {
        now += ms;
        table.tick(out, now);
    }
    // The room, then the deal with the client's acknowledgements.
    void enterAndDeal()
    {
        table.enter(out, gostopOwnStart, now);
        tick(gostopTiming.firstDealAfterMs);
        ASSERT_EQ(table.phase(), DemoGostopTable::Phase::Playing);
        send(MsgGostopDealAck, {});
        send(MsgGostopAnimationDone, {0, 0});
    }
    // The player answers each question as a person at the client might:
    // the lowest card of the hand, the first of two floor cards, no double
    // pi, stop. Returns the answers given.
    int playToTheResult(int limit = 200)
    {
        int answers = 0;
        while (table.phase() == DemoGostopTable::Phase::Playing && answers < limit) {
            const GostopDealer& d = table.dealer();
            switch (d.waiting()) {
            case GostopWait::Play: {
                std::vector<uint8_t> hand = d.hand(DemoGostopTable::ownSeat);
                std::sort(hand.begin(), hand.end());
                send(MsgGostopPlayCard, {0, hand.front()});
                break;
            }
            case GostopWait::FloorChoice: {
                const fw2d::MessageReader pick = out.last(MsgGostopPickFloorCard);
                send(MsgGostopFloorChoice, {pick.u8(GostopPickFloorCardLayout::first), 0});
                break;
            }
            case GostopWait::DoublePi: send(MsgGostopDoublePiAnswer, {0, 0}); break;
            case GostopWait::GoStop: send(MsgGostopGoStopAnswer, {0, 0}); break;
            default: return -1;  // waits for nothing the player gives
            }
            ++answers;
        }
        return answers;
    }
};

TEST_F(GostopDemoTable, TheRoomSeatsTwoOpponentsAndTheFirstDealWaitsItsPause)
{
    table.enter(out, gostopOwnStart, now);
    ASSERT_EQ(out.count(MsgGostopRoomEntered), 1u);
    const fw2d::MessageReader entered = out.last(MsgGostopRoomEntered);
    EXPECT_EQ(entered.u16(GostopRoomEnteredLayout::playerCount), 3);
    tick(gostopTiming.firstDealAfterMs - 1);
    EXPECT_EQ(out.count(MsgGostopNewDeal), 0u);
    tick(1);
    EXPECT_EQ(out.count(MsgGostopNewDeal), 1u);
    EXPECT_EQ(table.handsDealt(), 1);
    EXPECT_EQ(table.dealer().waiting(), GostopWait::DealAck);
}

TEST_F(GostopDemoTable, AHandPlayedByThePlayerEndsInAResultAndTheNextDealFollows)
{
    enterAndDeal();
    ASSERT_FALSE(HasFatalFailure());
    const int answers = playToTheResult();
    ASSERT_GT(answers, 0);
    ASSERT_EQ(table.phase(), DemoGostopTable::Phase::Result);
    EXPECT_EQ(out.count(MsgGostopResult), 1u);
    // The money the result settled is the player's.
    EXPECT_EQ(table.ownMoney(), table.dealer().money(DemoGostopTable::ownSeat));
    const uint16_t winner = table.dealer().winner();
    const uint16_t expectedFirst = winner < 3 ? winner : DemoGostopTable::ownSeat;
    // The log tells the result as the demo script shows it.
    const std::string resultLine = "go-stop: hand 1's result: seat " + std::to_string(winner) +
                                   (winner == DemoGostopTable::ownSeat ? " (the player)" : " (an opponent)") +
                                   " wins; the player has " + std::to_string(table.ownMoney()) + "00 won";
    EXPECT_NE(std::find(log.begin(), log.end(), resultLine), log.end()) << resultLine;
    tick(gostopTiming.nextDealAfterMs - 1);
    EXPECT_EQ(out.count(MsgGostopNewDeal), 1u);
    tick(1);
    EXPECT_EQ(out.count(MsgGostopNewDeal), 2u);
    EXPECT_EQ(table.handsDealt(), 2);
    EXPECT_EQ(table.dealer().firstPlayer(), expectedFirst) << "the winner plays first";
}

TEST_F(GostopDemoTable, ASilentPlayerIsAnsweredForOnlyAfterTheClientsOwnTimer)
{
    enterAndDeal();
    ASSERT_FALSE(HasFatalFailure());
    int answered = 0;
    while (table.phase() == DemoGostopTable::Phase::Playing && answered < 200) {
        const size_t before = out.sent.size();
        tick(gostopTiming.answerAfterMs - 1);
        ASSERT_EQ(out.sent.size(), before) << "nothing before the time is up";
        tick(1);
        ASSERT_GT(out.sent.size(), before) << "answer " << answered;
        ++answered;
    }
    EXPECT_EQ(table.phase(), DemoGostopTable::Phase::Result);
    EXPECT_EQ(out.count(MsgGostopResult), 1u);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("silent") != std::string::npos; }));
}

TEST_F(GostopDemoTable, AReservedLeaveStopsTheDealingAndTheLeaveTakesTheMoney)
{
    enterAndDeal();
    ASSERT_FALSE(HasFatalFailure());
    send(MsgGostopReserveExit, {});
    EXPECT_EQ(out.count(MsgGostopExitReserved), 1u);
    ASSERT_GT(playToTheResult(), 0);
    tick(10 * gostopTiming.nextDealAfterMs);
    EXPECT_EQ(out.count(MsgGostopNewDeal), 1u) << "no deal after a reserved leave";
    const uint64_t money = table.ownMoney();
    send(MsgGostopLeave, {});
    ASSERT_EQ(out.count(MsgGostopPlayerLeft), 1u);
    const fw2d::MessageReader left = out.last(MsgGostopPlayerLeft);
    EXPECT_EQ(left.u16(GostopPlayerLeftLayout::seat), DemoGostopTable::ownSeat);
    EXPECT_EQ(left.u64(GostopPlayerLeftLayout::money), money);
    EXPECT_FALSE(table.seated());
}

TEST_F(GostopDemoTable, ALeaveInTheMiddleOfAHandEndsItAndNothingFollows)
{
    enterAndDeal();
    ASSERT_FALSE(HasFatalFailure());
    send(MsgGostopLeave, {});
    EXPECT_FALSE(table.seated());
    const size_t sent = out.sent.size();
    tick(10 * gostopTiming.answerAfterMs);
    send(MsgGostopPlayCard, {0, 0x00});
    EXPECT_EQ(out.sent.size(), sent);
}

} // namespace
} // namespace peer
