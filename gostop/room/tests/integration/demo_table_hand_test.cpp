// The demo server's Go-Stop table against the room over loopback: the room
// is dealt a shuffled hand and the player answers every question as a
// person does (the first hand slot's key, the left floor card, no double
// pi, stop when asked go or stop), reserves leaving with the leave button and
// its question, and after the result and its box the room leaves by itself
// and the table takes the player back to the waiting room with the money
// the result settled. A reservation answered only after the next hand was
// dealt leaves at once.
#include "gostop/room/tests/integration/gostop_road_fixture.h"

#include "peers/gameserver/demo_gostop_table.h"
#include "platform/window/virtual_keys.h"

#include <chrono>
#include <mutex>

namespace gostop {
namespace {

// The table answers on the server's real clock; each tick of the driver
// takes at least 2 ms, so this leaves a loaded machine 20 s and more.
constexpr int kServerWaitTicks = 10000;
// A hand in which the player, answering as below, is asked go or stop.
constexpr uint32_t kSeed = 9;

class GostopDemoTableHand : public GostopRoadFixture {
protected:
    // The table keeps the real clock.
    GostopDemoTableHand() { lockStep = false; }

    std::mutex mutex;
    // No answer for a silent player and no next deal while the test runs.
    peer::DemoGostopTable table{peer::DemoTableTiming{600000, 100, 600000}, kSeed};
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    uint32_t ms() const
    {
        return uint32_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    }
    void serveTable(peer::GameServer& s)
    {
        s.handle(fw2d::MsgRoomJoin, [this](const peer::RecordedMessage&, peer::Replies& out) {
            std::lock_guard lock(mutex);
            out.send(peer::roomEnterResult(fw2d::RoomEntered));
            table.enter(out, peer::gostopOwnMoney, ms());
        });
        for (uint16_t code : {MsgGostopLeave, MsgGostopAnimationDone, MsgGostopPlayCard, MsgGostopReserveExit,
                              MsgGostopFloorChoice, MsgGostopDeclareThree, MsgGostopDoublePiAnswer,
                              MsgGostopGoStopAnswer, MsgGostopDealAck})
            s.handle(code, [this](const peer::RecordedMessage& m, peer::Replies& out) {
                std::lock_guard lock(mutex);
                table.onMessage(m, out, ms());
            });
        s.every(20, [this](peer::Replies& out) {
            std::lock_guard lock(mutex);
            table.tick(out, ms());
        });
    }

    // The room waits for the player: a card to play, a floor card, or a
    // question in the decision popup; nothing flies.
    static bool asked()
    {
        const GostopRoomContext& c = gostopRoomContext();
        if (!room() || !flightsIdle() || !gsOwnTurn())
            return false;
        if (c.popup->state != PopupHidden || c.banner->state == BannerOwnFloorChoice)
            return true;
        return room()->playSent == 0 && c.timer->kind == DecisionPlayCard;
    }
    // The answer a person gives, by key or click.
    void answer()
    {
        const GostopRoomContext& c = gostopRoomContext();
        if (c.banner->state == BannerOwnFloorChoice) {
            d->keyDown(plat::VK_LEFT);
        } else if (c.popup->state == PopupGoStop) {
            d->click(c.popup->stopButton.left + 3, c.popup->stopButton.top + 3);
        } else if (c.popup->state != PopupHidden) {
            d->keyDown(plat::VK_RIGHT);  // no double pi; one card, not the three
        } else {
            d->keyDown('1');
        }
        d->tick();
    }
    // The leave button, then yes to the question it asks.
    void clickLeaveAndYes(uint32_t page)
    {
        const fw2d::SpriteButton& leave = room()->leaveButton;
        d->click(leave.left + 3, leave.top + 3);
        ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == page; }, 100));
        const fw2d::PopupPage* p = fw2d::popupFindPage(fw2d::mainPopup(), page);
        ASSERT_NE(p, nullptr);
        d->click(p->buttonA.left + 2, p->buttonA.top + 2);
        d->tick();
    }
};

TEST_F(GostopDemoTableHand, APersonPlaysAHandReservesLeavingAndLeavesWithTheMoney)
{
    start({}, [this](peer::GameServer& s) { serveTable(s); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(room()->seats[1].userId, "seoyeon");
    ASSERT_TRUE(d->tickUntil([&] { return room()->inGame == 1 && asked(); }, kServerWaitTicks));
    clickLeaveAndYes(GostopPageReserveQuestion);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return room()->leaveReserved == 1; }, kServerWaitTicks));

    int answers = 0;
    while (gostopRoomContext().result->shown == 0 && answers < 100) {
        ASSERT_TRUE(d->tickUntil([&] { return asked() || gostopRoomContext().result->shown == 1; }, kServerWaitTicks))
            << "answer " << answers;
        if (gostopRoomContext().result->shown == 1)
            break;
        answer();
        ++answers;
    }
    ASSERT_EQ(gostopRoomContext().result->shown, 1);
    // The table told the room of the reservation, the player's own included.
    EXPECT_EQ(timesInChat("tester 님이 나가기 예약을 하셨습니다."), 1) << "one reservation, one line";
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopGoStopAnswer), 1u) << "the stop ended the hand";
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopDealAck), 1u);
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopAnimationDone), 1u);
    ASSERT_TRUE(d->tickUntil([] { return flightsIdle(); }, 600));
    uint64_t money = 0;
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(table.phase(), peer::DemoGostopTable::Phase::Result);
        EXPECT_EQ(table.dealer().winner(), room()->ownSeat);
        expectTable(table.dealer().table(), "the result");
        money = table.ownMoney();
    }
    EXPECT_GT(money, peer::gostopOwnMoney);
    EXPECT_EQ(fw2d::playerRecord()->money, money);

    // The box closes, the reserved leave goes out, and the table takes the
    // player back to the waiting room.
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u; }, kServerWaitTicks));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopLeave), 1u);
    EXPECT_EQ(fw2d::playerRecord()->money, money);
    std::lock_guard lock(mutex);
    EXPECT_FALSE(table.seated());
    EXPECT_EQ(table.handsDealt(), 1);
}

// The leave button during the first hand asks for a reservation; the player
// lets the question stand while the table plays the hand out for the silent
// player, and the next hand is dealt. A late yes leaves the room at once
// instead of holding the player to the second hand.
TEST_F(GostopDemoTableHand, AReservationAnsweredAfterItsHandEndedLeavesAtOnce)
{
    // The table answers for the silent player at once and deals again soon
    // after the result.
    table = peer::DemoGostopTable{peer::DemoTableTiming{300, 100, 3000}, kSeed};
    start({}, [this](peer::GameServer& s) { serveTable(s); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return room()->inGame == 1 && flightsIdle(); }, kServerWaitTicks));
    const fw2d::SpriteButton& leave = room()->leaveButton;
    d->click(leave.left + 3, leave.top + 3);
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == GostopPageReserveQuestion; }, 100));

    // The question stands through the result and into the next hand.
    ASSERT_TRUE(d->tickUntil(
        [&] { return fw2d::receivedCount(*d, MsgGostopDealAck) == 2 && room()->inGame == 1; },
        4 * kServerWaitTicks));
    ASSERT_EQ(d->popupPage(), GostopPageReserveQuestion);

    const fw2d::PopupPage* p = fw2d::popupFindPage(fw2d::mainPopup(), GostopPageReserveQuestion);
    ASSERT_NE(p, nullptr);
    d->click(p->buttonA.left + 2, p->buttonA.top + 2);
    ASSERT_TRUE(d->tickUntil([&] { return fw2d::receivedCount(*d, MsgGostopLeave) >= 1; }, 20))
        << "the yes waited for the end of the second hand";
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopReserveExit), 0u);
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 4u; }, kServerWaitTicks));
    std::lock_guard lock(mutex);
    EXPECT_FALSE(table.seated());
    EXPECT_EQ(table.handsDealt(), 2);
    EXPECT_EQ(fw2d::playerRecord()->money, table.ownMoney());
}

} // namespace
} // namespace gostop
