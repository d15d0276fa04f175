// The screen state machine on a fresh shell: switching clears hooks, sound
// slots and the main mouse's buttons; the close hook decides whether the
// window may close; the room driver's sub-states.
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw2d {
namespace {

// Its address only stands for a hook that is set, so that a cleared one can be told apart.
void someHook() {}
// The hook is a plain function without state of its own, so the count lives here and the test
// resets it before use.
int closeHookCalls = 0;
void countingCloseHook() { ++closeHookCalls; }

struct ScreenStateTest : ::testing::Test {
    ScopedShell fresh;
    // A copy of the base profile for each test: the shell holds its address, so a change made here
    // is seen by the next call and by no other test.
    ClientProfile profile = pokerBaseProfile();
    void SetUp() override { fresh->profile = &profile; }
};

TEST_F(ScreenStateTest, SwitchingClearsHooksSoundSlotsAndTheMainMouseButtons)
{
    fresh->soundEvents = std::make_unique<SoundEventTable>();
    SoundClip clip{};
    soundSlotSet(*fresh->soundEvents, 0, &clip);
    // 0 and 62 are the lowest and highest slots that soundSlotSet accepts.
    soundSlotSet(*fresh->soundEvents, 62, &clip);
    setClickHook(someHook);
    setMoveHook(someHook);
    setCloseHook(someHook);
    setMessageHook(someHook);
    MouseState& m = fresh->mainMouse;
    m.x = 40;
    m.y = 50;
    m.leftDown = m.rightDown = 1;
    m.leftEvent = MouseDown;
    m.rightEvent = MouseUp;
    m.leftDouble = MouseDoubleClick;
    fresh->subStates.channel = 1;

    EXPECT_EQ(switchScreen(4), 0);

    EXPECT_EQ(fresh->screenState, 4u);
    for (const auto& slot : fresh->soundEvents->slots)
        EXPECT_EQ(slot.load(), nullptr);
    EXPECT_EQ(fresh->hooks.clickHook, nullptr);
    EXPECT_EQ(fresh->hooks.moveHook, nullptr);
    EXPECT_EQ(fresh->hooks.closeHook, nullptr);
    EXPECT_EQ(fresh->hooks.messageHook, nullptr);
    EXPECT_EQ(m.leftDown + m.rightDown + m.leftEvent + m.rightEvent + m.leftDouble, 0);
    EXPECT_EQ(m.x, 40);  // the position stays
    EXPECT_EQ(fresh->subStates.channel, 1u);  // sub-states are the caller's
}

TEST_F(ScreenStateTest, LeavingToQuitUsesTheClientsQuitNumber)
{
    screenLeaveToQuit();
    EXPECT_EQ(fresh->screenState, 6u);
    profile.states.quit = 5;  // the Go-Stop numbering
    screenLeaveToQuit();
    EXPECT_EQ(fresh->screenState, 5u);
}

TEST_F(ScreenStateTest, TheCloseHookKeepsTheWindowUntilTheCloseState)
{
    closeHookCalls = 0;
    EXPECT_EQ(callCloseHook(), 1);  // no hook
    setCloseHook(countingCloseHook);
    fresh->screenState = 4;
    // State 4 is not the close state, so the hook runs and the window has to stay.
    EXPECT_EQ(callCloseHook(), 0);
    EXPECT_EQ(closeHookCalls, 1);
    fresh->screenState = 7;
    EXPECT_EQ(callCloseHook(), 1);
    // In state 7 the answer is 1 without another call of the hook, hence still one call.
    EXPECT_EQ(closeHookCalls, 1);
}

TEST_F(ScreenStateTest, QuitWithoutAConnectionGoesStraightToClose)
{
    fresh->screenState = 6;
    // The fresh shell has no connection, so one step is enough to go from 6 to 7.
    quitSequence();
    EXPECT_EQ(fresh->screenState, 7u);
    EXPECT_EQ(fresh->quitStep, uint32_t(QuitSend));
}

struct RoomCase {
    const char* name;
    uint32_t subState;
    int buildResult;     // what build returns
    bool buildAdvances;  // build moves the sub-state to 3
    int frameResult;
    int expected;
    const char* calls;
};

class RoomDriverTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomDriverTest, RunsTheRoomsFunctionsBySubState)
{
    const RoomCase& c = GetParam();
    ScopedShell fresh;
    // Each callback adds its letter, so the string shows both which of them ran and in what order.
    std::string calls;
    fresh->subStates.room = c.subState;
    RoomDriver room{
        [&] {
            calls += "b";
            // Moving to 3 inside build is what lets the frame run in the same step; without it a
            // build that returns 1 ends the step.
            if (c.buildAdvances)
                shell().subStates.room = 3;
            return c.buildResult;
        },
        [&] {
            calls += "f";
            return c.frameResult;
        },
        [&] {
            calls += "q";
            return 1;
        },
    };
    EXPECT_EQ(roomScreenStep(room), c.expected);
    EXPECT_EQ(calls, c.calls);
}

// When build or frame fails, quit is called but the failing result is handed back: a build giving
// 2 yields "bq" and 2, although quit returns 1. For sub-state 2 neither build nor frame runs, and
// the expected value is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, RoomDriverTest,
    ::testing::Values(RoomCase{"BuildThenFirstFrameInOneTick", 0, 1, true, 1, 1, "bf"},
                      RoomCase{"FailedBuildQuits", 0, 0, false, 1, 0, "bq"},
                      RoomCase{"BuildOtherThanOneQuits", 0, 2, false, 1, 2, "bq"},
                      RoomCase{"BuildThatStaysIsTriedNextTick", 0, 1, false, 1, 1, "b"},
                      RoomCase{"FrameRuns", 3, 1, false, 1, 1, "f"},
                      RoomCase{"FrameZeroQuits", 3, 1, false, 0, 0, "fq"},
                      RoomCase{"UnknownSubStateQuits", 2, 1, false, 1, 1, "q"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShellRecord, AScopedShellIsFreshAndPutsTheEarlierOneBack)
{
    ShellState& before = shell();
    before.screenState = 5;
    {
        ScopedShell fresh;
        EXPECT_NE(&shell(), &before);
        EXPECT_EQ(shell().screenState, 0u);
        EXPECT_EQ(shell().tickEnabled, 0);  // no tick before appInit
        EXPECT_EQ(shell().resources.popup.currentKey, popupNoPage);
    }
    EXPECT_EQ(&shell(), &before);
    // Clears the 5 set above, which would otherwise stay in the outer record for later tests.
    shellReset();
    EXPECT_EQ(shell().screenState, 0u);
}

} // namespace
} // namespace fw2d
