// Card places and flights: the pile slots as piles grow, the pi rows by
// points, cards sliding within a pile, and flights without a way to go.
#include "gostop/room/tests/room_fixture.h"

namespace gostop::testing {
namespace {

TEST_F(GostopRoomTest, PileSlotsCloseUpAsPilesGrow)
{
    struct Case {
        const char* kind;
        // The three pile kinds share this signature of position, index and count, so one loop can
        // test them all.
        int32_t (*rect)(int32_t, int32_t, int32_t);
        int32_t position, index, count, expected;
    };
    // Each case asks for the last card of its pile. The expected numbers are indices into the
    // layout's rectangles, not pixels.
    const Case cases[] = {
        {"gwang", gsGwangRect, 0, 2, 3, 66},  {"gwang", gsGwangRect, 0, 3, 4, 82},
        {"gwang", gsGwangRect, 2, 4, 5, 108}, {"yeol", gsYeolRect, 0, 3, 4, 112},
        {"yeol", gsYeolRect, 1, 5, 6, 150},   {"yeol", gsYeolRect, 2, 8, 9, 189},
        {"tti", gsTtiRect, 0, 4, 5, 194},     {"tti", gsTtiRect, 1, 6, 7, 236},
        {"tti", gsTtiRect, 2, 9, 10, 279},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect(c.position, c.index, c.count), c.expected) << c.kind << " " << c.index << " of " << c.count;
}

TEST_F(GostopRoomTest, PiRowsGoByPoints)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> pile;
        int32_t position;
        std::vector<int32_t> rects;
    };
    const std::vector<uint8_t> twelve = {0x02, 0x03, 0x12, 0x13, 0x22, 0x23, 0x32, 0x33, 0x42, 0x43, 0x52, 0x53};
    // The first row starts at 280 + 5 * position and the long row at 310 + 18 * position. In the
    // last case 0x80 counts two points, so the first four cards make five points and fill 290 to
    // 293; the fifth card brings the sixth point and goes to 346, the long row of position 2.
    const Case cases[] = {
        {"five singles: the first row", {0x02, 0x03, 0x12, 0x13, 0x22}, 0, {280, 281, 282, 283, 284}},
        {"six points: the rest in the long row", {0x02, 0x03, 0x12, 0x13, 0x22, 0x23}, 0,
         {280, 281, 282, 283, 284, 310}},
        {"twelve points: two rows and the long row", twelve, 1,
         {285, 286, 287, 288, 289, 300, 301, 302, 303, 304, 328, 329}},
        {"six points in all: the sixth in the long row", {0x80, 0x02, 0x03, 0x12, 0x13}, 2, {290, 291, 292, 293, 346}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.pile.size(); ++i)
            EXPECT_EQ(gsPiRect(c.position, int32_t(i), c.pile.data(), int32_t(c.pile.size())), c.rects[i])
                << c.what << ", card " << i;
}

TEST_F(GostopRoomTest, APiPileThatLosesACardSlidesItsRestOverFiveFrames)
{
    enterRoom(0);
    const std::vector<uint8_t> before = {0x13, 0x23, 0x43};
    GostopSeat& left = seat(1);
    // The real and the shown pile are filled by hand and alike, so the table starts at rest with
    // three cards.
    left.piCount = left.shownPiCount = 3;
    std::copy(before.begin(), before.end(), left.piPile);
    std::copy(before.begin(), before.end(), left.shownPi);
    // This changes the real pile while the shown one still has three cards; the difference between
    // them is the slide under test.
    gsRemoveFromPiPile(room(), 1, 0x23);
    gsStartPiFlights(0);
    // Seat 1 joins as the second seat of a flight started for seat 0, as when one player takes a
    // card from another.
    gsAddPiSeat2(1);
    // Position 1 begins 5 rectangles into the pi rows. 0x43 was the third card there and becomes
    // the second, so it slides from place 2 to place 1.
    const LinePoint from = gsRectPoint(RectPiRows + 5 + 2);
    const LinePoint to = gsRectPoint(RectPiRows + 5 + 1);
    std::vector<LinePoint> moved;
    for (int i = 0; i < pileMoveFrames; ++i) {
        frame();
        int drawn = 0;
        for (const DrawnCard& d : canvas.frame) {
            if (d.code == 0x23)
                ADD_FAILURE() << "the taken card is not drawn";
            if (d.code == 0x43)
                moved.push_back({d.x, d.y});
            if (d.code == 0x13 || d.code == 0x43) {
                ++drawn;
                EXPECT_EQ(d.set, 1) << "the left seat's cards";
            }
        }
        // The card that stays and the card that slides must both be drawn in every frame, with no
        // gap and no double.
        EXPECT_EQ(drawn, 2);
    }
    // One point per frame, the first exactly at the old place and the last exactly at the new one.
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_EQ(moved.front().x, from.x);
    EXPECT_EQ(moved.front().y, from.y);
    EXPECT_EQ(moved.back().x, to.x);
    EXPECT_EQ(moved.back().y, to.y);
    EXPECT_EQ(anim().pi.second.seat, noPiSeat) << "the second seat is done";
    EXPECT_EQ(std::vector<uint8_t>(left.shownPi, left.shownPi + left.shownPiCount),
              (std::vector<uint8_t>{0x13, 0x43}));
}

TEST_F(GostopRoomTest, FlightsWithoutAWayToGoLandAtOnce)
{
    enterRoom(0);
    room().gameRunning = 1;
    room().gamePhase = PhasePlaying;
    room().currentPlayer = 0;
    // A played card whose path has no points.
    anim().mainKind = MainPlayed;
    anim().turnCount = 1;
    anim().turnCodes[0] = 0x52;
    // A point count of 0 stands for a path of no length; a single frame must both end the flight
    // and put the card on the floor.
    anim().turnCounts[0] = 0;
    anim().turnSteps[0] = 0;
    frame();
    EXPECT_EQ(anim().mainKind, MainIdle);
    EXPECT_EQ(stack(0), (std::vector<uint8_t>{0x52}));
    EXPECT_TRUE(canvas.frame.empty());
    // A known deck card without points still reaches the hand.
    seat(0).handCount = 1;
    // The hand has one place whose card is unknown, and the arriving deck card must fill it.
    seat(0).hand[0] = noCard;
    anim().mainKind = MainDeckToHand;
    anim().turnCodes[0] = 0x61;
    anim().turnCounts[0] = 0;
    anim().turnSteps[0] = 0;
    frame();
    EXPECT_EQ(anim().mainKind, MainIdle);
    EXPECT_EQ(seat(0).hand[0], 0x61);
    // A new pile card already at its place leaves the floor at once.
    room().floorCounts[3] = 1;
    // The first index is the height within the stack and the second is the stack, so this is the
    // bottom card of stack 3.
    room().floorCards[0][3] = 0x72;
    seat(0).piCount = 1;
    seat(0).piPile[0] = 0x72;
    gsStartPiFlights(0);
    LinePoint target{};
    gsPiPointTarget(0, 0x72, &target);
    // The flight is given its own target as the starting point, so there is no distance to cover
    // and the card leaves the floor without waiting for a frame.
    ASSERT_TRUE(gsAddNewPileCard(CardPi, 0x72, target));
    EXPECT_EQ(room().floorCounts[3], 0);
    // The pile movement still runs its full number of frames, even though nothing changes place.
    EXPECT_EQ(settle(), pileMoveFrames);
}

TEST_F(GostopRoomTest, AKnownDeckCardIsDrawnAtItsLastPointAndEndsTheFrameAfter)
{
    enterRoom(0);
    room().currentPlayer = 0;
    seat(0).handCount = 2;
    seat(0).hand[0] = 0x10;
    // The second place is the unknown one; the first holds a known card that must not be
    // overwritten.
    seat(0).hand[1] = noCard;
    anim().mainKind = MainDeckToHand;
    // A distance of 110 gives three points, few enough to follow the flight frame by frame.
    gsSetTurnFlight(0, 0x61, LinePoint{0, 0}, LinePoint{110, 0}, false);
    ASSERT_EQ(anim().turnCounts[0], 3);
    std::vector<int32_t> xs;
    for (int i = 0; i < 3; ++i) {
        frame();
        for (const DrawnCard& d : canvas.frame)
            xs.push_back(d.x);
    }
    // Within three frames the card has been drawn at its end point and the flight is over, so it
    // does not vanish short of the hand.
    EXPECT_EQ(xs.back(), 110);
    EXPECT_EQ(anim().mainKind, MainIdle);
    EXPECT_EQ(seat(0).hand[1], 0x61);
}

} // namespace
} // namespace gostop::testing
