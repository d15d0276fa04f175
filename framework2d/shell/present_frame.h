#pragma once
// Showing the back buffer in the main window, and the splash before the
// first frame.
#include "framework2d/gfx/display.h"
#include "platform/window/messages.h"

namespace fw2d {

// Marks the first frame as presented and copies the back buffer to the
// main window; every screen calls it at the end of its drawing.
void presentFrame();
// Shows the rectangle (left, top)-(right, bottom) of the back buffer, edges
// included, at the same place in the main window, cut to both. Only in the
// window display mode (3), which the clients use; in any other mode it does
// nothing and the next whole frame shows the change.
void presentRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// WM_PAINT: the last frame once one was presented, else the splash.
void paintMainWindow();
// The splash in the main window's client area.
void showSplash();

// The whole back buffer to the main window's client area at (0, 0).
void presentBackBuffer();
// The same copy, for the paint handler.
void repaintBackBuffer();
// The whole offscreen buffer to that window's client area at (0, 0).
void offscreenBlit(OffscreenBuffer& buffer, plat::HWND window);

// Draws the placeholder splash into a 788 x 572 surface (tests and paint).
void drawSplash(uint16_t* pixels, int32_t width, int32_t height);

} // namespace fw2d
