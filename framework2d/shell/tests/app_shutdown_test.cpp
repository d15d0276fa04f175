// Shutting the client down frees the screens' records with the pools; the
// main window's last messages, which arrive after that, must find no screen
// hook left to run on them.
#include "framework2d/shell/app.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"

#include <gtest/gtest.h>

namespace fw2d {
namespace {

int hookCalls = 0;
void countingHook() { ++hookCalls; }

TEST(AppShutdown, LeavesNoScreenHookForTheWindowsLastMessages)
{
    ScopedShell fresh;
    ClientProfile profile = pokerBaseProfile();
    fresh->profile = &profile;
    setClickHook(countingHook);
    setMoveHook(countingHook);
    setCloseHook(countingHook);
    setMessageHook(countingHook);
    hookCalls = 0;

    EXPECT_EQ(appShutdown(), 1);

    callMessageHook();
    callClickHook();
    callMoveHook();
    EXPECT_EQ(callCloseHook(), 1);  // nothing left to refuse the close
    EXPECT_EQ(hookCalls, 0);
}

} // namespace
} // namespace fw2d
