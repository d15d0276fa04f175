/*
 * Answers mode requests through one replaceable handler or, while that is empty, by switching the
 * window's full-screen state after comparing with the primary screen's present mode.
 */
#include "platform/window/display_mode.h"

#include "platform/window/window.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace plat {

namespace {

int defaultChange(HWND window, const DisplayMode& mode)
{
    // All four fields count: the desktop's size at another depth or rate still goes full screen.
    if (!setWindowFullScreen(window, !(mode == currentDisplayMode())))
        return DISP_CHANGE_FAILED;
    return DISP_CHANGE_SUCCESSFUL;
}

DisplayModeHandler& handler()
{
    static DisplayModeHandler h;
    return h;
}

} // namespace

DisplayMode currentDisplayMode()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QRect g = screen->geometry();
    // A rate of 59.94 becomes 60.
    return {g.width(), g.height(), 32, static_cast<int>(std::lround(screen->refreshRate()))};
}

int changeDisplayMode(HWND window, const DisplayMode& mode)
{
    return handler() ? handler()(window, mode) : defaultChange(window, mode);
}

DisplayModeHandler setDisplayModeHandler(DisplayModeHandler h)
{
    // A moved-from std::function is left unspecified, so the assignment below must follow.
    DisplayModeHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

} // namespace plat
