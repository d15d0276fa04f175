// The shot clock against the wall clock: a player who lets the 30 seconds
// of the own turn run out sends the all-zero CM_SHOT 30 to 32 seconds of
// real time after the turn came, with one CM_AIM a second before it.
#include "billiards/app/tests/display/display_road.h"

#include <cstdio>

namespace billiards::display {
namespace {

using namespace std::chrono_literals;

class ShotClock : public TovacueAtDisplay {};

TEST_F(ShotClock, ThirtySecondsOfTheTurnAreThirtySecondsOfRealTime)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();
    ASSERT_NO_FATAL_FAILURE(makeRoom("clock"));
    ASSERT_TRUE(startGameAndWaitForTurn());
    const WallClock::time_point turnAt = *world->playerTurnAt();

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
