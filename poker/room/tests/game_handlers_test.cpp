// Game handlers: the new deal's antes, cards, flights and answer; the open
// card swap; dealt cards; bets with their money, sounds, offers and timer;
// the results with their texts, money and box.
#include "peers/gameserver/poker_room_messages.h"
#include "poker/room/tests/room_fixture.h"

namespace poker::testing {
namespace {

using peer::PokerPlayer;

class GameHandlerTest : public RoomTest {
protected:
    // Own seat 0; alice (female) at 2 with 5000, bob (male) at 4 with 60.
    void SetUp() override
    {
        RoomTest::SetUp();
        PokerPlayer a;
        a.seat = 2;
        a.id = "alice";
        a.sex = 2;
        a.money = 5000;
        PokerPlayer b;
        b.seat = 4;
        b.id = "bob";
        b.sex = 1;
        b.money = 60;
        receive(peer::pokerRoomEntered({0, 0, 100, 0, noSeat, 0}, {a, b}));
    }
    void newDeal()
    {
        receive(peer::pokerNewDeal(2, {0x30, 0x21, 0x3C}));
        landAll();
    }
};

TEST_F(GameHandlerTest, ANewDealTakesAntesDealsThreeCardsAndAnswers)
{
    receive(peer::pokerNewDeal(2, {0x30, 0x21, 0x3C}));
    EXPECT_EQ(room().gameRunning, 1);
    EXPECT_EQ(room().inGame, 1);
    EXPECT_EQ(room().gameSeen, 1);
    EXPECT_EQ(seat(4).money, 0u);  // less than the ante: all of it
    EXPECT_EQ(seat(2).money, 4900u);
    EXPECT_EQ(room().pot, 260u);
    EXPECT_EQ(me().money, 99900u);
    EXPECT_EQ(me().games, 1u);
    EXPECT_EQ(timer().kind, TimerOpenCard);
    std::vector<SentMessage> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].code, MsgPokerDealAck);
    EXPECT_EQ(out[0].bytes.size(), 6u);

    // Dealing order from seat 2: 2, 4, 0; the own cards fly to the choice places.
    ASSERT_EQ(deal().orderCount, 3);
    EXPECT_EQ(deal().order[0], 2);
    EXPECT_EQ(deal().order[2], 0);
    EXPECT_EQ(deal().dest[2][1].x, context->layout->choiceCard[1].left);
    EXPECT_EQ(deal().dest[0][0].x, context->layout->cardBox[2][0].left);  // seat 2 sits at place 2

    landAll();
    EXPECT_EQ(seat(0).cardCount, 3);
    EXPECT_EQ(seat(2).cardCount, 3);
    int deals = 0;
    for (int s : context->soundLog)
        deals += s == SoundCardDeal;
    EXPECT_EQ(deals, 9);
}

TEST_F(GameHandlerTest, TheOwnChosenCardChangesPlacesWithTheThirdOthersShowTheirs)
{
    newDeal();
    receive(peer::pokerOpenCards({{0, 0, 0x77}, {2, 1, 0x05}, {4, 7, 0x1A}, {3, 0, 0x11}}));
    EXPECT_EQ(seat(0).cards[0], 0x3C);
    EXPECT_EQ(seat(0).cards[2], 0x30);
    EXPECT_EQ(seat(2).cards[2], 0x05);
    EXPECT_EQ(seat(4).cards[2], 0x1A);
    EXPECT_EQ(room().openPhase, 2);
    EXPECT_EQ(timer().kind, TimerOff);

    // An index beyond the three cards leaves the own cards as they are.
    receive(peer::pokerOpenCards({{0, 3, 0}}));
    EXPECT_EQ(seat(0).cards[0], 0x3C);
    EXPECT_EQ(seat(0).cards[2], 0x30);
}

TEST_F(GameHandlerTest, DealtCardsGoToPlayingSeatsAndNeverPastTheSeventh)
{
    receive(peer::pokerDealCard(0, {{0, 0x01}}));  // no game yet: ignored
    EXPECT_EQ(deal().active, 0);
    newDeal();
    for (int k = 0; k < 4; ++k) {
        receive(peer::pokerDealCard(2, {{0, uint8_t(0x01 + k)}, {2, uint8_t(0x11 + k)}, {9, 0x22}}));
        landAll();
    }
    EXPECT_EQ(seat(0).cardCount, 7);
    EXPECT_EQ(seat(0).cards[6], 0x04);
    EXPECT_EQ(seat(2).cards[3], 0x11);
    EXPECT_EQ(seat(4).cardCount, 3);  // not in the message
    receive(peer::pokerDealCard(0, {{0, 0x2B}}));
    landAll();
    EXPECT_EQ(seat(0).cardCount, 7);
    EXPECT_EQ(seat(0).cards[6], 0x04);
}

TEST_F(GameHandlerTest, BetsMoveMoneyPlaySoundsAndSetTheOffer)
{
    newDeal();
    context->soundLog.clear();
    struct Case {
        const char* what;
        uint16_t acting, action;
        uint64_t call, raise;
        uint16_t next;
        int sound;         // -1 none
        uint64_t pot;      // after
        uint64_t callAmount;
        int32_t timerKind;
        uint16_t offerSeat;
    } cases[] = {
        {"offer to the own seat", noSeat, 0, 0, 0, 0, SoundMyTurn, 260, 0, TimerBetting, 0},
        {"own ping", 0, BetPing, 0, 50, 2, SoundManPing, 310, 0, TimerOff, 2},
        {"alice raises", 2, BetDdadang, 50, 100, 4, SoundManDdadang + SoundFemaleOffset, 460, 100, TimerOff, 4},
        {"bob pays more than he has", 4, BetCall, 150, 0, 0, SoundManCall, 610, 100, TimerBetting, 0},
        {"own die", 0, BetDie, 999, 999, noSeat, SoundManDie, 610, 0, TimerOff, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context->soundLog.clear();
        receive(peer::pokerBetAction(c.acting, c.action, c.call, c.raise, c.next, {1, 1, 1, 0, 0, 1}));
        if (c.sound >= 0) {
            ASSERT_FALSE(context->soundLog.empty());
            EXPECT_EQ(context->soundLog.back(), c.sound);
        }
        EXPECT_EQ(room().pot, c.pot);
        EXPECT_EQ(room().callAmount, c.callAmount);
        EXPECT_EQ(timer().kind, c.timerKind);
        if (c.next != noSeat) {
            EXPECT_EQ(offer().active, 1);
            EXPECT_EQ(offer().seat, c.offerSeat);
            EXPECT_EQ(offer().allowed[2], 1);
        } else {
            EXPECT_EQ(offer().active, 0);
        }
    }
    EXPECT_EQ(seat(4).money, 0u);  // 0 after the ante; the call saturates
    EXPECT_EQ(me().money, 99850u);
    EXPECT_EQ(seat(0).playing, SeatDied);
    EXPECT_EQ(seat(0).callPart, 0u);
    EXPECT_EQ(room().inGame, 0);

    // Neither seat: nothing changes, not even the timer.
    shared2d::turnTimerStart(timer(), TimerBetting);
    receive(peer::pokerBetAction(noSeat, 0, 0, 0, noSeat));
    EXPECT_EQ(timer().kind, TimerBetting);
}

// The offer of the own turn signals its sound when it is handled; the loop
// holds it while cards fly, so the sound comes once, after the landing.
TEST_F(GameHandlerTest, TheOwnTurnSoundComesWithTheOfferOnceTheCardsHaveLanded)
{
    auto turns = [&] {
        int n = 0;
        for (int s : context->soundLog)
            n += s == SoundMyTurn;
        return n;
    };
    receive(peer::pokerNewDeal(2, {0x30, 0x21, 0x3C}));
    receive(peer::pokerBetAction(noSeat, 0, 0, 0, 0));
    EXPECT_EQ(turns(), 0);
    landAll();
    EXPECT_EQ(turns(), 0);
    loop();
    EXPECT_EQ(turns(), 1);
    EXPECT_EQ(context->soundLog.back(), SoundMyTurn);

    // Handled while cards fly (only a test can do that), it sounds at once
    // and the landing adds nothing.
    receive(peer::pokerDealCard(2, {{0, 0x01}, {2, 0x11}}));
    ASSERT_EQ(deal().active, 1);
    std::vector<uint8_t> m = peer::pokerBetAction(noSeat, 0, 0, 0, 0);
    pokerOnBetAction(fw2d::MessageReader(m.data(), m.size()));
    EXPECT_EQ(turns(), 2);
    landAll();
    EXPECT_EQ(turns(), 2);
}

class ResultTest : public GameHandlerTest {
protected:
    // The own seat holds four aces, alice a straight flush; bob folded.
    void playToTheEnd()
    {
        newDeal();
        receive(peer::pokerOpenCards({{0, 1, 0}, {2, 2, 0x05}, {4, 0, 0x1A}}));
        receive(peer::pokerBetAction(4, BetDie, 0, 0, noSeat));
        const uint8_t own[4] = {0x00, 0x10, 0x2C, 0x20};
        const uint8_t alice[4] = {0x17, 0x08, 0x28, 0xFF};
        for (int k = 0; k < 4; ++k) {
            receive(peer::pokerDealCard(0, {{0, own[k]}, {2, alice[k]}}));
            landAll();
        }
    }
};

TEST_F(ResultTest, AShowdownShowsHandsSettlesMoneyAndFillsTheBox)
{
    playToTheEnd();
    context->soundLog.clear();
    receive(peer::pokerResult(0, ResultBonusA,
                              {{0, 0x30, 0x3C, 0x20, 250, 100250, 40},
                               {2, 0x04, 0x06, 0x07, 150, 4850, 40},
                               {4, 0xFF, 0xFF, 0xFF, 60, 0, 0}}));
    EXPECT_EQ(room().leadSeat, 0);
    EXPECT_EQ(me().wins, 1u);
    EXPECT_EQ(me().money, 100250u);
    EXPECT_EQ(room().pot, 250u);  // the winner's gain over the deal
    EXPECT_EQ(room().callAmount, 250u);
    EXPECT_EQ(context->soundLog.back(), SoundWinSpecial);
    EXPECT_TRUE(chatHas("<<< tester 님 A 포 카드 승 >>>"));
    EXPECT_TRUE(chatHas("tester 님 : +25,000원"));
    EXPECT_TRUE(chatHas("tester    : 땡값 +4,000원"));
    EXPECT_TRUE(chatHas("alice 님 : 스트레이트 플러시"));
    EXPECT_TRUE(chatHas("alice    : 땡값 -4,000원"));
    EXPECT_STREQ(seat(0).resultLabel, plat::cp949("승리 : A 포 카드").c_str());
    EXPECT_STREQ(seat(4).resultLabel, plat::cp949("패 : 기권").c_str());
    EXPECT_EQ(box().shown, 1);
    EXPECT_EQ(box().pending, 1);
    EXPECT_EQ(box().rowCount, 3);
    EXPECT_STREQ(box().rows[0], plat::cp949("tester 님 : +25,000원, 땡값 +4,000원").c_str());
    EXPECT_STREQ(box().rows[1], plat::cp949("alice님 : (스트레이트 플러시) -15,000원, 땡값 -4,000원").c_str());
    EXPECT_STREQ(box().rows[2], plat::cp949("bob님 : (기권) -6,000원").c_str());
    EXPECT_STREQ(box().title, plat::cp949("tester님 (A 포 카드) 승리").c_str());
    EXPECT_EQ(box().cardCount, 7);
    EXPECT_EQ(box().category, HandFourOfAKind);
    // The four aces lead the box's cards.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(cardRank(box().cards[k]), rankAce) << k;

    // The box closes 2500 ms after the result; the seats show their labels.
    clock.advance(2499);
    pokerResultBoxTimer();
    EXPECT_EQ(box().shown, 1);
    clock.advance(1);
    pokerResultBoxTimer();
    EXPECT_EQ(box().shown, 0);
    EXPECT_EQ(room().inGame, 0);
    EXPECT_EQ(room().gameSeen, 0);
    EXPECT_EQ(seat(0).lastAction, showResultLabel);
}

TEST_F(ResultTest, AHiddenOrInvalidCardGivesNoHandName)
{
    playToTheEnd();
    receive(peer::pokerResult(2, ResultShowdown,
                              {{2, 0x04, 0x0E, 0x07, 250, 5100, 0}, {0, 0x30, 0x3C, 0x20, 150, 99850, 0}}));
    EXPECT_TRUE(chatHas("<<< alice 님 승 >>>"));
    EXPECT_STREQ(seat(2).resultLabel, plat::cp949("승리").c_str());
    EXPECT_EQ(box().bestCount, 0);
    EXPECT_STREQ(box().title, plat::cp949("alice님 승리").c_str());
    EXPECT_STREQ(seat(0).resultLabel, plat::cp949("패 : A 포 카드").c_str());
    EXPECT_EQ(room().callAmount, 150u);  // the own loss
}

TEST_F(ResultTest, AWinByForfeitShowsBacksAndForfeitRows)
{
    playToTheEnd();
    receive(peer::pokerResult(2, ResultForfeit, {{2, 0xFF, 0xFF, 0xFF, 250, 5100, 0}, {0, 0, 0, 0, 150, 99850, 0}}));
    EXPECT_TRUE(chatHas("<<<   alice 님 기권승   >>>"));
    EXPECT_STREQ(box().title, plat::cp949("alice님 기권승").c_str());
    EXPECT_EQ(box().cardCount, 7);
    for (PokerCardCode c : box().cards)
        EXPECT_EQ(c, hiddenCard);
    EXPECT_STREQ(box().rows[0], plat::cp949("alice 님 : +25,000원").c_str());
    EXPECT_STREQ(box().rows[1], plat::cp949("tester님 : (기권) -15,000원").c_str());
    EXPECT_STREQ(seat(0).resultLabel, plat::cp949("패 : 기권").c_str());
    EXPECT_EQ(seat(2).playing, SeatDied);
    EXPECT_EQ(context->soundLog.back(), SoundWin);
}

// The server's amounts reach the texts whole up to 2^64 - 1; a gain or a loss
// that the new money contradicts shows no amount rather than a negative one.
TEST_F(ResultTest, AmountsNear2To64AndContradictingMoneyStayWholeAndNeverNegative)
{
    playToTheEnd();
    const uint64_t most = ~uint64_t(0);
    // alice wins the largest amount yet ends below her start; the own seat
    // loses more than it started with yet ends above it.
    receive(peer::pokerResult(2, ResultForfeit, {{2, 0xFF, 0xFF, 0xFF, most, 1, 0}, {0, 0, 0, 0, most, 500000, 0}}));
    EXPECT_EQ(room().pot, 0u);
    EXPECT_EQ(room().callAmount, 0u);
    EXPECT_EQ(me().money, 500000u);
    EXPECT_STREQ(box().rows[0], plat::cp949("alice 님 : +1,844,674,407,370,955,161,500원").c_str());
    EXPECT_STREQ(box().rows[1], plat::cp949("tester님 : (기권) -1,844,674,407,370,955,161,500원").c_str());
}

TEST_F(ResultTest, AnEmptyWinnerSeatOnlyStopsTheTimers)
{
    playToTheEnd();
    receive(peer::pokerResult(3, ResultShowdown, {{0, 0x30, 0x3C, 0x20, 250, 1, 0}}));
    EXPECT_EQ(room().leadSeat, 3);
    EXPECT_EQ(box().shown, 0);
    EXPECT_EQ(me().money, 99900u);
    receive(peer::pokerResult(40, ResultShowdown, {}));
    EXPECT_EQ(room().leadSeat, noSeat);
}

} // namespace
} // namespace poker::testing
