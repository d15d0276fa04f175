// Pictures of the room for people to look at: mid-hand (the floor choice
// up) and at the result, saved as PNG under build/screens/gostop/.
#include "framework2d/gfx/display.h"
#include "gostop/room/tests/integration/gostop_road_fixture.h"
#include "platform/surface/surface.h"

#include <filesystem>

namespace gostop {
namespace {

using GostopRoomScreens = GostopRoadFixture;

// Makes the folder on each call, so a fresh build tree needs no preparation; an existing folder is
// simply kept.
std::string shotPath(const char* name)
{
    const std::filesystem::path dir = std::filesystem::path(SUITE_BUILD_DIR) / "screens" / "gostop";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// An ASSERT in a void helper returns from the helper alone: a failed save is recorded and the
// calling test goes on.
void saveBackBuffer(const char* name)
{
    const fw2d::BackBuffer& back = fw2d::display().back;
    const plat::SurfaceView view{back.pixels, back.width, back.height, back.width};
    ASSERT_TRUE(plat::savePng(view, shotPath(name))) << name;
}

TEST_F(GostopRoomScreens, MidHandAndAtTheResult)
{
    const peer::GostopHandPlan plan = peer::planGostopHand(peer::gostopWholeHandDeal(), 0);
    start(peer::gostopWholeHandScript(plan));
    ASSERT_FALSE(HasFatalFailure());
    bool savedMidHand = false;
    for (size_t i = 0; i < plan.own.size(); ++i) {
        const peer::GostopOwnStep& step = plan.own[i];
        ASSERT_TRUE(d->tickUntil([&] { return askedFor(step); }, 600)) << "answer " << i;
        // Only the first floor choice of the plan is pictured; later ones are just answered.
        if (!savedMidHand && step.asked == peer::GostopWait::FloorChoice) {
            // Five pixels inside the first choice's corner, then a tick, so that the saved frame
            // was drawn with the mouse there.
            d->moveMouse(gostopRoomContext().banner->firstChoice.left + 5, gostopRoomContext().banner->firstChoice.top + 5);
            d->tick();
            saveBackBuffer("room-mid-hand.png");
            savedMidHand = true;
        }
        // Answered after the picture is taken, since the answer settles the choice it shows.
        answer(step.message);
    }
    // Fails when the plan has no floor choice, which would otherwise leave the picture unsaved
    // unnoticed.
    EXPECT_TRUE(savedMidHand);
    ASSERT_TRUE(d->tickUntil([&] { return gostopRoomContext().result->shown == 1 && flightsIdle(); }));
    d->tick(3);
    saveBackBuffer("room-result.png");
}

} // namespace
} // namespace gostop
