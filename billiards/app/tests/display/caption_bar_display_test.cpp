// The caption bar painted along the top of the picture (22 pixels high),
// used with the mouse at the display, judged by the window manager's view of
// the window. The client starts full screen; restore leaves full screen for
// an 800 x 600 window in the middle of the screen, which the bar drags;
// maximise goes back to full screen; minimise iconifies the window, which
// the manager brings back (as a task bar does) to full screen; close asks
// "게임을 종료 하시겠습니까?" on the picture and "예" ends the client. The help
// button opens the help window at (240, 90) of the picture; the manager's
// own full screen centres the picture as the bar's button does, and the
// bar's button then restores.
#include "billiards/app/tests/display/display_road.h"

#include <algorithm>

namespace billiards::display {
namespace {

// "예" of the exit question.
constexpr int kYesX = 341, kYesY = 266;

class CaptionBar : public TovacueAtDisplay {
protected:
    bool fullScreen() { return x.netWmState(window).count("_NET_WM_STATE_FULLSCREEN") != 0; }
    std::string stateText()
    {
        const ScreenRect r = x.placeOf(window);
        std::string text = "window at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " +
                           std::to_string(r.width) + "x" + std::to_string(r.height) +
                           (x.viewable(window) ? ", viewable" : ", not viewable") +
                           ", WM_STATE " + std::to_string(x.wmState(window)) + ", _NET_WM_STATE:";
        for (const std::string& s : x.netWmState(window))
            text += " " + s;
        return text;
    }
    ScreenPixels pictureArea(int px, int py, int w, int h)
    {
        const ScreenPoint p = screenPoint(px, py);
        return x.grab({p.x, p.y, w, h});
    }
    // Where the help window (310 x 490) is on the screen; empty when it is not shown.
    ScreenRect helpWindow()
    {
        for (const unsigned long w : x.stacking()) {
            const ScreenRect r = x.placeOf(w);
            if (w != window && x.viewable(w) && r.width == 310 && r.height == 490)
                return r;
        }
        return {};
    }
    bool helpAtItsPlace()
    {
        const ScreenPoint at = screenPoint(240, 90);
        return helpWindow() == ScreenRect{at.x, at.y, 310, 490};
    }
    std::string helpText()
    {
        const ScreenRect r = helpWindow();
        const ScreenPoint at = screenPoint(240, 90);
        return "the help window at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + ", not at (" + std::to_string(at.x) +
               ", " + std::to_string(at.y) + ")";
    }
    // The screen's top-left corner shows nothing of the picture.
    bool cornerBare()
    {
        const ScreenPixels corner = x.grab({0, 0, 100, 80});
        return !corner.rgb.empty() && std::all_of(corner.rgb.begin(), corner.rgb.end(), [](uint32_t c) { return c == 0; });
    }
};

TEST_F(CaptionBar, MinimiseRestoreMaximiseDragAndCloseAsTheWindowManagerSeesThem)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    const ScreenRect screen = x.screen();
    EXPECT_TRUE(fullScreen()) << "the start-up ends full screen; " << stateText();
    EXPECT_EQ(x.placeOf(window), screen) << stateText();
    dismissNotice();
    screenshot("caption-full-screen");

    // The help button opens the help window at its place of the picture;
    // it keeps that place while the window is restored and dragged.
    clickAt(kHelpX, kBarY);
    EXPECT_TRUE(waitUntil([&] { return helpAtItsPlace(); }, 3000)) << helpText();
    screenshot("caption-help-window");

    // Restore: an 800 x 600 window in the middle of the screen.
    clickAt(kMaximiseX, kBarY);
    const ScreenRect middle{(screen.width - 800) / 2, (screen.height - 600) / 2, 800, 600};
    EXPECT_TRUE(waitUntil([&] { return !fullScreen() && x.placeOf(window) == middle; }, 3000))
        << "restore: " << stateText();
    screenshot("caption-window");

    // Dragged by the bar, the window follows the hand.
    const ScreenRect before = x.placeOf(window);
    moveTo(300, kBarY);
    xdo({"mousedown", "1"});
    pump(80);
    for (int k = 0; k < 4; ++k) {
        xdo({"mousemove_relative", "--", "10", "8"});
        pump(80);
    }
    xdo({"mouseup", "1"});
    const ScreenRect dragged{before.x + 40, before.y + 32, 800, 600};
    EXPECT_TRUE(waitUntil([&] { return x.placeOf(window) == dragged; }, 2000))
        << "dragged by (40, 32) from (" << before.x << ", " << before.y << "): " << stateText();
    EXPECT_TRUE(waitUntil([&] { return helpAtItsPlace(); }, 3000)) << "after the drag: " << helpText();
    clickAt(kHelpX, kBarY);
    EXPECT_TRUE(waitUntil([&] { return helpWindow().width == 0; }, 3000)) << "the help window stays";

    // The window manager's own full screen: the picture in the middle of a
    // bare screen, as the bar's button leaves it; the bar's button then
    // restores the window where it stood.
    const ScreenPixels title = pictureArea(40, 0, 280, 22);
    x.askManagerForFullScreen(window, true);
    EXPECT_TRUE(waitUntil([&] { return fullScreen() && x.placeOf(window) == screen; }, 5000))
        << "the manager's full screen: " << stateText();
    EXPECT_TRUE(waitUntil([&] { return cornerBare() && pictureArea(40, 0, 280, 22).rgb == title.rgb; }, 5000))
        << "the picture is not in the middle of the screen";
    screenshot("caption-manager-full-screen");
    clickAt(kMaximiseX, kBarY);
    EXPECT_TRUE(waitUntil([&] { return !fullScreen() && x.placeOf(window) == dragged; }, 5000))
        << "the bar's button after the manager's full screen: " << stateText();

    // Maximise: full screen again.
    clickAt(kMaximiseX, kBarY);
    EXPECT_TRUE(waitUntil([&] { return fullScreen() && x.placeOf(window) == screen; }, 3000))
        << "maximise: " << stateText();

    // Minimise: the window leaves the screen, iconic.
    clickAt(kMinimiseX, kBarY);
    EXPECT_TRUE(waitUntil([&] { return !x.viewable(window) && x.wmState(window) == 3; }, 3000))
        << "minimise: " << stateText();
    EXPECT_TRUE(x.netWmState(window).count("_NET_WM_STATE_HIDDEN")) << stateText();

    // Brought back by the window manager, as a task bar does: full screen.
    xdo({"windowactivate", std::to_string(window)});
    EXPECT_TRUE(waitUntil([&] { return x.viewable(window) && fullScreen() && x.placeOf(window) == screen; }, 3000))
        << "back from the icon: " << stateText();
    pump(500);
    screenshot("caption-back-from-the-icon");

    // Close: the exit question appears on the picture; "예" ends the client.
    const ScreenPixels quiet = pictureArea(270, 190, 265, 117);
    clickAt(kCloseX, kBarY);
    pump(300);
    const ScreenPixels asked = pictureArea(270, 190, 265, 117);
    screenshot("caption-exit-question");
    EXPECT_GT(changedPixels(quiet, asked), 2000) << "no exit question on the picture";
    clickAt(kYesX, kYesY);
    EXPECT_TRUE(waitUntil([&] { return sent(CM_QUIT); }, 3000))
        << "no CM_QUIT; sent: " << ::testing::PrintToString(codesSent());
    ASSERT_TRUE(gameEnded(3000)) << "the client did not end after the server's answer";
    EXPECT_EQ(launcher->exitCode(), 1u);
    EXPECT_EQ(launcher->pipeClosedHeard(), 1);
}

} // namespace
} // namespace billiards::display
