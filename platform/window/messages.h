#pragma once
// Window handles and messages. A window is a 32-bit handle with a window
// procedure that receives (message, first parameter, second parameter).
// Posted messages travel through the toolkit's event loop, so they are
// delivered by the main loop and by the nested loop of a modal box alike;
// sendMessage calls the procedure at once.
#include <chrono>
#include <cstdint>
#include <functional>

namespace plat {

using HWND = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;

using WndProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The message numbers the programs rely on.
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,  // a key pressed with Alt held, or Alt itself
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    // wParam: the button and modifier flags in the low word, the signed
    // wheel distance (120 a notch) in the high word; lParam: the cursor's
    // screen position.
    WM_MOUSEWHEEL = 0x020A,
    // The pointer left the window's client area (for another window, another
    // program or one of the window's own controls); no parameters. Told once
    // per visit: the next mouse message on the window starts another. Never
    // told to the window that holds the mouse capture.
    WM_MOUSELEAVE = 0x02A3,
    WM_USER = 0x0400,
    // Between the launcher and a game it started: bytes written into the
    // receiver's read pipe (second parameter: how many), and the end of the
    // game or of the launcher's service.
    WM_PIPE_DATA = 0x0464,
    WM_PIPE_CLOSED = 0x0466,
};

// System commands (first parameter of WM_SYSCOMMAND; the low four bits are
// the system's own and are masked off by the receivers).
enum : uint32_t {
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};

// Hit-test codes (first parameter of the non-client mouse messages).
enum : int { HTCLIENT = 1, HTCAPTION = 2 };

// Packed client coordinates of mouse messages: x in the low word, y in the high word.
constexpr LPARAM makeLParam(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(hi) & 0xFFFFu) << 16 |
                                                     (static_cast<uint32_t>(lo) & 0xFFFFu)));
}
constexpr int loWord(uintptr_t v) { return static_cast<int>(v & 0xFFFFu); }
constexpr int hiWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFFu); }
// Signed coordinates of a packed mouse position.
constexpr int xFromLParam(LPARAM l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int yFromLParam(LPARAM l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

// Registers a window procedure under a new handle (never 0). The window layer
// does this for real windows; tests and invisible windows may call it alone.
HWND registerWindowProc(WndProc proc);
// Forgets the handle: later posts to it are dropped, sends return 0.
void unregisterWindowProc(HWND hwnd);
bool isWindow(HWND hwnd);
// Puts another procedure in place of the window's (subclassing) and returns
// the one it replaced, which the new one may call on; empty for an unknown
// handle. A call already running keeps the procedure it started with.
WndProc setWindowProc(HWND hwnd, WndProc proc);

// Queues the message for the window's procedure; false for an unknown handle.
// Safe to call from any thread.
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure now (on the calling thread); 0 for an unknown handle.
LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Starts (or restarts) a timer that posts WM_TIMER with the id, every
// interval, or once for a single-shot timer (re-armed by setting it again).
// A timer never fires before its interval has passed since it was set or
// last fired. Once it is killed or set again, no tick of its earlier setting
// is delivered, even one already queued.
enum class TimerKind { Repeating, SingleShot };
bool setTimer(HWND hwnd, uintptr_t id, uint32_t intervalMs, TimerKind kind = TimerKind::Repeating);
// The interval of a timer that will still fire, or -1 (none, killed, or a
// single shot that has fired).
int32_t timerPending(HWND hwnd, uintptr_t id);
bool killTimer(HWND hwnd, uintptr_t id);
// Whole milliseconds to wait for what is left of a period, rounded up.
uint32_t msUntilDue(std::chrono::nanoseconds left);

// Delivers what is queued (for tests and for code that pumps while it works).
void processPendingMessages();

} // namespace plat
