#pragma once
// What a person, or the X server itself, can see of a program on the
// display: its top-level window found by name, where the window sits on the
// screen, the states the window manager keeps for it, the pointer, and the
// pixels on the screen. Nothing here looks inside the program.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace billiards::display {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Pixels of a rectangle of the screen, 0xRRGGBB, row by row.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// How many pixels differ between two grabs of one rectangle; a grab of
// another size (one that failed) differs everywhere.
inline int changedPixels(const ScreenPixels& a, const ScreenPixels& b)
{
    if (a.rgb.size() != b.rgb.size())
        return static_cast<int>(std::max(a.rgb.size(), b.rgb.size()));
    int n = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        n += a.rgb[i] != b.rgb[i];
    return n;
}

class XServer {
public:
    // Connects to $DISPLAY; open() says whether that worked.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool open() const { return display_ != nullptr; }
    // A window manager has announced itself on the root window.
    bool windowManagerRunning() const;
    ScreenRect screen() const;

    // The client window (the one the program made, not the manager's frame)
    // titled `name`; 0 when there is none.
    unsigned long findWindow(const std::string& name) const;
    // The window's inside on the screen, in root coordinates.
    ScreenRect placeOf(unsigned long window) const;
    // The map state: the window is on the screen (mapped, and its parents).
    bool viewable(unsigned long window) const;
    // The atoms of _NET_WM_STATE, by name ("_NET_WM_STATE_FULLSCREEN", ...).
    std::set<std::string> netWmState(unsigned long window) const;
    // The window manager's client windows, bottom-most first
    // (_NET_CLIENT_LIST_STACKING).
    std::vector<unsigned long> stacking() const;
    // ICCCM WM_STATE: 1 normal, 3 iconic, 0 withdrawn or none.
    int wmState(unsigned long window) const;
    // Asks the window manager to put a window full screen or back, as its
    // own menu or keys do (the EWMH request to the root window).
    void askManagerForFullScreen(unsigned long window, bool on);

    ScreenPoint pointer() const;
    ScreenPixels grab(const ScreenRect& area) const;

    // A plain window of this connection, another program as far as the
    // game can tell: titled, placed by the window manager near `place`, and
    // listening for clicks. 0 when it could not be made.
    unsigned long openWindow(const ScreenRect& place, const std::string& title);
    // The button presses that reached `window` (one of openWindow's) since
    // it was made.
    int pressesOn(unsigned long window);
    // The window that has the keyboard focus.
    unsigned long focused() const;

private:
    void* display_;
    std::vector<std::pair<unsigned long, int>> presses_;  // per window of ours  // Display*, kept out of the header with Xlib's macros
};

} // namespace billiards::display
