/*
 * Copies finished pixels to a window: the back buffer whole or in part, an offscreen buffer, or a
 * splash drawn on the spot. The framePresented flag in the shell state decides what a repaint
 * shows: the splash until presentFrame has run once, the back buffer from then on. Nothing here
 * draws into the back buffer, so a repaint shows whatever it holds at that moment.
 */
#include "framework2d/shell/present_frame.h"

#include "framework2d/gfx/pixels.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/surface/surface.h"
#include "platform/surface/text.h"
#include "platform/window/present.h"

#include <algorithm>
#include <cstdio>

namespace fw2d {

void presentBackBuffer()
{
    const BackBuffer& b = display().back;
    if (!b.pixels || !b.window)
        return;
    plat::presentSurface(b.window, b.pixels, b.width, b.height, b.width);
}

void presentRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const Display& d = display();
    const BackBuffer& b = d.back;
    if (d.mode != displayModeWindow || !b.pixels || !b.window)
        return;
    // Edges are included; the rectangle is cut to the buffer here and to the
    // window by the layer.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, b.width - 1);
    bottom = std::min(bottom, b.height - 1);
    // A rectangle wholly outside the buffer comes out of the cut with its edges crossed and is
    // dropped here.
    if (right < left || bottom < top)
        return;
    // Both edges count, hence the + 1: in a buffer 800 wide, -5 to 900 is cut to 0 to 799 and
    // copied as 800 columns.
    plat::presentSurfaceRect(b.window, b.pixels, b.width, b.height, b.width, left, top, right - left + 1,
                             bottom - top + 1, left, top);
}

void repaintBackBuffer() { presentBackBuffer(); }

void offscreenBlit(OffscreenBuffer& buffer, plat::HWND window)
{
    if (!buffer.pixels || !window)
        return;
    plat::presentSurface(window, buffer.pixels, buffer.width, buffer.height, buffer.width);
}

void presentFrame()
{
    ShellState& s = shell();
    // Read before the flag is set below, or no frame would ever count as the first.
    const bool first = !s.framePresented;
    s.framePresented = 1;
    ++s.presentCount;
    presentBackBuffer();
    if (first && s.demo.noteFirstFrame) {
        // The start-up benchmark waits for this line.
        std::fputs("first frame\n", stderr);
        std::fflush(stderr);
    }
}

void drawSplash(uint16_t* pixels, int32_t width, int32_t height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    // A dark green felt with a lighter band and the suite's name: shown only
    // until the first screen presents its frame.
    const uint16_t felt = packRgb16(3, 18, 6);
    const uint16_t band = packRgb16(6, 34, 10);
    std::fill(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height, felt);
    // For a height of 572 the band covers rows 246 to 325 and the text is centred between 270 and
    // 306. On a surface under 80 rows the limits keep the fill inside the buffer.
    int32_t bandTop = height / 2 - 40;
    int32_t bandBottom = std::min(height, height / 2 + 40);
    for (int32_t y = std::max(0, bandTop); y < bandBottom; ++y)
        std::fill(pixels + static_cast<std::ptrdiff_t>(y) * width, pixels + static_cast<std::ptrdiff_t>(y + 1) * width,
                  band);
    plat::SurfaceView view{pixels, width, height, width};
    plat::TextPainter painter(view);
    plat::ScopedFont font(28, 0, 700, plat::cp949("굴림체"));
    painter.selectFont(font);
    painter.setBkMode(plat::TRANSPARENT);
    painter.setTextColor(plat::RGB(240, 240, 200));
    plat::Rect r{0, height / 2 - 16, width, height / 2 + 20};
    painter.drawText("Velkor", r, plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
}

namespace {

void presentSplash(plat::HWND window, int32_t width, int32_t height)
{
    plat::Surface splash;
    // The surface lives only for this call, so the splash is drawn anew at each paint. If it
    // cannot be made, the window is left as it is; the start-up does not fail over a splash.
    if (!splash.create(width, height))
        return;
    drawSplash(splash.pixels(), width, height);
    plat::presentSurface(window, splash.view());
}

} // namespace

void paintMainWindow()
{
    ShellState& s = shell();
    // Before the first presentFrame the back buffer may not exist or hold a picture yet, so the
    // flag is asked and not the pixels.
    if (s.framePresented)
        repaintBackBuffer();
    else if (s.mainWindow)
        presentSplash(s.mainWindow, s.clientWidth, s.clientHeight);
}

void showSplash() { presentSplash(shell().mainWindow, shell().clientWidth, shell().clientHeight); }

} // namespace fw2d
