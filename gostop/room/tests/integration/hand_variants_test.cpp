// Variants of the scripted hand over loopback: bonus cards, the double pi,
// an announcement, bbuk, three cards at once, a go, the result kinds,
// players coming and going, a reserved leave, a lost connection and an
// unknown code. Each hand is checked against the dealer's table at every
// answer and plays to its end.
#include "gostop/room/gostop_input.h"
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/encoding/cp949.h"

#include <algorithm>

namespace gostop {
namespace {

using peer::GostopDeal;
using peer::GostopHandOptions;
using peer::GostopHandPlan;

// Marks a slot whose card a test leaves open; only the cards that matter to the case are spelled
// out.
constexpr uint8_t any = 0xFF;
using Hand = std::array<uint8_t, 7>;
const Hand anyHand = {any, any, any, any, any, any, any};

// `own` is the hand of seat 0, the seat the tests play. `deckFront` holds the cards that are
// turned over first, in order. The high digit of a card is its month, so 0x81 matches 0x80.
GostopDeal dealWith(const Hand& own, const std::array<uint8_t, 6>& floor, const std::vector<uint8_t>& deckFront = {})
{
    return peer::arrangedGostopDeal({own, anyHand, anyHand}, floor, deckFront);
}

class GostopHandVariants : public GostopRoadFixture {
protected:
    // The hand of the plan from the join to its result.
    void playToTheResult(const GostopHandPlan& plan)
    {
        // An ASSERT that fails inside a helper only leaves that helper, so the caller has to look
        // at HasFatalFailure after each one before it goes on.
        start(peer::gostopHandScript(plan));
        ASSERT_FALSE(HasFatalFailure());
        playThePlan(plan);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(d->tickUntil([&] { return d->server().scriptDone(); }, 3000));
        // The script's end only means that the server has no step left; the room may still be
        // moving cards. expectTable also compares the drawn piles with the real ones, and these
        // agree only once every flight has landed.
        ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1 && flightsIdle(); }));
        expectTable(plan.finalTable, "the result");
        EXPECT_EQ(fw2d::playerRecord()->money, plan.moneyAfter[0]);
    }
    bool chatHas(const char* utf8) const
    {
        const fw2d::TextView& v = room()->chatView;
        std::string all;
        // The view is a ring: the walk starts at the oldest row, wraps at the capacity and stops
        // before `end`, so an empty view gives an empty text. The needle is converted because the
        // rows hold CP949, not UTF-8.
        for (int32_t s = v.oldest; s != v.end; s = (s + 1) % v.capacity)
            all += fw2d::textViewSlotText(v, s);
        return all.find(plat::cp949(utf8)) != std::string::npos;
    }
};

TEST_F(GostopHandVariants, TwoBonusCardsAfterTheDeal)
{
    const GostopHandPlan plan =
        peer::planGostopHand(dealWith(anyHand, {0xC0, 0xC1, any, any, any, any}), 0);
    // Checks the plan itself: both bonus cards on the floor must already be in seat 0's pi pile at
    // its first question, or the hand would not exercise this case.
    ASSERT_EQ(plan.own.front().table.seats[0].piCount, 2);
    playToTheResult(plan);
}

TEST_F(GostopHandVariants, ABonusCardFromTheDeck)
{
    const GostopHandPlan plan = peer::planGostopHand(dealWith(anyHand, {any, any, any, any, any, any}, {0xC2}), 0);
    playToTheResult(plan);
    // Index 2 belongs to 0xC2, the third bonus card.
    EXPECT_EQ(room()->floorBonusStack[2], noStack) << "taken with the turn's captures";
}

TEST_F(GostopHandVariants, TheDoublePiQuestionAndTheSakeCupMoving)
{
    // Of the own hand only 0x81 matches the floor, where it takes 0x80, and the turned 0x60
    // matches nothing. The first turn therefore captures just this pair, and the double pi
    // question follows as the second step.
    const GostopHandPlan plan = peer::planGostopHand(
        dealWith({0x81, 0x90, 0x91, 0x92, 0xB0, 0xB1, 0xB2}, {0x80, 0x10, 0x20, 0x30, 0x40, 0x50}, {0x60}), 0);
    ASSERT_EQ(plan.own[1].asked, peer::GostopWait::DoublePi);
    start(peer::gostopHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    playThePlan(plan);
    ASSERT_FALSE(HasFatalFailure());
    // 1 stands for yes; a no would have stored 2.
    EXPECT_EQ(room()->doublePiChoice, 1);
    ASSERT_TRUE(d->tickUntil([&] { return d->server().scriptDone(); }, 3000));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopDoublePiAnswer), 1u);
}

TEST_F(GostopHandVariants, AnAnnouncementOfThreeOfAMonth)
{
    GostopHandOptions options;
    options.own.declareThree = true;
    // The same cards as in the double pi test, but the hand also holds three of 0x9x and three of
    // 0xBx, so with the option set the plan opens with a declaration.
    const GostopHandPlan plan = peer::planGostopHand(
        dealWith({0x81, 0x90, 0x91, 0x92, 0xB0, 0xB1, 0xB2}, {0x80, 0x10, 0x20, 0x30, 0x40, 0x50}, {0x60}), 0,
        options);
    // Byte 4 is the low byte of the message code.
    ASSERT_EQ(plan.own.front().message[4], MsgGostopDeclareThree);
    start(peer::gostopHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    playThePlan(plan);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(room()->seats[0].declaredThree, 1);
}

TEST_F(GostopHandVariants, Bbuk)
{
    // 0x11 is played on 0x10 and the deck turns over 0x12. Three cards of one month then lie
    // together and stay on the floor instead of being captured, which is the bbuk.
    const GostopHandPlan plan = peer::planGostopHand(
        dealWith({0x11, 0x90, 0x91, 0xA0, 0xA1, 0x71, 0x72}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, {0x12}), 0);
    start(peer::gostopHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    playThePlan(plan);
    ASSERT_FALSE(HasFatalFailure());
    // Later turns of the hand may add more, so only the lower bound is checked.
    EXPECT_GE(room()->seats[0].bbukCount, 1);
    EXPECT_TRUE(chatHas("<<< 첫 뻑 >>>"));
    EXPECT_NE(std::find(gostopRoomContext().soundLog.begin(), gostopRoomContext().soundLog.end(), SoundBbuk),
              gostopRoomContext().soundLog.end());
}

TEST_F(GostopHandVariants, ThreeCardsAtOnce)
{
    GostopHandOptions options;
    options.own.playThreeAtOnce = true;
    // The hand holds 0x30, 0x31 and 0x32 and the floor the fourth card, 0x33, so all three can be
    // played on it in one turn.
    const GostopHandPlan plan = peer::planGostopHand(
        dealWith({0x30, 0x31, 0x32, 0x90, 0x91, 0xA0, 0xB0}, {0x33, 0x10, 0x20, 0x40, 0x50, 0x60}), 0, options);
    // Byte 6 of a play message is the three-at-once flag; the card follows in byte 7.
    ASSERT_EQ(plan.own.front().message[6], 1);
    playToTheResult(plan);
    // Playing the three together sets the same mark as declaring them.
    EXPECT_EQ(room()->seats[0].declaredThree, 1);
    EXPECT_NE(std::find(gostopRoomContext().soundLog.begin(), gostopRoomContext().soundLog.end(), SoundBomb),
              gostopRoomContext().soundLog.end());
}

TEST_F(GostopHandVariants, AGoThenAStop)
{
    GostopHandOptions options;
    options.own.goTimes = 1;
    const GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0, options);
    // One go means two questions: the first is answered with go, the second with stop.
    ASSERT_EQ(std::count_if(plan.own.begin(), plan.own.end(),
                            [](const peer::GostopOwnStep& s) { return s.asked == peer::GostopWait::GoStop; }),
              2);
    playToTheResult(plan);
    EXPECT_EQ(room()->seats[0].goCount, 1);
    EXPECT_EQ(room()->lastGoSeat, 0);
    EXPECT_NE(std::find(gostopRoomContext().soundLog.begin(), gostopRoomContext().soundLog.end(), SoundGo),
              gostopRoomContext().soundLog.end());
}

TEST_F(GostopHandVariants, ResultKindsRightAfterTheDeal)
{
    struct Case {
        uint16_t kind;
        const char* title;
    };
    const Case cases[] = {
        {ResultThreeBbuk, "seoyeon님 3번 싼걸로 승"},
        {ResultChongtong, "seoyeon님 총통으로 승"},
        {ResultNagari, "점수가 나지 않았습니다"},
        {ResultDisconnection, "tester,seoyeon님 접속 끊김 승리"},
    };
    for (const Case& c : cases) {
        // The checks are shared by all cases, so the trace tells which kind failed.
        SCOPED_TRACE(c.kind);
        start(peer::gostopResultNowScript(c.kind));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1; }));
        EXPECT_EQ(std::string(gostopRoomContext().result->title), plat::cp949(c.title));
        // Each case needs its own client and server. Tearing down here checks this server for
        // failures and frees the client before the next start builds another. The framework's own
        // call after the last case finds `d` empty and does nothing more.
        TearDown();
    }
}

TEST_F(GostopHandVariants, APlayerLeavesAndComesBack)
{
    const GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0);
    start(peer::gostopSeatChangesScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(chatHas("Minho 님이 퇴장 하였습니다."));
    EXPECT_TRUE(chatHas("Minho 님이 입장하였습니다."));
    // Each answer compares all three seats with the dealer's table, so the seat that was left and
    // filled again must hold its proper cards and counts.
    playThePlan(plan);
}

TEST_F(GostopHandVariants, AReservedLeaveGoesOutAfterTheResultBox)
{
    const GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0);
    start(peer::gostopExitReservationScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    // The close hook asks for a reservation only because a hand is running, so the test first
    // waits for the own turn in the game.
    ASSERT_TRUE(d->tickUntil([&] { return room()->inGame == 1 && gsOwnTurn(); }));
    // Closing the window asks the reserve question about this hand; its
    // yes, and the server tells the room of it.
    shared2d::roomCloseHook();
    // No tick is needed in between: the hook opens the page within the call.
    ASSERT_EQ(d->popupPage(), GostopPageReserveQuestion);
    gsAnswerPage(GostopPageReserveQuestion, 1);
    // The yes takes effect locally at once, flag and chat line both, before the server's notice
    // arrives.
    EXPECT_EQ(room()->leaveReserved, 1);
    EXPECT_TRUE(chatHas("tester 님이 나가기 예약을 하셨습니다."));
    playThePlan(plan);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(timesInChat("tester 님이 나가기 예약을 하셨습니다."), 1) << "the server's notice adds none";
    ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1; }));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopLeave), 0u) << "not while the box is new";
    // State 4 is the waiting room. The leave goes out by itself once the result box is done, with
    // no further input from the test.
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u; }, 3000));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopLeave), 1u);
    EXPECT_EQ(fw2d::playerRecord()->money, plan.moneyAfter[0]);
}

TEST_F(GostopHandVariants, ALostConnectionWhileCardsFly)
{
    start(peer::gostopLostConnectionScript());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == GostopPageConnectionEnded; }));
    // The loss must also stop the running flight and the decision timer, so that nothing goes on
    // behind the popup.
    EXPECT_EQ(gostopRoomContext().anim->mainKind, MainIdle);
    EXPECT_EQ(gostopRoomContext().timer->kind, DecisionNone);
}

TEST_F(GostopHandVariants, AnUnknownCodeEndsTheRoomsActivity)
{
    start(peer::gostopUnknownCodeScript());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == GostopPageConnectionEnded; }));
    // The room ends with the same page as on a lost connection, but the phase stays as it was when
    // the unknown message came.
    EXPECT_EQ(room()->gamePhase, PhasePlaying);
}

} // namespace
} // namespace gostop
