#include "platform/window/messages.h"

#include "platform/window/window.h"

#include <gtest/gtest.h>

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
