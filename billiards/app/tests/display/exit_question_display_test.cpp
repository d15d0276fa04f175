// Leaving by the waiting room's exit button and "예" in the exit question,
// with a server that never answers CM_QUIT: the client ends by itself
// within 5 seconds of sending it, with exit code 1, and the launcher hears
// WM_PIPE_CLOSED once.
#include "billiards/app/tests/display/display_road.h"

#include <cstdio>

namespace billiards::display {
namespace {

class ExitQuestion : public TovacueAtDisplay {};

TEST_F(ExitQuestion, YesEndsTheClientWithinFiveSecondsWhenTheServerNeverAnswers)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    world->leaveQuitUnanswered();
    dismissNotice();

    clickAt(760, 559);  // the exit button
    pump(300);
    screenshot("exit-question");
    clickAt(341, 266);  // "예"
    ASSERT_TRUE(waitUntil([&] { return sent(CM_QUIT); }, 3000))
        << "no CM_QUIT; sent: " << ::testing::PrintToString(codesSent());
    const WallClock::time_point quitAt = arrivals(CM_QUIT).front().at;
    const bool ended = gameEnded(8000);
    const double seconds = std::chrono::duration<double>(WallClock::now() - quitAt).count();
    ASSERT_TRUE(ended) << "the client still runs 8 s after CM_QUIT without an answer";
    std::printf("the client ended %.2f s after CM_QUIT\n", seconds);
    EXPECT_LE(seconds, 5.5) << "ended " << seconds << " s after CM_QUIT";
    EXPECT_EQ(launcher->exitCode(), 1u);
    EXPECT_EQ(launcher->pipeClosedHeard(), 1);
}

} // namespace
} // namespace billiards::display
