// The shot clock against the wall clock: a player who lets the 30 seconds
// of the own turn run out sends the all-zero CM_SHOT 30 to 32 seconds of
// real time after the turn came, with one CM_AIM a second before it. The
// game is the gamble game, whose leave button reserves the leave during the
// game: the server's answer shows "예약 취소" in the button's place in the
// next picture, before the clock's next second, with no other event.
#include "billiards/app/tests/display/display_road.h"
#include "billiards/physics/game_type.h"

#include <cstdio>
#include <vector>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

// The leave button (and its reservation's cancel) and the turn's seconds
// below the table.
constexpr int kLeaveX = 740, kLeaveY = 567, kLeaveW = 50, kLeaveH = 26;
constexpr int kSecondsX = 0, kSecondsY = 556, kSecondsW = 48, kSecondsH = 24;

class ShotClock : public TovacueAtDisplay {
protected:
    // The button and the seconds as one look at the screen shows them.
    struct PanelLook {
        std::vector<uint32_t> leave, seconds;
    };
    PanelLook panel()
    {
        const int top = kSecondsY, height = kLeaveY + kLeaveH - top;
        const ScreenPixels strip = pictureArea(0, top, 800, height);
        PanelLook look;
        if (strip.rgb.empty())
            return look;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 800; ++x) {
                if (x >= kLeaveX && x < kLeaveX + kLeaveW && y >= kLeaveY - top && y < kLeaveY - top + kLeaveH)
                    look.leave.push_back(strip.at(x, y));
                if (x >= kSecondsX && x < kSecondsX + kSecondsW && y < kSecondsH)
                    look.seconds.push_back(strip.at(x, y));
            }
        return look;
    }
};

TEST_F(ShotClock, ThirtySecondsOfTheTurnAreThirtySecondsOfRealTime)
{
    peer::DemoOptions options = demoOptions();
    options.gameType = GameThreeBallGamble;
    ASSERT_NO_FATAL_FAILURE(startTovacue(options));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("clock"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    const WallClock::time_point turnAt = *world->playerTurnAt();

    // The leave reservation, clicked with the turn's clock running. The
    // server answers right after the clock's second has changed on the
    // screen: the button changes in a picture that still shows that second.
    world->holdLeaveReserveAnswer();
    pressKey("Escape");  // the cursor free for the buttons
    moveTo(kLeaveX + 25, kLeaveY + 13);
    pump(200);
    tapAt(kLeaveX + 25, kLeaveY + 13, 30);
    ASSERT_TRUE(waitUntil([&] { return sent(CM_LEAVE_RESERVE); }, 3000))
        << "no leave reservation; sent: " << ::testing::PrintToString(codesSent());
    const PanelLook before = panel();
    ASSERT_TRUE(waitUntil([&] { return panel().seconds != before.seconds; }, 3000)) << "the clock does not run";
    const PanelLook second = panel();
    world->answerLeaveReserve();
    PanelLook shown;
    const bool changed = waitUntil(
        [&] {
            shown = panel();
            return shown.leave != second.leave;
        },
        5000);
    screenshot("clock-leave-reserved");
    ASSERT_TRUE(changed) << "the button did not change after the server's answer";
    EXPECT_TRUE(shown.seconds == second.seconds) << "\"예약 취소\" waited for the clock's next second";

    // The player does nothing; the turn runs out.
    std::optional<WallClock::time_point> outAt;
    const auto timedOut = [&] {
        for (const WatchedWorld::Arrival& a : arrivals(CM_SHOT)) {
            ShotMessage s;
            decode(a.block, s);
            if (a.at > turnAt && s.power == 0 && s.aimX == 0 && s.aimY == 0) {
                outAt = a.at;
                return true;
            }
        }
        return false;
    };
    const bool out = waitUntil(timedOut, 40000);
    screenshot("clock-after-the-turn");
    const auto seconds = [turnAt](WallClock::time_point t) {
        return std::chrono::duration<double>(t - turnAt).count();
    };
    int aims = 0;
    for (const WatchedWorld::Arrival& a : arrivals(CM_AIM))
        aims += a.at > turnAt && (!outAt || a.at < *outAt);
    ASSERT_TRUE(out) << "no all-zero CM_SHOT within 40 s of the turn; " << aims << " CM_AIM in that time";
    std::printf("the turn ran out after %.2f s of real time, with %d CM_AIM\n", seconds(*outAt), aims);
    EXPECT_GE(seconds(*outAt), 30.0);
    EXPECT_LE(seconds(*outAt), 32.0);
    EXPECT_GE(aims, 28) << "one CM_AIM a second of the turn";
    EXPECT_LE(aims, 30) << "one CM_AIM a second of the turn";
}

} // namespace
} // namespace billiards::display
