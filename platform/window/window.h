#pragma once
// Top-level windows. Each is a toolkit widget with a handle and a window
// procedure: the widget's events reach the procedure as messages, called at
// once on the window thread (create, destroy, paint, close, activate-app,
// key down and up, char, mouse move, left and right button down and up, the
// pointer's leave).
// Closing the window only asks (WM_CLOSE); it goes away when the procedure
// calls destroyWindow, directly or through defWindowProc.
#include "platform/window/messages.h"

#include <cstddef>
#include <string>

namespace plat {

// Show commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

// Makes the toolkit's application object when there is none yet; the
// programs call it first thing, tests from their fixtures. False when a
// non-widget application object is already in place.
bool applicationInit(int argc = 0, char** argv = nullptr);
// Runs the message loop until postQuitMessage; returns its exit code.
int runMessageLoop();
// Ends the message loop once the messages already queued have been handled.
void postQuitMessage(int exitCode);

struct WindowSpec {
    std::string className;  // for findWindow
    std::string title;      // CP949
    WndProc proc;
    int clientWidth = 0;
    int clientHeight = 0;
    // The client area is centred on the screen's work area unless this is false;
    // then x and y place the window's top-left corner.
    bool centred = true;
    int x = 0;
    int y = 0;
    // No border and no title bar: the program draws its own caption.
    bool frameless = false;
    // The top-level window that owns this one (0: none). An owned window
    // stays above its owner, is minimised with it and goes when it goes;
    // being owned changes nothing of focus or modality.
    HWND owner = 0;
};

// Creates the window hidden and sends WM_CREATE before returning. 0 when no
// application object exists or the procedure answers WM_CREATE with -1.
HWND createWindow(const WindowSpec& spec);
// Sends WM_DESTROY (to the window, then to its controls and the windows it
// owns) and removes them;
// false for an unknown handle. Safe from inside the window's own messages.
bool destroyWindow(HWND hwnd);
// The default handling of a message: WM_CLOSE destroys the window; 0.
LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Returns whether the window was visible before.
bool showWindow(HWND hwnd, int command);
bool isWindowVisible(HWND hwnd);
bool isIconic(HWND hwnd);
// Top-level windows tell their procedure WM_MOVE (second parameter: the
// client area's new top-left corner on the screen, packed) when they move.
// Top-level windows: (x, y) is the top-left corner on the screen and the
// client size stays fixed (width and height are ignored). Controls: the
// place and size inside the parent's client area; width or height <= 0
// keep the present size.
bool moveWindow(HWND hwnd, int x, int y, int width = 0, int height = 0);
// A top-level window filling the screen, its client area centred on black
// (mouse positions stay in client coordinates), or back to its place and
// size. The screen's own mode is never changed.
bool setWindowFullScreen(HWND hwnd, bool fullScreen);
bool isWindowFullScreen(HWND hwnd);
// The top-left corner of a window's client area on the screen.
bool getClientOrigin(HWND hwnd, int* x, int* y);
// Where the client area sits when the window is shown normal: where it is
// now, or, while the window fills the screen (the desktop may have filled it
// before the program heard of it), where it was last shown normal.
bool getNormalClientOrigin(HWND hwnd, int* x, int* y);

// Client size of a window or a control.
bool getClientSize(HWND hwnd, int* width, int* height);
// Brings a top-level window to the front and gives it the keyboard; for a
// control, gives it the keyboard focus.
bool setFocus(HWND hwnd);
HWND getFocus();
// The top-level window the user works in (the active window), 0 when none
// of this program's windows is.
HWND getForegroundWindow();
// Paints now (WM_PAINT before returning), or later from the loop.
bool updateWindow(HWND hwnd);
bool invalidateWindow(HWND hwnd);

// The title of a window or the text of an edit control, in CP949.
bool setWindowText(HWND hwnd, const std::string& text);
std::string getWindowText(HWND hwnd);
// Copies the text into buffer (size bytes with the NUL), cut on a character
// boundary; returns the bytes copied, 0 for an unknown handle or size 0.
std::size_t getWindowText(HWND hwnd, char* buffer, std::size_t size);

// The first top-level window of the class, 0 when none exists in this program.
HWND findWindow(const std::string& className);
// The parent of a control, 0 for a top-level window or an unknown handle.
HWND getParent(HWND hwnd);

// Hidden: no pointer is drawn over the window (a program that captures the
// mouse for its own aiming hides it so).
enum class CursorShape { Arrow, Hand, Hidden };
// The pointer's shape over the window's client area.
bool setCursor(HWND hwnd, CursorShape shape);
CursorShape getCursor(HWND hwnd);

// Sends WM_ACTIVATEAPP to every top-level window. The window layer calls it
// when the program gains or loses the user's focus.
void broadcastActivateApp(bool active);

} // namespace plat
