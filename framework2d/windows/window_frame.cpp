/*
 * Creates the three secondary windows and routes their messages through one shared procedure. Each
 * creator fetches its window's frame from the global records and fails if the record is missing;
 * each public window procedure pairs the same frame with a constant table of handlers. The shared
 * procedure keeps the handle, timer and mouse state in that frame, so handlers take no message
 * arguments and read their input from the record. The drawing helpers bracket a paint: begin
 * redirects drawing to the window's buffer, and end must follow to show it and restore the main
 * target.
 */
#include "framework2d/windows/window_frame.h"

#include "framework2d/gfx/text_draw.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/window/input_state.h"
#include "platform/window/window.h"

namespace fw2d {
namespace {

struct WindowHandlers {
    void (*onCreate)(plat::HWND);
    void (*paint)();
    void (*onClose)();
    void (*onInput)();
    void (*onTimer)();
    void (*setCursor)();  // null: mouse moves are not handled
    bool (*keys)();       // true: WM_KEYDOWN reaches onInput
};

// Returns 0 if no window could be made, with the earlier width and height left in the record. The
// offset is added to the client area's screen corner: a corner at (500, 300) with offset {280,
// -100} moves to (780, 200).
int createWindowAt(SecondaryWindow& w, const char* className, int32_t width, int32_t height, WindowOffset offset,
                   plat::WndProc proc)
{
    // Classes are a name for findWindow here; registering cannot fail.
    w.classRegistered = 1;
    plat::WindowSpec spec;
    spec.className = className ? className : "";
    spec.title = spec.className;
    spec.proc = std::move(proc);
    spec.clientWidth = width;
    spec.clientHeight = height;
    spec.centred = true;
    plat::HWND hwnd = plat::createWindow(spec);
    if (!hwnd)
        return 0;
    // Centred first; the offset moves the client area from there.
    plat::Point corner{0, 0};
    plat::clientToScreen(hwnd, &corner);
    plat::moveWindow(hwnd, corner.x + offset.x, corner.y + offset.y);
    plat::showWindow(hwnd, plat::SW_SHOWNORMAL);
    plat::updateWindow(hwnd);
    w.width = width;
    w.height = height;
    return 1;
}

plat::LRESULT windowProc(SecondaryWindow* w, const WindowHandlers& h, plat::HWND hwnd, plat::UINT msg,
                         plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The frame is looked up anew for each message, so a null record, before start-up or after
    // release, leaves just the default handling.
    if (!w)
        return plat::defWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case plat::WM_CREATE:
        plat::setTimer(hwnd, windowTimerId, windowTimerMs);
        inputReset(w->mouse);
        // The handle goes into the record before onCreate runs, so that handler can already rely
        // on it.
        w->hwnd = hwnd;
        w->mouse.window = hwnd;
        w->painting = 0;
        h.onCreate(hwnd);
        break;
    case plat::WM_PAINT:
        h.paint();
        break;
    case plat::WM_CLOSE:
        plat::killTimer(hwnd, windowTimerId);
        noOp();
        h.onClose();
        break;
    case plat::WM_DESTROY:
        // The comparison keeps the destruction of one window from clearing a handle that belongs
        // to another.
        if (w->hwnd == hwnd)
            w->hwnd = 0;
        break;
    case plat::WM_KEYDOWN:
        if (h.keys()) {
            // The key is held just for this call; without the reset a later click or timer handler
            // would still see it.
            w->mouse.key = static_cast<uint32_t>(wParam);
            h.onInput();
            w->mouse.key = 0;
        }
        break;
    case plat::WM_TIMER:
        if (wParam == windowTimerId)
            h.onTimer();
        break;
    case plat::WM_MOUSEMOVE:
        if (h.setCursor) {
            h.setCursor();
            clearWindowClicks(w->mouse);
        }
        break;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
        // The event has to be recorded before onInput and cleared after it, so one press or
        // release is acted on once.
        mouseLeftEvent(w->mouse, msg == plat::WM_LBUTTONDOWN ? MouseDown : MouseUp, lParam);
        h.onInput();
        clearWindowClicks(w->mouse);
        break;
    default:
        break;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

SecondaryWindow* lobbyFrame() { return gameLobbyWindow() ? &gameLobbyWindow()->window : nullptr; }
SecondaryWindow* sayFrame() { return sayWindow() ? &sayWindow()->window : nullptr; }
SecondaryWindow* userInfoFrame() { return userInfoRecord() ? &userInfoRecord()->window : nullptr; }

bool always() { return true; }
// Its EDIT control forwards the keys itself; the window's own only where
// the client says so.
bool userInfoKeys() { return windowLinks().userInfo.keysFromWindow; }

// The initialisers follow the field order of WindowHandlers. Paint, close, input and timer share
// one signature, so swapping two of them would still compile.
const WindowHandlers lobbyHandlers{gameLobbyOnCreate, gameLobbyPaint,   gameLobbyOnClose,   gameLobbyOnInput,
                                   gameLobbyOnTimer,  gameLobbySetCursor, always};
const WindowHandlers sayHandlers{sayWindowOnCreate, sayWindowPaint,   sayWindowOnClose, sayWindowOnInput,
                                 sayWindowOnTimer,  sayWindowSetCursor, always};
// Mouse moves are not handled.
const WindowHandlers userInfoHandlers{userInfoOnCreate, userInfoPaint, userInfoOnClose, userInfoOnInput,
                                      userInfoOnTimer,  nullptr,       userInfoKeys};

} // namespace

int createGameLobbyWindow(const char* className, int32_t width, int32_t height)
{
    SecondaryWindow* w = lobbyFrame();
    // The && skips creation when the record is null and turns the result into 0 or 1.
    return w && createWindowAt(*w, className, width, height, gameLobbyOffset, gameLobbyWndProc);
}

int createSayWindow(const char* className, int32_t width, int32_t height)
{
    SecondaryWindow* w = sayFrame();
    return w && createWindowAt(*w, className, width, height, sayWindowOffset, sayWndProc);
}

int createUserInfoWindow(const char* className, int32_t width, int32_t height)
{
    SecondaryWindow* w = userInfoFrame();
    return w && createWindowAt(*w, className, width, height, userInfoOffset, userInfoWndProc);
}

plat::LRESULT gameLobbyWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    return windowProc(lobbyFrame(), lobbyHandlers, hwnd, msg, wParam, lParam);
}

plat::LRESULT sayWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    return windowProc(sayFrame(), sayHandlers, hwnd, msg, wParam, lParam);
}

plat::LRESULT userInfoWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    return windowProc(userInfoFrame(), userInfoHandlers, hwnd, msg, wParam, lParam);
}

void clearWindowClicks(MouseState& mouse)
{
    mouse.leftEvent = MouseNoEvent;
    mouse.rightEvent = MouseNoEvent;
    mouse.leftDouble = MouseNoEvent;
    mouse.rightDouble = MouseNoEvent;
    mouse.key = 0;
}

void setWindowCursor(const SecondaryWindow& w, bool hand)
{
    if (!w.hwnd)
        return;
    plat::HWND focus = plat::getFocus();
    // Focus on a direct child, such as an edit control, also counts as being in front; with no
    // focus at all the arrow is set.
    bool front = focus == w.hwnd || (focus && plat::getParent(focus) == w.hwnd);
    plat::setCursor(w.hwnd, front && hand ? plat::CursorShape::Hand : plat::CursorShape::Arrow);
}

void windowDrawBegin(SecondaryWindow& w)
{
    // The target must be chosen before the pass begins, or drawing would go to the previously
    // selected buffer.
    selectOffscreenTarget(w.hwnd, w.buffer);
    drawBegin();
    if (plat::TextPainter* dc = drawDC())
        dc->setBkMode(plat::TRANSPARENT);
}

void windowDrawEnd(SecondaryWindow& w)
{
    // The pass ends before its buffer is copied. A missing window skips the copy, but the main
    // target is restored either way.
    drawEnd();
    if (w.hwnd)
        offscreenBlit(w.buffer, w.hwnd);
    selectMainTarget();
}

} // namespace fw2d
