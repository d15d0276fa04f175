// The mouse capture, modal runs and 32-bit pictures shown in a window.
#include "platform/window/dialog_window.h"
#include "platform/window/present.h"
#include "platform/window/qt_window.h"
#include "platform/window/tests/window_fixture.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace plat::testing {
namespace {

TEST_F(WindowFixture, OneWindowHoldsTheCapture)
{
    EXPECT_EQ(getCapture(), 0u);
    EXPECT_EQ(setCapture(hwnd), 0u);
    EXPECT_EQ(getCapture(), hwnd);
    EXPECT_TRUE(releaseCapture());
    EXPECT_EQ(getCapture(), 0u);
    // Taken again and not released, so that the window still holds the capture when it is
    // destroyed.
    setCapture(hwnd);
    destroyWindow(hwnd);
    EXPECT_EQ(getCapture(), 0u) << "a window that goes holds nothing";
}

TEST_F(WindowFixture, AModalRunEndsWithItsResultWhileOtherMessagesFlow)
{
    int timers = 0;
    answer = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
        // The count goes up only for timer 5, as && stops at the first false test: the first tick
        // makes it 1 and the run goes on, the second makes it 2 and ends it.
        if (m == WM_TIMER && w == 5 && ++timers == 2) {
            killTimer(h, 5);
            endModalLoop(h, 42);
        }
        return false;
    };
    setTimer(hwnd, 5, 1);
    EXPECT_EQ(runModalLoop(hwnd), 42);
    EXPECT_EQ(timers, 2);
    EXPECT_FALSE(endModalLoop(hwnd, 1)) << "no run is going";
}

TEST_F(WindowFixture, AModalRunWhoseWindowGoesEndsWithMinusOne)
{
    answer = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER + 7)
            destroyWindow(h);
        return false;
    };
    // Posted, not sent: the message waits in the queue until the modal run takes it, so the window
    // goes during the run. Nothing calls endModalLoop here, so the result comes from the window's
    // end.
    postMessage(hwnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(runModalLoop(hwnd), -1);
}

TEST_F(WindowFixture, APictureShowsInFullColour)
{
    Picture picture;
    ASSERT_TRUE(picture.create(200, 120));
    fillPicture(picture.view(), 0, 0, 200, 120, pictureRgb(255, 0, 0));
    // Painted after the red, which would otherwise cover it. Cut to 5 bits, 1, 2 and 3 would all
    // become 0 and the pixel black, so this colour shows up the loss.
    fillPicture(picture.view(), 10, 10, 1, 1, pictureRgb(1, 2, 3));
    ASSERT_TRUE(presentPicture(hwnd, picture.view()));
    const QImage shown = widgetOf(hwnd)->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(10, 10)), QColor(1, 2, 3)) << "not cut to 5 bits a colour";
    std::vector<uint16_t> pixels = windowPixels(hwnd);
    ASSERT_EQ(pixels.size(), 200u * 120u);
    EXPECT_EQ(pixels[0], 0x7C00);
}

TEST_F(WindowFixture, APictureSmallerThanTheWindowKeepsTheRestWidenedToFullColour)
{
    // Bits 15 set too: the spare bit is no colour.
    const uint16_t fives[] = {0x7C1F, 0x2108, 0x83E0, 0x0000};
    std::vector<uint16_t> surface(200u * 120u);
    // Four upright bands, each 50 pixels wide: magenta from x 0, grey from 50, green from 100 and
    // black from 150.
    for (std::size_t i = 0; i < surface.size(); ++i)
        surface[i] = fives[(i % 200) / 50];
    // The surface goes first, as the 20 x 10 picture then covers just its top left corner.
    ASSERT_TRUE(presentSurface(hwnd, surface.data(), 200, 120, 200));
    Picture picture;
    ASSERT_TRUE(picture.create(20, 10));
    fillPicture(picture.view(), 0, 0, 20, 10, pictureRgb(1, 2, 3));
    ASSERT_TRUE(presentPicture(hwnd, picture.view()));
    const QImage shown = widgetOf(hwnd)->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(1, 2, 3));
    struct Case {
        int x, y;
        QColor colour;
    };
    // Widening repeats the top bits of a 5-bit value below it: 31 becomes 255, and the 8 in 0x2108
    // becomes 64 + 2 = 66. The point (5, 15) lies just below the picture, which is 10 high.
    for (const Case& c : {Case{30, 50, QColor(255, 0, 255)}, Case{5, 15, QColor(255, 0, 255)},
                          Case{60, 5, QColor(66, 66, 66)}, Case{120, 100, QColor(0, 255, 0)},
                          Case{199, 119, QColor(0, 0, 0)}})
        EXPECT_EQ(QColor(shown.pixel(c.x, c.y)), c.colour) << c.x << "," << c.y;
}

TEST_F(WindowFixture, SurfaceRectanglesPresentedAfterAPictureShowTheirOwnPixels)
{
    Picture picture;
    ASSERT_TRUE(picture.create(200, 120));
    fillPicture(picture.view(), 0, 0, 200, 120, pictureRgb(1, 2, 3));
    ASSERT_TRUE(presentPicture(hwnd, picture.view()));
    // A 4 x 2 surface (pitch 6) of red, green, blue and grey columns; the
    // spare bit is set on some and is no colour.
    const uint16_t fives[] = {0xFC00, 0x03E0, 0x801F, 0x2108};
    // Columns 4 and 5 are padding and stay white, so taking the width for the pitch would bring
    // white into the second row.
    std::vector<uint16_t> surface(6 * 2, 0x7FFF);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            surface[y * 6 + x] = fives[x];
    ASSERT_TRUE(presentSurfaceRect(hwnd, surface.data(), 4, 2, 6, 0, 0, 4, 2, 50, 40));
    ASSERT_TRUE(presentSurfaceRect(hwnd, surface.data(), 4, 2, 6, 1, 1, 2, 1, 150, 100));
    const QImage shown = widgetOf(hwnd)->grab().toImage();
    const std::vector<uint16_t> pixels = windowPixels(hwnd);
    ASSERT_EQ(pixels.size(), 200u * 120u);
    struct Case {
        int x, y;
        QColor colour;
    };
    // The last four points lie just right of or just below the two rectangles and must keep the
    // picture's colour.
    for (const Case& c : {Case{50, 40, QColor(255, 0, 0)}, Case{51, 41, QColor(0, 255, 0)},
                          Case{52, 40, QColor(0, 0, 255)}, Case{53, 41, QColor(66, 66, 66)},
                          Case{150, 100, QColor(0, 255, 0)}, Case{151, 100, QColor(0, 0, 255)},
                          Case{54, 40, QColor(1, 2, 3)}, Case{50, 42, QColor(1, 2, 3)},
                          Case{152, 100, QColor(1, 2, 3)}, Case{150, 101, QColor(1, 2, 3)}})
        EXPECT_EQ(QColor(shown.pixel(c.x, c.y)), c.colour) << c.x << "," << c.y;
    // Rows are 200 pixels long, so the index is y * 200 + x. The surface held 0xFC00 here; it
    // reads back without bit 15.
    EXPECT_EQ(pixels[40 * 200 + 50], 0x7C00);
    EXPECT_EQ(pixels[41 * 200 + 53], 0x2108);
    EXPECT_EQ(pixels[100 * 200 + 151], 0x001F);
}

} // namespace
} // namespace plat::testing
