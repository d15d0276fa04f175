// The plays of a turn: cards played, turned from the deck and captured, the
// questions, announcements and bbuk, each through the room's loop with the
// flights run to their ends.
#include "gostop/room/tests/room_fixture.h"

namespace gostop::testing {
namespace {

// The high digit of a code is the month and the low one the card within it. Only 0x62 has its
// month on the floor below, so it is the card to play for a match.
const std::array<uint8_t, 7> ownHand = {0x02, 0x10, 0x33, 0x41, 0x62, 0x70, 0x91};
// 0x20 and 0x21 share a month and so lie on one stack: stack 0 holds both, stack 1 holds 0x60,
// stack 2 holds 0x81 and stack 3 holds 0xA0.
const std::array<uint8_t, 6> floorCards = {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1};

// Every test of this class starts after the deal, with the own seat 0 to play and each seat
// holding seven cards.
class GostopPlayTest : public GostopRoomTest {
protected:
    void SetUp() override
    {
        GostopRoomTest::SetUp();
        enterRoom(0);
        dealAndPlay(ownHand, floorCards, 0);
        ASSERT_EQ(room().currentPlayer, 0);
        ASSERT_EQ(room().gamePhase, PhasePlaying);
    }
    // The pile as drawn. A message changes the real pile at once, and the shown one catches up
    // when the flight lands, so the two differ in between.
    std::vector<uint8_t> shownPi(int s) { return {seat(s).shownPi, seat(s).shownPi + seat(s).shownPiCount}; }
    std::vector<uint8_t> yeol(int s) { return {seat(s).yeolPile, seat(s).yeolPile + seat(s).yeolCount}; }
    // Fills the real and the shown pile alike, as they stand when nothing is in flight.
    void piles(int s, std::vector<uint8_t> pi)
    {
        seat(s).piCount = seat(s).shownPiCount = int32_t(pi.size());
        std::copy(pi.begin(), pi.end(), seat(s).piPile);
        std::copy(pi.begin(), pi.end(), seat(s).shownPi);
    }
};

// The counts change as soon as the message is taken; the floor stack and the closed-up hand are
// checked only after the flights have settled.
TEST_F(GostopPlayTest, AnOwnCardFliesOntoItsMonthAndTheHandCloses)
{
    // Put up by hand to see that the play takes it down.
    banner().state = BannerOwnFloorChoice;
    receive(peer::gostopCardPlayed({0x62}));
    EXPECT_EQ(room().playSent, 1);
    EXPECT_EQ(banner().state, BannerHidden);
    EXPECT_EQ(room().playedCount, 1);
    EXPECT_EQ(room().playedCards[0], 0x62);
    EXPECT_EQ(seat(0).handCount, 6);
    EXPECT_EQ(seat(0).playsLeft, 6);
    EXPECT_EQ(anim().mainKind, MainPlayed);
    EXPECT_EQ(anim().sortKind, SortAfterPlay);
    EXPECT_TRUE(gsAnimationBusy());
    const LinePoint start = anim().turnPaths[0][0];
    // 0x62 is the fifth card of the hand, so its flight starts from slot 4.
    EXPECT_EQ(start.x, gsHandSlotPoint(0, 4).x);
    EXPECT_EQ(start.y, gsHandSlotPoint(0, 4).y);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(stack(1), (std::vector<uint8_t>{0x60, 0x62}));
    EXPECT_EQ(hand(0), (std::vector<uint8_t>{0x02, 0x10, 0x33, 0x41, 0x70, 0x91}));
    EXPECT_EQ(context->soundLog.back(), SoundActionCard);
}

// All three messages are queued before the loop first runs, so only the holding rules can space
// them out.
TEST_F(GostopPlayTest, MessagesBehindAFlightWaitForItAndForTheDeckPauses)
{
    deliver(peer::gostopCardPlayed({0x62}));
    deliver(peer::gostopDeckCardTurned(true, 0x63));
    deliver(peer::gostopCapture({0x60, 0x62, 0x63}));
    loop();
    EXPECT_EQ(anim().mainKind, MainPlayed);
    EXPECT_EQ(room().bbukMark, 0) << "the turned card waits";
    int turnedAt = -1, capturedAt = -1;
    // Single ticks, noting the first on which each event is seen; 60 bounds the wait should the
    // capture never come.
    for (int t = 0; t < 60 && capturedAt < 0; ++t) {
        ticks(1);
        if (turnedAt < 0 && anim().mainKind == MainDeckToFloor)
            turnedAt = t;
        // 0x60 is the yeol card of the capture, so this count shows the tick on which the capture
        // was taken.
        if (seat(0).yeolCount == 1)
            capturedAt = t;
    }
    ASSERT_GT(turnedAt, 0);
    ASSERT_GT(capturedAt, turnedAt + deckPauseFrames) << "the capture waits for the turned card and its pause";
    // 0x60 lay on the floor, 0x62 was played onto it and 0x63 turned up as the third of the month.
    EXPECT_EQ(seat(0).bbukCount, 1) << "the turned card matched the played one with two of the month down";
    // Searched for in the whole log, as later sounds may have followed it.
    EXPECT_NE(std::find(context->soundLog.begin(), context->soundLog.end(), SoundBbuk), context->soundLog.end());
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(yeol(0), (std::vector<uint8_t>{0x60}));
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0x62, 0x63}));
    EXPECT_EQ(shownPi(0), piPile(0));
    EXPECT_EQ(stack(1), (std::vector<uint8_t>{}));
}

// The piles hold their new cards as soon as the message is taken, while the flights still run;
// after settling, the shown piles agree with them.
TEST_F(GostopPlayTest, ACaptureTakesPiFromTheOtherSeats)
{
    piles(1, {0x13, 0x23, 0x43});
    piles(2, {0x53});
    // The first list comes from the floor, the second from the next seat and the third from the
    // seat after that: seat 1 gives 0x23 and seat 2 gives 0x53.
    receive(peer::gostopCapture({0x20, 0x21}, {0x23}, {0x53}));
    EXPECT_EQ(stack(0), (std::vector<uint8_t>{}));
    EXPECT_EQ(seat(0).gwangCount, 1);
    EXPECT_EQ(seat(0).ttiCount, 1);
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0x23, 0x53}));
    // 0x23 lay in the middle, so the rest must close up without changing order.
    EXPECT_EQ(piPile(1), (std::vector<uint8_t>{0x13, 0x43}));
    EXPECT_EQ(piPile(2), (std::vector<uint8_t>{}));
    EXPECT_EQ(anim().pi.second.seat, 1);
    EXPECT_EQ(anim().pi.third.seat, 2);
    EXPECT_TRUE(anim().gwang.active && anim().tti.active && anim().pi.active);
    const int frames = settle();
    ASSERT_GE(frames, pileMoveFrames);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(shownPi(s), piPile(s)) << "seat " << s;
    EXPECT_EQ(seat(0).shownGwangCount, 1);
    EXPECT_EQ(seat(0).shownTtiCount, 1);
}

// Covers one card from seat 1, then three of a month from seat 2.
TEST_F(GostopPlayTest, AnotherSeatsCardsFlyFromItsHandRow)
{
    context->soundLog.clear();
    receive(peer::gostopTurn(1));
    EXPECT_TRUE(context->soundLog.empty());
    EXPECT_EQ(timer().kind, DecisionNone);
    receive(peer::gostopCardPlayed({0x82}));
    EXPECT_EQ(seat(1).handCount, 6);
    EXPECT_EQ(seat(1).playsLeft, 6);
    // Slot 6 is the last of the seven cards held before the play; the message names the card but
    // not its place in the row.
    EXPECT_EQ(anim().turnPaths[0][0].x, gsHandSlotPoint(1, 6).x) << "from the last card of the row";
    EXPECT_EQ(anim().turnPaths[0][0].y, gsHandSlotPoint(1, 6).y);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(stack(2), (std::vector<uint8_t>{0x81, 0x82}));

    receive(peer::gostopTurn(2));
    receive(peer::gostopCardPlayed({0xA1, 0xA2, 0xA3}));
    // Three cards leave in one play: the hand drops from 7 to 4 but the plays left only from 7 to
    // 6, so the two counts must be kept apart.
    EXPECT_EQ(seat(2).handCount, 4);
    EXPECT_EQ(seat(2).playsLeft, 6);
    EXPECT_EQ(seat(2).declaredThree, 1);
    EXPECT_EQ(reveal().state, 1);
    EXPECT_EQ(reveal().seat, 2);
    EXPECT_EQ(reveal().threeCards[2], 0xA3);
    EXPECT_EQ(context->soundLog.back(), SoundBomb);
    EXPECT_EQ(anim().turnCount, 3);
    EXPECT_EQ(anim().turnPaths[2][0].x, gsHandSlotPoint(2, 6).x);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(stack(3), (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3}));
}

// Playing a bonus card costs no play, as the deck gives a card back. The own hand keeps a gap for
// it, while another seat's row shrinks and grows again.
TEST_F(GostopPlayTest, BonusCardsGoToThePiPileAndADeckCardTakesTheirPlace)
{
    // The own bonus card leaves a gap that the deck card fills.
    seat(0).hand[2] = 0xC1;
    receive(peer::gostopCardPlayed({0xC1}));
    // The slot is emptied but not closed up, and the hand count stays at 7, because the deck card
    // will land right here.
    EXPECT_EQ(seat(0).hand[2], noCard);
    EXPECT_EQ(seat(0).handCount, 7);
    EXPECT_EQ(seat(0).playsLeft, 7);
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0xC1}));
    ASSERT_GE(settle(), 0);
    // False sends the turned card to the hand of the seat to play; true sends it to the floor.
    receive(peer::gostopDeckCardTurned(false, 0x31));
    EXPECT_EQ(anim().mainKind, MainDeckToHand);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(hand(0), (std::vector<uint8_t>{0x02, 0x10, 0x31, 0x41, 0x62, 0x70, 0x91}));
    // 48 cards and 3 bonus cards, less 21 in the hands and 6 on the floor, leave 24; one has been
    // turned since.
    EXPECT_EQ(room().deckCount, 23);

    // Another seat's bonus card: one card less, then a hidden one more.
    receive(peer::gostopTurn(1));
    receive(peer::gostopCardPlayed({0xC2}));
    EXPECT_EQ(seat(1).handCount, 6);
    EXPECT_EQ(seat(1).playsLeft, 6);
    ASSERT_GE(settle(), 0);
    receive(peer::gostopDeckCardTurned(false, 0x43));
    // Emptied so that it holds this one frame's flying card and nothing drawn before.
    canvas.frame.clear();
    frame();
    ASSERT_EQ(canvas.frame.size(), 1u);
    EXPECT_EQ(canvas.frame[0].code, noCard) << "another seat's card shows its back";
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(seat(1).handCount, 7);
    EXPECT_EQ(seat(1).playsLeft, 7);
    // The message named 0x43, but the hand keeps it as an unknown card.
    EXPECT_EQ(seat(1).hand[6], noCard);
}

// Bonus cards on the floor are kept apart from the stacks, by stack and place, indexed by the low
// digit of the code: 0xC0 uses entry 0 and 0xC2 entry 2.
TEST_F(GostopPlayTest, ABonusCardTurnedFromTheDeckLiesOnThePlayedCardsStack)
{
    receive(peer::gostopCardPlayed({0x62}));
    ASSERT_GE(settle(), 0);
    receive(peer::gostopDeckCardTurned(true, 0xC0));
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(room().floorBonusStack[0], 1);
    // The stack's own cards take places 0 and 1, so the bonus card lies at 2.
    EXPECT_EQ(room().floorBonusPlace[0], 2);
    EXPECT_EQ(stack(1), (std::vector<uint8_t>{0x60, 0x62})) << "not among the stack's levels";
    // A play without a stack of its month puts the next one on the last empty stack.
    room().playedCount = 0;
    receive(peer::gostopDeckCardTurned(true, 0xC2));
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(room().floorBonusStack[2], 11);
    EXPECT_EQ(room().floorBonusPlace[2], 0);
}

// On the own turn a question brings a choice or popup and starts its timer; on another seat's turn
// only a banner tells of it.
TEST_F(GostopPlayTest, TheQuestionsGoToTheOwnPlayerOrTheBanner)
{
    struct Case {
        const char* what;
        uint16_t turn;
        std::vector<uint8_t> message;
        int32_t banner;
        int32_t popup;
        int32_t timer;
    };
    const Case cases[] = {
        {"own floor choice", 0, peer::gostopPickFloorCard(0x20, 0x21), BannerOwnFloorChoice, PopupHidden,
         DecisionFloorCard},
        {"another's floor choice", 1, peer::gostopPickFloorCard(0x20, 0x21), BannerOtherFloorChoice, PopupHidden,
         DecisionNone},
        {"own double pi", 0, peer::gostopAskDoublePi(), BannerHidden, PopupDoublePi, DecisionDoublePi},
        {"another's double pi", 2, peer::gostopAskDoublePi(), BannerOtherDoublePi, PopupHidden, DecisionNone},
        {"own go or stop", 0, peer::gostopAskGoStop(2), BannerHidden, PopupGoStop, DecisionGoStop},
        {"another's go or stop", 1, peer::gostopAskGoStop(2), BannerOtherGoStop, PopupHidden, DecisionNone},
    };
    for (const Case& c : cases) {
        // The question does not say whom it is for, so the turn must be set first. The hidden
        // states expected in the rows also show that the question before has gone.
        receive(peer::gostopTurn(c.turn));
        receive(c.message);
        EXPECT_EQ(banner().state, c.banner) << c.what;
        EXPECT_EQ(decision().state, c.popup) << c.what;
        if (c.turn == 0) {
            EXPECT_EQ(timer().kind, c.timer) << c.what;
        }
    }
    receive(peer::gostopTurn(0));
    // No month has a card 15, so the second choice becomes noCard while the first is still taken.
    receive(peer::gostopPickFloorCard(0x20, 0x2F));
    EXPECT_EQ(banner().choiceCards[0], 0x20);
    EXPECT_EQ(banner().choiceCards[1], noCard) << "a code that names no card";
    receive(peer::gostopAskGoStop(3));
    EXPECT_EQ(decision().goNumber, 3);
}

// What counts is the change of turn: a repeated message for the seat already playing makes no
// sound.
TEST_F(GostopPlayTest, TheTurnSoundOnlyWhenTheTurnComesToTheOwnSeat)
{
    context->soundLog.clear();
    receive(peer::gostopTurn(0));
    EXPECT_TRUE(context->soundLog.empty()) << "already the own turn";
    receive(peer::gostopTurn(2));
    receive(peer::gostopTurn(0));
    EXPECT_EQ(context->soundLog, (std::vector<int>{SoundMyTurn}));
    EXPECT_EQ(timer().kind, DecisionPlayCard);
    banner().state = BannerGo;
    // There are three seats, so 5 is dropped and the turn stays where it was.
    receive(peer::gostopTurn(5));
    EXPECT_EQ(room().currentPlayer, 0) << "a seat out of range";
    receive(peer::gostopTurn(1));
    EXPECT_EQ(banner().state, BannerGo) << "the go banner stays";
}

// Runs on in one game: the three of a month, the go, then another seat's bbuk.
TEST_F(GostopPlayTest, AnnouncementsGoAndBbuk)
{
    receive(peer::gostopAnnounce({0x30, 0x31, 0x32}));
    EXPECT_EQ(seat(0).declaredThree, 1);
    EXPECT_EQ(reveal().state, 1);
    EXPECT_EQ(reveal().threeCards[1], 0x31);

    // The banner shows the number as sent, 1, while the seat's count stands one higher, at 2.
    receive(peer::gostopGoDeclared(1));
    EXPECT_EQ(seat(0).goCount, 2);
    EXPECT_EQ(room().lastGoSeat, 0);
    EXPECT_EQ(banner().state, BannerGo);
    EXPECT_EQ(banner().goNumber, 1);
    EXPECT_EQ(context->soundLog.back(), SoundGo);

    // Seat 1 makes its second bbuk: its gain and the others' losses.
    seat(1).money = 5000;
    seat(2).money = 7000;
    seat(0).money = 100000;
    // The amounts are new totals, starting with the seat that made the bbuk: seats 1, 2 and 0.
    // Chat shows the differences times 100, so 5000 to 5600 reads +60,000 and 7000 to 6700 reads
    // -30,000.
    receive(peer::gostopBbuk(1, 2, {5600, 6700, 99700}));
    EXPECT_TRUE(chatHas("<<< 두 번연속 뻑 >>>"));
    EXPECT_TRUE(chatHas("left 님 : +60,000원"));
    EXPECT_TRUE(chatHas("top 님 : -30,000원"));
    EXPECT_TRUE(chatHas("tester 님 : -30,000원"));
    // The own player's record follows the seat's new total.
    EXPECT_EQ(me().money, 99700u);
    EXPECT_EQ(seat(1).money, 5600u);
    // The chat is compared whole, so any line added for the bbuk number 4 would show.
    const std::string before = viewText(room().chatView);
    receive(peer::gostopBbuk(1, 4, {1, 1, 1}));
    EXPECT_EQ(viewText(room().chatView), before) << "no such bbuk";
    EXPECT_EQ(seat(1).money, 5600u);
}

// 0x80 is the card that moves. It is put in the middle of the yeol pile, so the cards around it
// must close up in order.
TEST_F(GostopPlayTest, TheSakeCupMovesFromTheYeolPileToThePiPile)
{
    const std::vector<uint8_t> yeolCards = {0x40, 0x80, 0x90};
    seat(0).yeolCount = seat(0).shownYeolCount = 3;
    std::copy(yeolCards.begin(), yeolCards.end(), seat(0).yeolPile);
    std::copy(yeolCards.begin(), yeolCards.end(), seat(0).shownYeol);
    receive(peer::gostopDoublePiTaken());
    EXPECT_EQ(yeol(0), (std::vector<uint8_t>{0x40, 0x90}));
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0x80}));
    // Both piles change, so both are in flight until the shown ones match again.
    EXPECT_TRUE(anim().yeol.active && anim().pi.active);
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(std::vector<uint8_t>(seat(0).shownYeol, seat(0).shownYeol + seat(0).shownYeolCount), yeol(0));
    EXPECT_EQ(shownPi(0), piPile(0));
    // Without a sake cup nothing happens.
    receive(peer::gostopDoublePiTaken());
    EXPECT_FALSE(gsAnimationBusy());
}

// Built on GostopRoomTest, not GostopPlayTest: the room is entered but nothing is dealt, so no
// game runs.
TEST_F(GostopRoomTest, GameMessagesWaitForAGame)
{
    enterRoom(0);
    const std::vector<std::vector<uint8_t>> messages = {
        peer::gostopCardPlayed({0x10}), peer::gostopTurn(1),    peer::gostopCapture({0x10}),
        peer::gostopAskGoStop(1),       peer::gostopGoDeclared(0), peer::gostopBbuk(0, 1, {1, 2, 3}),
    };
    for (const auto& m : messages)
        receive(m);
    EXPECT_EQ(anim().mainKind, MainIdle);
    EXPECT_EQ(decision().state, PopupHidden);
    // The bbuk message carried small totals; the untouched money shows that it was not applied.
    EXPECT_EQ(seat(0).money, 100000u);
    EXPECT_EQ(seat(0).goCount, 0);
    // Nothing may stay queued, or it would be applied to the next game.
    EXPECT_EQ(fw2d::packetNext(shell->resources.net), nullptr) << "each was taken and dropped";
}

} // namespace
} // namespace gostop::testing
