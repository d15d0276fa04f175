// The whole scripted hand over loopback: the room entered, the deal and its
// acknowledgements, every turn against the dealer's table, the floor
// choice, the go/stop question, the result and the next deal.
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

namespace gostop {
namespace {

using GostopScriptedHand = GostopRoadFixture;

TEST_F(GostopScriptedHand, TheWholeHandFromEntryToTheNextDeal)
{
    const peer::GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0);
    start(peer::gostopWholeHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(room()->ownSeat, 0);
    EXPECT_STREQ(room()->seats[1].userId, "seoyeon");
    playThePlan(plan);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1; }));
    EXPECT_EQ(fw2d::playerRecord()->money, plan.moneyAfter[0]);
    EXPECT_EQ(fw2d::playerRecord()->wins, 1u);
    EXPECT_EQ(room()->showAllHands, 1);
    expectTable(plan.finalTable, "the result");
    // The next deal follows, acknowledged once.
    ASSERT_TRUE(d->tickUntil([&] { return d->server().scriptDone(); }, 3000));
    ASSERT_TRUE(d->tickUntil([&] { return room()->gamePhase == PhaseDealing && room()->showAllHands == 0; }));
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopDealAck), 2u);
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopAnimationDone), 1u);
    EXPECT_EQ(gostopRoomContext().result->shown, 0) << "the new deal closes the box";
    EXPECT_EQ(std::string(gostopRoomContext().result->title), plat::cp949("tester님 승리"));
}

} // namespace
} // namespace gostop

namespace gostop {
namespace {

// The same hand with the answers given as a player gives them: number keys
// or clicks on the hand's slots, the floor choice by arrow key or click, the
// go and stop buttons, and a chat line sent with Enter.
class GostopHandByInput : public GostopRoadFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool byKeys() const { return GetParam(); }
    void give(const peer::GostopOwnStep& step)
    {
        GostopRoomContext& c = gostopRoomContext();
        const GostopSeat& own = room()->seats[room()->ownSeat];
        switch (step.asked) {
        case peer::GostopWait::Play: {
            const uint8_t card = step.message[7];
            int32_t slot = 0;
            while (slot < own.handCount && own.hand[slot] != card)
                ++slot;
            if (byKeys())
                d->keyDown(0x31 + uint32_t(slot));
            else
                d->click(gsLayout().rects[RectHandSlot + slot].left + 5, gsLayout().rects[RectHandSlot + slot].top + 5);
            break;
        }
        case peer::GostopWait::FloorChoice: {
            const bool first = step.message[6] == c.banner->choiceCards[0];
            if (byKeys()) {
                d->keyDown(first ? plat::VK_LEFT : plat::VK_RIGHT);
            } else {
                const RoomRect& r = first ? c.banner->firstChoice : c.banner->secondChoice;
                d->click(r.left + 5, r.top + 5);
            }
            break;
        }
        case peer::GostopWait::GoStop: {
            const fw2d::SpriteButton& b = step.message[6] ? c.popup->goButton : c.popup->stopButton;
            d->click(b.left + 3, b.top + 3);
            break;
        }
        case peer::GostopWait::DoublePi: d->keyDown(step.message[6] ? plat::VK_LEFT : plat::VK_RIGHT); break;
        default: break;
        }
        d->tick();
    }
};

INSTANTIATE_TEST_SUITE_P(Input, GostopHandByInput, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Keys") : std::string("Clicks");
                         });

TEST_P(GostopHandByInput, ThroughTheResultAndTheClosingOfItsBox)
{
    peer::GostopHandOptions options;
    options.own.goTimes = 1;
    const peer::GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0, options);
    start(peer::gostopHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    // A chat line: Enter opens the line, Enter sends it.
    d->keyDown(plat::VK_RETURN);
    plat::setWindowText(room()->chatEdit.window, "hello");
    d->keyDown(plat::VK_RETURN);
    for (size_t i = 0; i < plan.own.size(); ++i) {
        const peer::GostopOwnStep& step = plan.own[i];
        ASSERT_TRUE(d->tickUntil([&] { return askedFor(step); }, 600)) << "answer " << i;
        expectStep(step, ("answer " + std::to_string(i)).c_str());
        give(step);
    }
    ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1; }));
    EXPECT_EQ(fw2d::playerRecord()->money, plan.moneyAfter[0]);
    // The box closes by itself.
    ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 0; }));
    EXPECT_EQ(room()->inGame, 0);
    EXPECT_TRUE(d->server().scriptDone());
    EXPECT_EQ(fw2d::receivedCount(*d, fw2d::MsgChatSend), 1u);
    EXPECT_EQ(fw2d::receivedCount(*d, MsgGostopGoStopAnswer), 2u);
}

} // namespace
} // namespace gostop
