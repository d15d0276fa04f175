/*
 * Gives each test a fresh visible window and collects what its procedure receives. A test acts on
 * hwnd, then picks the messages it cares about from seen with only(). A derived fixture that
 * overrides SetUp or TearDown has to call these.
 */
#pragma once
// A window whose procedure records every message, for the window layer's tests.
#include "platform/window/hand_motion.h"
#include "platform/window/input_state.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace plat::testing {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM w;
    LPARAM l;
};

struct WindowFixture : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(applicationInit()); }

    std::vector<Seen> seen;
    // Lets a test answer a message itself; returns true when it did.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> answer;
    HWND hwnd = 0;

    WndProc recorder()
    {
        return [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Recorded before answer is asked, so messages a test answers itself are seen too.
            seen.push_back({h, m, w, l});
            LRESULT r = 0;
            if (answer && answer(h, m, w, l, r))
                return r;
            return 0;
        };
    }

    void SetUp() override
    {
        inputState() = {};
        handMotion() = {};
        WindowSpec spec;
        spec.className = "TestWindow";
        spec.title = "test";
        spec.proc = recorder();
        spec.clientWidth = 200;
        spec.clientHeight = 120;
        hwnd = createWindow(spec);
        ASSERT_NE(hwnd, 0u);
        showWindow(hwnd, SW_SHOW);
        // Drops the messages of creating and showing, so tests count from their own first action.
        seen.clear();
    }

    void TearDown() override
    {
        // Cleared before destroying, since it may refer to locals of the finished test.
        answer = nullptr;
        if (isWindow(hwnd))
            destroyWindow(hwnd);
        processPendingMessages();
    }

    std::vector<Seen> only(std::initializer_list<UINT> kinds) const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            for (UINT k : kinds)
                if (s.msg == k)
                    out.push_back(s);
        return out;
    }
};

} // namespace plat::testing
