// Showing one rectangle of the back buffer: what reaches the window is that
// rectangle, edges included, at its own place, and nothing else.
#include "framework2d/gfx/display.h"
#include "framework2d/shell/present_frame.h"
#include "platform/window/present.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw2d {
namespace {

// The sides differ, so a mix-up of width and height would put pixels in the wrong place.
constexpr int32_t W = 40;
constexpr int32_t H = 30;

struct PresentRectTest : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(plat::applicationInit()); }

    ScopedDisplay scoped;
    plat::HWND hwnd = 0;

    void SetUp() override
    {
        plat::WindowSpec spec;
        spec.className = "PresentRectTest";
        spec.proc = [](plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) -> plat::LRESULT { return 0; };
        spec.clientWidth = W;
        spec.clientHeight = H;
        hwnd = plat::createWindow(spec);
        ASSERT_NE(hwnd, 0u);
    }
    void TearDown() override
    {
        plat::destroyWindow(hwnd);
        plat::processPendingMessages();
    }

    // The back buffer numbered 1, 2, ... and the window blank.
    void prepare(int32_t mode)
    {
        ASSERT_EQ(displayInit(hwnd, W, H, mode), 1);
        // The numbers run from 1 to 1200: each fits in 16 bits, belongs to one pixel only and
        // differs from the blank 0, so a pixel taken from the wrong place shows.
        for (int i = 0; i < W * H; ++i)
            display().back.pixels[i] = static_cast<uint16_t>(1 + i);
        const std::vector<uint16_t> blank(W * H, 0);
        // Blanked through the platform call rather than presentRect; this also wipes what the case
        // before left in the window.
        ASSERT_TRUE(plat::presentSurface(hwnd, blank.data(), W, H, W));
    }
};

TEST_F(PresentRectTest, ShowsTheRectangleEdgesIncludedAndNothingElse)
{
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        int32_t fromX, fromY, toX, toY;  // what reaches the window, inclusive; toX < fromX: nothing
    };
    // In the cut case columns -3 and 45 become 0 and 39, and row 40 becomes 29.
    const Case cases[] = {
        {"a board area", 5, 4, 20, 12, 5, 4, 20, 12},
        {"one pixel", 7, 9, 7, 9, 7, 9, 7, 9},
        {"the whole buffer", 0, 0, W - 1, H - 1, 0, 0, W - 1, H - 1},
        {"cut at the buffer's edges", -3, 25, 45, 40, 0, 25, W - 1, H - 1},
        {"right before left", 9, 9, 8, 12, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        prepare(displayModeWindow);
        presentRect(c.left, c.top, c.right, c.bottom);
        const std::vector<uint16_t> shown = plat::windowPixels(hwnd);
        ASSERT_EQ(shown.size(), std::size_t(W * H));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // With toX and toY at -1 no pixel satisfies this, so the reversed rectangle
                // expects a blank window throughout.
                const bool in = x >= c.fromX && x <= c.toX && y >= c.fromY && y <= c.toY;
                // At column 5, row 4 the expected value is 1 + 4 * 40 + 5 = 166.
                ASSERT_EQ(shown[y * W + x], in ? uint16_t(1 + y * W + x) : 0) << c.what << " at " << x << "," << y;
            }
    }
}

// The full rectangle that fills the window in window mode must leave the blank untouched here,
// though displayInit accepts mode 0 too.
TEST_F(PresentRectTest, OtherDisplayModesShowNothing)
{
    prepare(0);
    presentRect(0, 0, W - 1, H - 1);
    EXPECT_EQ(plat::windowPixels(hwnd), std::vector<uint16_t>(W * H, 0));
}

} // namespace
} // namespace fw2d
