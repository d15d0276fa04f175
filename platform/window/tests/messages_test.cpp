#include "platform/window/messages.h"

#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>

#include <chrono>
#include <thread>
#include <vector>

namespace plat {
namespace {

struct SeenMessage {
    UINT msg;
    WPARAM w;
    LPARAM l;
};

struct MessagesFixture : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(applicationInit()); }
    std::vector<SeenMessage> seen;
    HWND hwnd = registerWindowProc([this](HWND, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        seen.push_back({m, w, l});
        return static_cast<LRESULT>(m) + 1;
    });
    void TearDown() override { unregisterWindowProc(hwnd); }
};

TEST_F(MessagesFixture, SendCallsAtOncePostWaitsForTheLoopInOrder)
{
    EXPECT_EQ(sendMessage(hwnd, WM_USER + 5, 1, 2), WM_USER + 6);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(postMessage(hwnd, WM_USER + 1, 10, makeLParam(3, 4)));
    EXPECT_TRUE(postMessage(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(seen.size(), 1u);
    processPendingMessages();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].msg, WM_USER + 1u);
    EXPECT_EQ(loWord(seen[1].l), 3);
    EXPECT_EQ(hiWord(seen[1].l), 4);
    EXPECT_EQ(seen[2].msg, unsigned(WM_CLOSE));
}

TEST_F(MessagesFixture, PostsFromAnotherThreadArriveOnTheLoop)
{
    std::thread t([h = hwnd] { postMessage(h, WM_USER + 2, 7, 0); });
    t.join();
    processPendingMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].w, 7u);
}

TEST_F(MessagesFixture, ASingleShotTimerFiresOnceUntilItIsSetAgain)
{
    ASSERT_TRUE(setTimer(hwnd, 1, 0, TimerKind::SingleShot));
    EXPECT_EQ(timerPending(hwnd, 1), 0);
    for (int i = 0; i < 5; ++i)
        processPendingMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, unsigned(WM_TIMER));
    EXPECT_EQ(seen[0].w, 1u);
    EXPECT_EQ(timerPending(hwnd, 1), -1);
    ASSERT_TRUE(setTimer(hwnd, 1, 62, TimerKind::SingleShot));
    EXPECT_EQ(timerPending(hwnd, 1), 62);
    EXPECT_TRUE(killTimer(hwnd, 1));
    EXPECT_EQ(timerPending(hwnd, 1), -1);
    EXPECT_EQ(timerPending(hwnd, 7), -1);
}

// A tick that a timer had already sent off when it was killed (or set
// anew) is not delivered: the programs kill a clock and rely on it staying
// quiet. The tick is caught on its way by running the loop one round at a
// time until the timer has fired; a round that delivered it too is tried
// again.
TEST_F(MessagesFixture, AKilledOrResetTimersQueuedTickIsNotDelivered)
{
    enum class Then { Kill, SetAgain };
    for (Then then : {Then::Kill, Then::SetAgain}) {
        SCOPED_TRACE(then == Then::Kill ? "killed" : "set again");
        bool caught = false;
        for (int attempt = 0; attempt < 200 && !caught; ++attempt) {
            seen.clear();
            ASSERT_TRUE(setTimer(hwnd, 4, 0, TimerKind::SingleShot));
            while (timerPending(hwnd, 4) != -1)
                QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            if (!seen.empty())
                continue;  // fired and delivered in one round
            caught = true;
            if (then == Then::Kill)
                ASSERT_TRUE(killTimer(hwnd, 4));
            else
                ASSERT_TRUE(setTimer(hwnd, 4, 60000, TimerKind::SingleShot));
            for (int i = 0; i < 5; ++i)
                processPendingMessages();
            EXPECT_TRUE(seen.empty()) << "the tick sent off before came through";
            killTimer(hwnd, 4);
        }
        EXPECT_TRUE(caught) << "no round left the tick on its way";
    }
}

// Programs count whole seconds by their timers: a tick that came early
// would lose a second. The firings are timed on the real clock; only a lower
// bound is checked, which no slow machine can break.
TEST_F(MessagesFixture, TimersNeverFireBeforeTheirPeriod)
{
    using Steady = std::chrono::steady_clock;
    const struct {
        uint32_t periodMs;
        TimerKind kind;
        int firings;
    } cases[] = {{23, TimerKind::Repeating, 12}, {41, TimerKind::Repeating, 6}, {57, TimerKind::SingleShot, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periodMs);
        std::vector<Steady::time_point> fired;
        const HWND timed = registerWindowProc([&fired](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
            if (m == WM_TIMER)
                fired.push_back(Steady::now());
            return 0;
        });
        const Steady::time_point set = Steady::now();
        ASSERT_TRUE(setTimer(timed, 3, c.periodMs, c.kind));
        const Steady::time_point until = set + std::chrono::seconds(10);
        while (static_cast<int>(fired.size()) < c.firings && Steady::now() < until) {
            processPendingMessages();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        killTimer(timed, 3);
        unregisterWindowProc(timed);
        ASSERT_EQ(static_cast<int>(fired.size()), c.firings);
        // Each firing comes a period or more after the one before, so the
        // k-th no sooner than k periods after the set (however late each
        // message was delivered).
        for (size_t k = 0; k < fired.size(); ++k)
            EXPECT_GE(fired[k] - set, std::chrono::milliseconds(c.periodMs * (k + 1))) << "firing " << k + 1;
    }
}

TEST(TimerWait, WhatIsLeftOfAPeriodIsRoundedUpToWholeMilliseconds)
{
    using std::chrono::nanoseconds;
    const struct {
        int64_t leftNs;
        uint32_t ms;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {999999, 1}, {1000000, 1}, {1000001, 2}, {49500000, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(msUntilDue(nanoseconds(c.leftNs)), c.ms) << c.leftNs;
}

TEST_F(MessagesFixture, UnknownOrRemovedWindowsTakeNothing)
{
    EXPECT_FALSE(postMessage(0, WM_CLOSE, 0, 0));
    EXPECT_TRUE(postMessage(hwnd, WM_USER, 0, 0));
    unregisterWindowProc(hwnd);
    EXPECT_FALSE(isWindow(hwnd));
    processPendingMessages();  // the queued message is dropped
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(sendMessage(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(MessagesFixture, PackedCoordinatesKeepTheirSign)
{
    LPARAM l = makeLParam(-5, 600);
    EXPECT_EQ(xFromLParam(l), -5);
    EXPECT_EQ(yFromLParam(l), 600);
}

} // namespace
} // namespace plat
