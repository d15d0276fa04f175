// Window timers on the layer's clock: due after their period, once when
// behind, earliest first, across the clock's wrap.
#include "platform/time/timer_schedule.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using Ids = std::vector<uintptr_t>;

TEST(TimerSchedule, ATimerIsDueEachPeriodAndOnceWhenBehind)
{
    TimerSchedule s;
    s.set(10054, 300, 1000);
    EXPECT_EQ(s.takeDue(1299), Ids{});
    EXPECT_EQ(s.takeDue(1300), Ids{10054});
    EXPECT_EQ(s.takeDue(1300), Ids{});
    EXPECT_EQ(s.takeDue(2600), Ids{10054}) << "four periods behind: once";
    EXPECT_EQ(s.takeDue(2899), Ids{});
    EXPECT_TRUE(s.kill(10054));
    EXPECT_FALSE(s.isSet(10054));
    EXPECT_EQ(s.takeDue(99999), Ids{});
    EXPECT_FALSE(s.kill(10054));
}

TEST(TimerSchedule, DueTimersComeEarliestFirstAndARestartCountsFromNow)
{
    TimerSchedule s;
    s.set(1, 5000, 0);
    s.set(2, 300, 0);
    s.set(3, 5000, 100);
    EXPECT_EQ(s.takeDue(6000), (Ids{2, 1, 3}));
    s.kill(2);
    s.set(1, 5000, 7000);  // restarted
    EXPECT_EQ(s.takeDue(11000), (Ids{3}));
    EXPECT_EQ(s.takeDue(12000), (Ids{1}));
}

// A tick taken and not yet delivered belongs to the setting it was taken
// under; a kill or a new set leaves it no setting to match.
TEST(TimerSchedule, ATickTakenBeforeAKillOrANewSetMatchesNoSetting)
{
    TimerSchedule s;
    EXPECT_EQ(s.settingOf(7), 0u);
    s.set(7, 100, 0);
    s.set(8, 100, 0);
    ASSERT_EQ(s.takeDue(100), (Ids{7, 8}));
    const uint32_t tick7 = s.settingOf(7), tick8 = s.settingOf(8);
    EXPECT_NE(tick7, 0u);
    EXPECT_NE(tick7, tick8);
    s.kill(7);
    s.set(8, 100, 150);
    EXPECT_NE(s.settingOf(7), tick7) << "killed";
    EXPECT_NE(s.settingOf(8), tick8) << "set anew";
    s.set(7, 100, 160);
    EXPECT_NE(s.settingOf(7), tick7) << "killed and set again";
    const uint32_t standing = s.settingOf(7);
    ASSERT_EQ(s.takeDue(300), (Ids{8, 7}));
    EXPECT_EQ(s.settingOf(7), standing) << "firing keeps the setting";
}

TEST(TimerSchedule, TheClocksWrapIsHarmless)
{
    TimerSchedule s;
    s.set(7, 5000, 0xFFFFF000u);
    EXPECT_EQ(s.takeDue(0x00000000u), Ids{});
    EXPECT_EQ(s.takeDue(0x00000388u), Ids{7});
}

} // namespace
} // namespace plat
