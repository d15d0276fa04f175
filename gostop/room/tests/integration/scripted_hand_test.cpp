// The whole scripted hand over loopback: the room entered, the deal and its
// acknowledgements, every turn against the dealer's table, the floor
// choice, the go/stop question, the result and the next deal.
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/encoding/cp949.h"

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
    EXPECT_EQ(count(MsgGostopDealAck), 2u);
    EXPECT_EQ(count(MsgGostopAnimationDone), 1u);
    EXPECT_EQ(gostopRoomContext().result->shown, 0) << "the new deal closes the box";
    EXPECT_EQ(std::string(gostopRoomContext().result->title), plat::cp949("tester님 승리"));
}

} // namespace
} // namespace gostop
