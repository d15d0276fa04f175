// The room's message loop: game messages wait while cards fly, a new deal
// never does, the own seat's leave hands the rest to the waiting room, a lost
// connection or an unknown code stops everything, and waiting pages time out.
#include "peers/gameserver/poker_room_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "poker/room/tests/room_fixture.h"

namespace poker::testing {
namespace {

using peer::PokerPlayer;

class MessageLoopTest : public RoomTest {
protected:
    void enterWithTwoOthers()
    {
        PokerPlayer a;
        a.seat = 2;
        a.id = "alice";
        a.money = 5000;
        PokerPlayer b;
        b.seat = 4;
        b.id = "bob";
        b.money = 5000;
        receive(peer::pokerRoomEntered({0, 0, 100, 0, noSeat, 0}, {a, b}));
    }
    size_t waitingBytes() const { return shell->resources.net.receive.fill; }
};

TEST_F(MessageLoopTest, ABetBehindFlyingCardsWaitsAndSoDoesEverythingBehindIt)
{
    enterWithTwoOthers();
    PokerPlayer c;
    c.seat = 5;
    c.id = "carol";
    deliver(peer::pokerPlayerEntered(4, c));  // in front of the bet: handled at once
    deliver(peer::pokerNewDeal(0, {0x30, 0x21, 0x3C}));
    deliver(peer::pokerBetAction(noSeat, 0, 0, 0, 0, {1, 0, 1, 0, 0, 1}));
    PokerPlayer d;
    d.seat = 1;
    d.id = "dave";
    deliver(peer::pokerPlayerEntered(5, d));  // behind the bet: waits with it
    loop();

    EXPECT_TRUE(pokerSeatOccupied(5));
    EXPECT_EQ(deal().active, 1);
    EXPECT_FALSE(pokerSeatOccupied(1));
    EXPECT_EQ(offer().active, 0);
    EXPECT_GT(waitingBytes(), 0u);

    // A few ticks later the cards still fly: nothing moves.
    for (int i = 0; i < 5; ++i)
        pokerDealAnimStep();
    loop();
    EXPECT_EQ(offer().active, 0);

    landAll();
    loop();
    EXPECT_EQ(offer().active, 1);
    EXPECT_EQ(offer().seat, 0);
    EXPECT_TRUE(pokerSeatOccupied(1));
    EXPECT_EQ(waitingBytes(), 0u);
}

TEST_F(MessageLoopTest, EveryGameMessageIsHeldButANewDealIsNot)
{
    enterWithTwoOthers();
    receive(peer::pokerNewDeal(0, {0x30, 0x21, 0x3C}));
    ASSERT_EQ(deal().active, 1);
    const std::vector<std::vector<uint8_t>> held = {
        peer::pokerOpenCards({{2, 2, 0x05}}),
        peer::pokerDealCard(0, {{2, 0x05}}),
        peer::pokerBetAction(2, 0, 0, 0, 4),
        peer::pokerResult(2, 0, {}),
    };
    for (const auto& m : held) {
        SCOPED_TRACE(m[4]);
        size_t before = waitingBytes();
        receive(m);
        EXPECT_EQ(waitingBytes(), before + m.size());
    }
    // A second deal goes through at once, though the buffer holds the rest.
    std::vector<uint8_t> again = peer::pokerNewDeal(2, {0x01, 0x02, 0x03});
    shell->resources.net.receive.fill = 0;  // drop the held ones
    receive(again);
    EXPECT_EQ(room().firstSeat, 2);
    EXPECT_EQ(seat(0).cards[0], 0x01);
}

TEST_F(MessageLoopTest, TheOwnSeatLeavingLeavesTheRestForTheWaitingRoom)
{
    enterWithTwoOthers();
    deliver(peer::pokerPlayerLeft(0, 2, 0, noSeat, 777));
    std::vector<uint8_t> after = peer::pokerExitReserved(2);
    deliver(after);
    loop();
    EXPECT_EQ(shell->screenState, 5u);
    EXPECT_EQ(shell->subStates.lobby, 1u);
    EXPECT_EQ(me().money, 777u);
    EXPECT_EQ(waitingBytes(), after.size());
    std::string lobbyLine;
    for (const auto& l : lines(shell->resources.lobbyChat))
        lobbyLine += l;
    EXPECT_NE(lobbyLine.find(plat::cp949("5번 방에서 나왔습니다.")), std::string::npos);
}

TEST_F(MessageLoopTest, ALostConnectionOrAnUnknownCodeStopsTheRoom)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
    } cases[] = {
        {"disconnect", peer::buildMessage(fw2d::MsgDisconnect)},
        {"unknown code", peer::buildMessage(0x77, {1, 2})},
        {"bet shorter than its layout", peer::buildMessage(MsgPokerBetAction, {0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw2d::popupShow(popup(), PokerPageNone);
        enterWithTwoOthers();
        receive(peer::pokerNewDeal(0, {0x30, 0x21, 0x3C}));
        ASSERT_EQ(deal().active, 1);
        deliver(c.message);
        deliver(peer::pokerExitReserved(2));
        // Messages behind a flight would wait; a stop comes first anyway.
        pokerDealAnimReset();
        loop();
        EXPECT_EQ(popup().currentKey, uint32_t(PokerPageConnectionEnded));
        EXPECT_EQ(timer().kind, TimerOff);
        EXPECT_EQ(deal().active, 0);
        EXPECT_EQ(offer().seat, noSeat);
        EXPECT_EQ(waitingBytes(), peer::pokerExitReserved(2).size());
        shell->resources.net.receive.fill = 0;
    }
}

// Every chat notice goes to the room's chat handler: one shorter than its
// header is an empty text, not a code the room does not know.
TEST_F(MessageLoopTest, AChatNoticeShorterThanItsHeaderIsAnEmptyLine)
{
    enterWithTwoOthers();
    std::vector<uint8_t> notice = peer::chatNotice(shared2d::ChatRoomSystem, "", 0);
    notice.resize(12);
    notice[2] = 12;
    const size_t before = chat().size();
    deliver(notice);
    deliver(peer::pokerExitReserved(2));
    loop();
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    EXPECT_EQ(waitingBytes(), 0u);
    ASSERT_GE(chat().size(), before + 2);  // the exit line may take two slots
    EXPECT_EQ(chat()[before], "");
    EXPECT_TRUE(chatHas("alice 님이 나가기 예약을 하셨습니다."));
}

TEST_F(MessageLoopTest, WaitingPagesThatTimeOutBecomeTheNoAnswerPage)
{
    for (uint32_t page : {PokerPageReceivingGame, PokerPageReceivingServer, PokerPageReceivingPlayer}) {
        SCOPED_TRACE(page);
        fw2d::popupShow(popup(), page);
        clock.advance(9000);
        loop();
        EXPECT_EQ(popup().currentKey, page);
        clock.advance(1001);
        loop();
        EXPECT_EQ(popup().currentKey, page == PokerPageReceivingPlayer ? page : uint32_t(PokerPageNoAnswer));
        clock.advance(20000);
        loop();
        EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNoAnswer));
    }
}

TEST_F(MessageLoopTest, EnterFailedShowsItsPage)
{
    receive(peer::pokerEnterFailed(1));
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageRoomFull));
    receive(peer::pokerEnterFailed(0));
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNoRoom));
    receive(peer::pokerEnterFailed(9));
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNoRoom));
}

} // namespace
} // namespace poker::testing
