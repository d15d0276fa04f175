// The deal and the deal's end: the cards land where the floor and the hands
// take them, the acknowledgements go out once, bonus cards and their
// replacements take turns.
#include "gostop/room/tests/room_fixture.h"

namespace gostop::testing {
namespace {

// 0x20 and 0x21 share their high digit and so one stack; the six cards fill five stacks and leave
// stack 5 empty.
const std::array<uint8_t, 6> plainFloor = {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1};

TEST_F(GostopRoomTest, TheDealLandsEveryCardAndAcknowledgesOnce)
{
    struct Case {
        const char* what;
        uint16_t firstPlayer;
        std::array<uint8_t, 7> hand;
    };
    // The own seat is 0, so first player 0 deals to it last. Each case holds the same seven cards,
    // and all must end in the same sorted hand.
    const Case cases[] = {
        {"unsorted, own seat dealt last", 0, {0x52, 0x10, 0x33, 0x02, 0x91, 0x70, 0x41}},
        {"sorted, own seat dealt last", 0, {0x02, 0x10, 0x33, 0x41, 0x52, 0x70, 0x91}},
        {"unsorted, own seat dealt second", 1, {0x91, 0x10, 0x33, 0x02, 0x52, 0x70, 0x41}},
        {"sorted, own seat dealt second", 1, {0x02, 0x10, 0x33, 0x41, 0x52, 0x70, 0x91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log of sent messages runs on through the cases, so each case compares with the count
        // at its own start.
        const size_t acksBefore = sentCount(MsgGostopDealAck);
        const size_t doneBefore = sentCount(MsgGostopAnimationDone);
        enterRoom(c.firstPlayer);
        receive(peer::gostopNewDeal(c.firstPlayer, c.hand, plainFloor));
        EXPECT_EQ(sentCount(MsgGostopDealAck), acksBefore + 1);
        EXPECT_EQ(room().gamePhase, PhaseDealing);
        // Three hands of 7 and 6 floor cards make 27 cards, and the deck count drops to 24 at
        // once, before any of them has landed.
        EXPECT_EQ(room().deckCount, 24);
        EXPECT_EQ(room().floorCounts[0], 0) << "the floor fills as the cards land";
        EXPECT_FALSE(gsAnimationBusy()) << "the deal holds no message";
        const int frames = settle();
        // A loose range: the deal must take visible time and must come to an end, but its exact
        // length is not fixed here.
        ASSERT_GT(frames, 20);
        ASSERT_LT(frames, 120);
        EXPECT_EQ(sentCount(MsgGostopAnimationDone), doneBefore + 1);
        EXPECT_EQ(hand(0), (std::vector<uint8_t>{0x02, 0x10, 0x33, 0x41, 0x52, 0x70, 0x91}));
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(seat(s).handCount, 7);
            EXPECT_EQ(seat(s).playsLeft, 7);
        }
        EXPECT_EQ(stack(0), (std::vector<uint8_t>{0x20, 0x21}));
        EXPECT_EQ(stack(1), (std::vector<uint8_t>{0x60}));
        EXPECT_EQ(stack(4), (std::vector<uint8_t>{0xB1}));
        EXPECT_EQ(stack(5), (std::vector<uint8_t>{}));
    }
    // The last message of the last case. Its bytes pin the length 8, the code 0x12 and the zero
    // body.
    const SentMessage done = sent().back();
    EXPECT_EQ(done.bytes, (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x12, 0, 0, 0}));
}

TEST_F(GostopRoomTest, AnUnsortedHandIsAcknowledgedWhenItsSortEnds)
{
    enterRoom(0);
    receive(peer::gostopNewDeal(0, {0x52, 0x10, 0x33, 0x02, 0x91, 0x70, 0x41}, plainFloor));
    int frames = 0;
    // The limit of 200 frames keeps a deal that never ends from hanging the test.
    while (anim().mainKind == MainDeal && frames++ < 200)
        frame();
    ASSERT_EQ(anim().sortKind, SortAfterDeal) << "the own seat's last card started the sort";
    EXPECT_EQ(sentCount(MsgGostopAnimationDone), 0u);
    // The count is read before each frame, so the acknowledgement may go out only in the last of
    // the pileMoveFrames frames, not one earlier.
    for (int i = 0; i < pileMoveFrames; ++i) {
        EXPECT_EQ(sentCount(MsgGostopAnimationDone), 0u) << "frame " << i;
        frame();
    }
    EXPECT_EQ(anim().sortKind, SortIdle);
    EXPECT_EQ(sentCount(MsgGostopAnimationDone), 1u);
}

TEST_F(GostopRoomTest, TheCardsOfAGroupLeaveOneFrameApartAsBacks)
{
    enterRoom(0);
    receive(peer::gostopNewDeal(0, {0x02, 0x10, 0x33, 0x41, 0x52, 0x70, 0x91}, plainFloor));
    std::vector<size_t> flying;
    for (int i = 0; i < 6; ++i) {
        frame();
        // The number drawn is the number in the air. The floor cards are drawn in frames 1 to 3, 2
        // to 4 and 3 to 5; the seat's first card joins in frame 5 and its second in frame 6.
        flying.push_back(canvas.frame.size());
        for (const DrawnCard& d : canvas.frame)
            EXPECT_EQ(d.code, noCard) << "cards fly face down";
    }
    // Three floor cards leave a frame apart, each flying three frames; the
    // landing of the third sends off the first seat's first card.
    EXPECT_EQ(flying, (std::vector<size_t>{1, 2, 3, 2, 2, 2}));
    EXPECT_EQ(context->soundLog.front(), SoundFloorDeal);
}

TEST_F(GostopRoomTest, BonusCardsAndTheirReplacementsTakeTurns)
{
    enterRoom(0);
    // The bonus cards 0xC0 and 0xC1 lie in separate stacks despite their common high digit. That
    // leaves stacks 0 and 2 to be emptied, while 0x10 and 0x30 wait for the replacements 0x11 and
    // 0x31.
    receive(peer::gostopNewDeal(0, {0x02, 0x12, 0x33, 0x41, 0x52, 0x70, 0x91}, {0xC0, 0x10, 0xC1, 0x30, 0x40, 0x50}));
    ASSERT_GE(settle(), 0);
    ASSERT_EQ(stack(0), (std::vector<uint8_t>{0xC0}));
    ASSERT_EQ(stack(2), (std::vector<uint8_t>{0xC1}));
    receive(peer::gostopDealEnd({0xC0, 0xC1}, {0x11, 0x31}));
    // Only the first bonus card is in the pile at this point; the second joins when its own turn
    // comes.
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0xC0}));
    EXPECT_TRUE(gsAnimationBusy());

    // What flies in each frame: the pi channel, replacement 0, replacement 1.
    std::vector<std::string> phases;
    for (int i = 0; i < 200 && anim().mainKind == MainDealEnd; ++i) {
        const bool pi = anim().pi.active != 0;
        // Replacement n uses turn slot 3 + n. It counts as flying from its start until it reaches
        // its last point: with 3 points, steps 0 and 1 fly and step 2 does not.
        const bool r0 = anim().turnSteps[3] != notStarted && anim().turnSteps[3] + 1 < anim().turnCounts[3];
        const bool r1 = anim().turnSteps[4] != notStarted && anim().turnSteps[4] + 1 < anim().turnCounts[4];
        ASSERT_LE(int(pi) + int(r0) + int(r1), 1) << "one flight at a time, frame " << i;
        const std::string now = pi ? "pi" : r0 ? "r0" : r1 ? "r1" : "-";
        // Only changes are noted, so a flight of many frames gives one entry. The "-" of an idle
        // frame still separates two flights of the same kind, and is dropped afterwards.
        if (phases.empty() || phases.back() != now)
            phases.push_back(now);
        frame();
    }
    std::vector<std::string> flights;
    for (const std::string& p : phases)
        if (p != "-")
            flights.push_back(p);
    // Each bonus card must be in the pile before its replacement leaves the deck, and the second
    // pair waits for the first.
    EXPECT_EQ(flights, (std::vector<std::string>{"pi", "r0", "pi", "r1"}));
    EXPECT_EQ(room().gamePhase, PhasePlaying);
    EXPECT_EQ(room().currentPlayer, 0);
    EXPECT_EQ(timer().kind, DecisionPlayCard);
    EXPECT_EQ(context->soundLog.back(), SoundMyTurn);
    // The deal left 24 cards and the two replacements came off the deck.
    EXPECT_EQ(room().deckCount, 22);
    EXPECT_EQ(stack(0), (std::vector<uint8_t>{}));
    EXPECT_EQ(stack(1), (std::vector<uint8_t>{0x10, 0x11}));
    EXPECT_EQ(stack(2), (std::vector<uint8_t>{}));
    EXPECT_EQ(stack(3), (std::vector<uint8_t>{0x30, 0x31}));
    ASSERT_GE(settle(), 0);
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0xC0, 0xC1}));
    // Once everything has settled, the pile as drawn has caught up with the real one.
    EXPECT_EQ(std::vector<uint8_t>(seat(0).shownPi, seat(0).shownPi + seat(0).shownPiCount), piPile(0));
}

TEST_F(GostopRoomTest, ADealEndWithoutBonusCardsStartsPlayAtOnce)
{
    enterRoom(2);
    receive(peer::gostopNewDeal(2, {0x02, 0x12, 0x33, 0x41, 0x52, 0x70, 0x91}, plainFloor));
    ASSERT_GE(settle(), 0);
    // With nothing to move, play must begin within the message itself: no frame is run before the
    // checks.
    receive(peer::gostopDealEnd({}, {}));
    EXPECT_EQ(room().gamePhase, PhasePlaying);
    EXPECT_EQ(room().currentPlayer, 2);
    EXPECT_EQ(timer().kind, DecisionNone) << "not the own turn";
    // A second deal end in play is ignored.
    receive(peer::gostopDealEnd({0xC0}, {0x11}));
    EXPECT_EQ(anim().mainKind, MainIdle);
}

} // namespace
} // namespace gostop::testing
