#pragma once
// Display modes as the programs ask for them: a full-screen program asks for
// a mode of its own size and later gives the desktop its mode back. The
// layer never changes the screen's mode: asking for a mode other than the
// desktop's puts the window full screen, its client area centred on black
// (setWindowFullScreen); the desktop's mode puts it back. The results keep
// the numbers the programs' failure tables use; tests install a handler that
// answers with any of them.
#include "platform/window/messages.h"

#include <functional>

namespace plat {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;
    bool operator==(const DisplayMode&) const = default;
};

enum : int {
    DISP_CHANGE_SUCCESSFUL = 0,
    DISP_CHANGE_RESTART = 1,
    DISP_CHANGE_FAILED = -1,
    DISP_CHANGE_BADMODE = -2,
    DISP_CHANGE_NOTUPDATED = -3,
    DISP_CHANGE_BADFLAGS = -4,
    DISP_CHANGE_BADPARAM = -5,
};

// The desktop's mode: the primary screen's size, 32 bits, its refresh rate.
DisplayMode currentDisplayMode();

// Changes to `mode` for `window` (see above); one of the results above.
int changeDisplayMode(HWND window, const DisplayMode& mode);

using DisplayModeHandler = std::function<int(HWND, const DisplayMode&)>;
// Replaces the handler; returns the one it replaced. An empty handler
// restores the default.
DisplayModeHandler setDisplayModeHandler(DisplayModeHandler handler);

} // namespace plat
