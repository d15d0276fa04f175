// The tick as a profile asks for it: a single-shot timer set again when a
// tick returns, so that a long tick delays the next one and nothing piles
// up; only the profile's timer id ticks.
#include "framework2d/shell/shell_state.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

namespace fw2d {
namespace {

constexpr uintptr_t rearmedId = 1;
constexpr uint32_t rearmedPeriodMs = 62;

ClientProfile rearmedProfile()
{
    ClientProfile p = pokerBaseProfile();
    p.tick = TickSettings{TickSource::RearmedTimer, rearmedId, rearmedPeriodMs};
    return p;
}

TEST(TickTimer, ARearmedTickIsSetAgainOnlyOnceTheTickHasReturned)
{
    int steps = 0;
    int32_t pendingDuringTick = 0;
    ClientProfile profile = rearmedProfile();
    plat::HWND window = 0;
    profile.steps[profile.states.login] = [&] {
        ++steps;
        pendingDuringTick = plat::timerPending(window, rearmedId);
        // A modal box inside the tick delivers the timer again: nothing runs.
        plat::sendMessage(window, plat::WM_TIMER, rearmedId, 0);
        return 1;
    };
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    window = d.mainWindow();
    EXPECT_EQ(plat::timerPending(window, rearmedId), -1) << "the driver ticks by itself";

    plat::sendMessage(window, plat::WM_TIMER, rearmedId, 0);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(pendingDuringTick, -1) << "no tick can come while one runs";
    EXPECT_EQ(plat::timerPending(window, rearmedId), int32_t(rearmedPeriodMs)) << "the next a period after this one";

    plat::killTimer(window, rearmedId);
    plat::sendMessage(window, plat::WM_TIMER, 0, 0);
    EXPECT_EQ(steps, 1) << "only the profile's timer ticks";
    EXPECT_EQ(plat::timerPending(window, rearmedId), -1);
}

TEST(TickTimer, TheDriverAdvancesTheClockByTheProfilesPeriod)
{
    ClientDriver d(rearmedProfile());
    ASSERT_EQ(d.start(), 1);
    const uint32_t before = d.clock().now();
    d.tick(3);
    EXPECT_EQ(d.clock().now() - before, 3 * rearmedPeriodMs);
}

} // namespace
} // namespace fw2d
