// The table's frames as a person sees them at the display. The program
// draws the table only when something may have changed it; a person must
// never see that: at rest the table holds its picture, a move of the mouse
// turns the view at once, and from the stroke until the balls stop every
// look at the screen finds them further on (a frame for every moment of the
// shot, none left out while something moves). The shot still ends where
// shotrun says.
#include "billiards/app/tests/display/display_road.h"
#include "billiards/app/tests/shotrun_outcomes.h"

#include <algorithm>
#include <cstdio>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

class TableFrames : public TovacueAtDisplay {
protected:
    // The render window: the table's part of the picture.
    ScreenPixels table()
    {
        const ScreenPoint o = screenPoint(0, 22);
        return x.grab({o.x, o.y, 800, 496});
    }
    bool ownShotFinished()
    {
        for (const peer::DemoWorld::ShotLog& log : world->demo().shotLog())
            if (log.shooter == kPlayer && !log.ends.empty())
                return true;
        return false;
    }
};

TEST_F(TableFrames, TheTableHoldsAtRestTurnsWithTheMouseAndShowsEveryMomentOfTheShot)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("frames"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    pump(1000);
    screenshot("frames-own-turn-at-rest");

    // At rest, with the shot clock ticking: the same table a second later
    // (the chalk marker at the aim line's end may have turned a little).
    const ScreenPixels rest = table();
    pump(1200);
    const int restChanges = changedPixels(rest, table());
    EXPECT_LT(restChanges, 800) << "the table at rest changed in " << restChanges << " pixels";

    // A move of the mouse turns the view: the table is drawn anew at once.
    const ScreenPixels before = table();
    moveBy(25, 0);
    int turned = 0;
    waitUntil(
        [&] {
            turned = changedPixels(before, table());
            return turned > 20000;
        },
        1500);
    EXPECT_GT(turned, 20000) << "the view did not turn with the mouse";
    pump(500);

    // The stroke: Ctrl held, pulled back and pushed forward past the ball.
    xdo({"keydown", "ctrl"});
    pump(100);
    for (int k = 0; k < 5; ++k)
        moveBy(0, 10);
    moveBy(0, -75);
    xdo({"keyup", "ctrl"});
    ASSERT_TRUE(waitUntil([&] { return sent(CM_SHOT); }, 5000))
        << "the stroke sent no shot; sent: " << ::testing::PrintToString(codesSent());
    pump(150);

    // While the balls roll, each look at the screen, a good part of a second
    // after the last, finds the table changed: frames keep coming until the
    // shot has ended. The looks stop some way before the end, where the
    // last balls creep by less than a pixel.
    std::vector<int> changes;
    ScreenPixels last = table();
    auto lastAt = WallClock::now();
    const auto until = lastAt + 1500ms;
    while (WallClock::now() < until && !ownShotFinished()) {
        pump(20);
        if (WallClock::now() - lastAt < 150ms)
            continue;
        ScreenPixels now = table();
        lastAt = WallClock::now();
        if (ownShotFinished())
            break;
        changes.push_back(changedPixels(last, now));
        last = std::move(now);
    }
    std::printf("pixels changed between looks during the shot: %s\n", ::testing::PrintToString(changes).c_str());
    ASSERT_GE(changes.size(), 3u) << "the shot ended before the table could be looked at";
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_GT(changes[i], 0) << "look " << i << " found the same table while the balls rolled";

    // The shot ends as shotrun says, and the table rests again.
    ASSERT_TRUE(waitUntil([&] { return ownShotFinished(); }, 30000)) << "the own shot was not finished";
    screenshot("frames-after-the-shot");
    expectShotReportsAsShotrun(world->demo(), kPlayer, 1, kPlayer);
}

} // namespace
} // namespace billiards::display
