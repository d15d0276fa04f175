// The shell's tick, hooks, closing and quitting with a whole client against
// the fake game server: a close hook keeps the window, the quit step sends
// MsgDisconnect a tick before the window closes (only when connected), a
// modal box inside a step runs no nested tick, and a second client is refused.
#include "framework2d/net/client_socket.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fw2d {
namespace {

int closeHookCalls = 0;
void countingCloseHook() { ++closeHookCalls; }

int clickHookCalls = 0;
uint32_t keySeenByHook = 0;
int leftEventSeenByHook = 0;
void countingClickHook()
{
    ++clickHookCalls;
    keySeenByHook = mainMouse().key;
    leftEventSeenByHook = mainMouse().leftEvent;
}

// A login step that only connects to the launch line's server.
int connectingLoginStep()
{
    ScreenSubStates& sub = screenSubStates();
    if (sub.login == 0) {
        NetSession& net = netSession();
        if (!netCreateSocket(net.socket))
            return 0;
        netSetServer(net.socket, launchArguments().host, launchArguments().port);
        if (!netResolveServer(net.socket) || !netConnect(net.socket, shell().mainWindow, WM_SOCKET_NOTIFY))
            return 0;
        sub.login = 2;
    }
    return 1;
}

TEST(ShellFlow, ClosingWithACloseHookCallsItAndKeepsTheWindow)
{
    closeHookCalls = 0;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [] {
        setCloseHook(countingCloseHook);
        return 1;
    };
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    d.tick();
    plat::showWindow(d.mainWindow(), plat::SW_MINIMIZE);
    d.closeWindow();
    EXPECT_EQ(closeHookCalls, 1);
    EXPECT_TRUE(d.windowAlive());
    EXPECT_FALSE(plat::isIconic(d.mainWindow()));  // restored by the close request
    d.tick();
    EXPECT_EQ(d.screenState(), 1u);
}

TEST(ShellFlow, ClosingWithoutACloseHookEndsTheClient)
{
    ClientDriver d(pokerBaseProfile());
    ASSERT_EQ(d.start(), 1);
    d.tick();
    d.closeWindow();
    EXPECT_FALSE(d.windowAlive());
    d.tick();  // no tick runs on what was shut down
    EXPECT_EQ(d.screenState(), 1u);
}

TEST(ShellFlow, QuitSendsDisconnectOneTickBeforeTheWindowCloses)
{
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = connectingLoginStep;
    ClientDriver d(profile);
    d.server().setScript({peer::expectMessage(MsgDisconnect, 5000)});
    ASSERT_EQ(d.start(), 1);
    ASSERT_TRUE(d.tickUntil([] { return netSession().socket.connected == 1; }));

    screenLeaveToQuit();
    d.tick();
    EXPECT_EQ(d.screenState(), 7u);
    EXPECT_TRUE(d.windowAlive());
    EXPECT_EQ(shell().quitStep, uint32_t(QuitWait));
    ASSERT_TRUE(d.server().waitScriptDone(5000));
    EXPECT_EQ(d.server().failure(), "");
    EXPECT_FALSE(d.server().clientClosed());

    d.tick();
    EXPECT_FALSE(d.windowAlive());
}

TEST(ShellFlow, QuitWithoutAConnectionClosesOnTheNextTickAndSendsNothing)
{
    ClientDriver d(pokerBaseProfile());
    ASSERT_EQ(d.start(), 1);
    d.tick();
    screenLeaveToQuit();
    EXPECT_EQ(d.screenState(), 6u);
    d.tick();
    EXPECT_EQ(d.screenState(), 7u);
    EXPECT_EQ(shell().quitStep, uint32_t(QuitSend));
    EXPECT_TRUE(d.windowAlive());
    d.tick();
    EXPECT_FALSE(d.windowAlive());
    EXPECT_TRUE(d.server().received().empty());
}

TEST(ShellFlow, AModalBoxInsideAStepRunsNoNestedTicks)
{
    int steps = 0;
    int nestedTimers = 0;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [&] {
        if (++steps == 2)
            plat::messageBox(0, "held open", "box", plat::MB_OK);
        return 1;
    };
    DriverOptions options;
    // While the box is open its loop keeps delivering the tick timer.
    options.onBox = [&](const plat::MessageBoxRequest&) {
        for (int i = 0; i < 5; ++i) {
            plat::postMessage(shell().mainWindow, plat::WM_TIMER, tickTimerId, 0);
            plat::processPendingMessages();
            ++nestedTimers;
        }
    };
    ClientDriver d(profile, options);
    ASSERT_EQ(d.start(), 1);
    d.tick(2);
    EXPECT_EQ(nestedTimers, 5);
    EXPECT_EQ(steps, 2);
    d.tick();  // ticks resume once the box is closed
    EXPECT_EQ(steps, 3);
}

TEST(ShellFlow, KeysAndClicksReachTheClickHookOnceAndAreThenSpent)
{
    clickHookCalls = 0;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [] {
        setClickHook(countingClickHook);
        return 1;
    };
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    d.tick();
    d.keyDown(plat::VK_RETURN);
    EXPECT_EQ(clickHookCalls, 1);
    EXPECT_EQ(keySeenByHook, uint32_t(plat::VK_RETURN));
    EXPECT_EQ(mainMouse().key, 0u);
    d.click(100, 120);
    EXPECT_EQ(clickHookCalls, 3);  // down and up
    EXPECT_EQ(leftEventSeenByHook, MouseUp);
    EXPECT_EQ(mainMouse().leftEvent, MouseNoEvent);

    switchScreen(4);
    d.keyDown(plat::VK_RETURN);
    EXPECT_EQ(clickHookCalls, 3);
    EXPECT_EQ(mainMouse().key, uint32_t(plat::VK_RETURN));  // no hook: nothing consumed it
}

TEST(ShellFlow, ASecondClientIsRefusedWithTheWarningBox)
{
    ClientDriver first(pokerBaseProfile());
    ASSERT_EQ(first.start(), 1);
    {
        ScopedShell second;
        ClientProfile profile = pokerBaseProfile();
        profile.titleUtf8 = "Velkor고스톱";
        std::string program = "gostop", line = "127.0.0.1,1,id,pw";
        char* argv[] = {program.data(), line.data(), nullptr};
        EXPECT_EQ(clientStart(2, argv, profile), 0);
        ASSERT_EQ(first.boxes().size(), 1u);
        EXPECT_EQ(first.boxes()[0].caption, plat::cp949("경고"));
        EXPECT_EQ(first.boxes()[0].text, plat::cp949("Velkor 게임이 이미 실행 중입니다"));
        EXPECT_EQ(second->mainWindow, 0u);
        EXPECT_EQ(line, std::string(line.size(), '\0'));  // the arguments were wiped all the same
    }
    EXPECT_TRUE(first.windowAlive());
}

} // namespace
} // namespace fw2d
