/*
 * Lets a display test look at the X screen the way a person would and talk to the window manager,
 * all over one Xlib connection opened by the constructor and closed by the destructor. Windows are
 * found by name and then asked about by id, through window properties, attributes and pixels read
 * from the root window. The windows a test opens itself share that connection, so their button
 * presses wait in its event queue until pressesOn counts them; every XSync here passes False to
 * keep those events. Without a connection the methods return empty or zero results instead of
 * failing.
 */
#include "billiards/app/tests/display/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <deque>

namespace billiards::display {
namespace {

Display* xDisplay(void* d) { return static_cast<Display*>(d); }

// Windows come and go while the test looks at them: a request about a
// window that has just gone is no failure.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The items of a 32-bit property (longs, as Xlib hands them out).
std::vector<unsigned long> longProperty(Display* d, Window w, const char* name, Atom type)
{
    // At most 1024 items are read. A missing property, one of another type or a window that has
    // gone gives an empty list, so callers can't tell these apart.
    std::vector<unsigned long> out;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        // Xlib hands out format 32 items as longs even where a long has 64 bits, so reading them
        // as 32-bit integers would split each item in two there.
        if (format == 32)
            out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
        XFree(data);
    }
    return out;
}

std::string windowName(Display* d, Window w)
{
    // The UTF-8 name set for modern managers comes first, read up to 256 units of four bytes, that
    // is 1024 bytes; the older WM_NAME is the fallback.
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(d, "UTF8_STRING", False), &actualType, &format, &count, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(d, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

} // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr))
{
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the test program at the first request about a vanished window.
    if (display_)
        XSetErrorHandler(ignoreXErrors);
}

XServer::~XServer()
{
    // Closing the connection also makes the server destroy the windows that openWindow created on
    // it.
    if (display_)
        XCloseDisplay(xDisplay(display_));
}

bool XServer::windowManagerRunning() const
{
    if (!display_)
        return false;
    Display* d = xDisplay(display_);
    // The root names the manager's check window, which names itself while
    // the manager lives: a manager that has gone (the previous test's, on a
    // server that keeps its state between clients) may leave the root's
    // property behind, naming a window that is no more.
    const std::vector<unsigned long> check =
        longProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // With a live manager the root names, say, window 77 and window 77 names 77 as well. If 77 is
    // gone, its list comes back empty and differs from the root's.
    return check.size() == 1 && longProperty(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

ScreenRect XServer::screen() const
{
    if (!display_)
        return {};
    Display* d = xDisplay(display_);
    return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

unsigned long XServer::findWindow(const std::string& name) const
{
    if (!display_)
        return 0;
    Display* d = xDisplay(display_);
    XSync(d, False);
    // Breadth first, so that a manager's frame is passed on the way to the
    // client window it holds; the client window carries WM_STATE once
    // managed, or is the first of that name found.
    const Atom wmStateAtom = XInternAtom(d, "WM_STATE", False);
    Window first = 0;
    std::deque<Window> queue{DefaultRootWindow(d)};
    while (!queue.empty()) {
        const Window w = queue.front();
        queue.pop_front();
        if (windowName(d, w) == name) {
            if (!longProperty(d, w, "WM_STATE", wmStateAtom).empty())
                return w;
            // Kept only as the answer for when no window of that name carries WM_STATE, for
            // instance before a manager has taken it over.
            if (!first)
                first = w;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // A window destroyed since it was queued makes this fail, and the search goes on with the
        // rest of the queue.
        if (XQueryTree(d, w, &root, &parent, &children, &count) && children) {
            queue.insert(queue.end(), children, children + count);
            XFree(children);
        }
    }
    return first;
}

ScreenRect XServer::placeOf(unsigned long window) const
{
    if (!display_ || !window)
        return {};
    Display* d = xDisplay(display_);
    XSync(d, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a))
        return {};
    // The attributes' own x and y are relative to the parent, which may be a manager's frame, so
    // the window's corner is translated to root coordinates.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

bool XServer::viewable(unsigned long window) const
{
    if (!display_ || !window)
        return false;
    Display* d = xDisplay(display_);
    XSync(d, False);
    XWindowAttributes a{};
    // Viewable means that the window and its ancestors are mapped; other windows may still cover
    // it.
    return XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
}

std::set<std::string> XServer::netWmState(unsigned long window) const
{
    std::set<std::string> names;
    if (!display_ || !window)
        return names;
    Display* d = xDisplay(display_);
    XSync(d, False);
    for (unsigned long atom : longProperty(d, window, "_NET_WM_STATE", XA_ATOM))
        if (char* n = XGetAtomName(d, atom)) {
            names.insert(n);
            XFree(n);
        }
    return names;
}

std::vector<unsigned long> XServer::stacking() const
{
    if (!display_)
        return {};
    Display* d = xDisplay(display_);
    XSync(d, False);
    // The manager keeps this list from the bottom window to the top one, so the last item is the
    // frontmost.
    return longProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

int XServer::wmState(unsigned long window) const
{
    if (!display_ || !window)
        return 0;
    Display* d = xDisplay(display_);
    XSync(d, False);
    // The property's type is the WM_STATE atom itself. Its first item is the state: 1 is normal, 3
    // iconic; 0 stands for withdrawn as well as for no property.
    const std::vector<unsigned long> v = longProperty(d, window, "WM_STATE", XInternAtom(d, "WM_STATE", False));
    return v.empty() ? 0 : static_cast<int>(v[0]);
}

void XServer::askManagerForFullScreen(unsigned long window, bool on)
{
    if (!display_)
        return;
    Display* d = xDisplay(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[2] = 0;
    e.xclient.data.l[3] = 1;  // asked by a normal application
    // Sent to the root with these masks, the message reaches the manager, which does the change in
    // its own time. The flush doesn't wait for that, so a caller has to watch for the result, as
    // with netWmState.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}

ScreenPoint XServer::pointer() const
{
    if (!display_)
        return {};
    Display* d = xDisplay(display_);
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {rx, ry};
}

ScreenPixels XServer::grab(const ScreenRect& area) const
{
    ScreenPixels out;
    if (!display_ || area.width <= 0 || area.height <= 0)
        return out;
    Display* d = xDisplay(display_);
    XSync(d, False);
    // Reading the root gives what is visible there, other programs' windows included but not the
    // cursor. An area reaching off the screen is refused by the server and ends as an empty
    // picture.
    XImage* image = XGetImage(d, DefaultRootWindow(d), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.width = area.width;
    out.height = area.height;
    out.rgb.resize(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Scales one colour channel to 0..255 whatever the screen's depth. With mask 0xF800
            // and a channel value of 16, mask and value move down 11 bits and 16 * 255 / 31 gives
            // 131. A zero mask must return early, as the shifting loop would not end on it.
            const auto channel = [p](unsigned long mask) {
                if (!mask)
                    return 0u;
                unsigned long v = p & mask;
                while (!(mask & 1)) {
                    mask >>= 1;
                    v >>= 1;
                }
                return static_cast<unsigned>(v * 255 / mask);
            };
            out.rgb[static_cast<size_t>(y) * area.width + x] =
                (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    XDestroyImage(image);
    return out;
}

unsigned long XServer::openWindow(const ScreenRect& place, const std::string& title)
{
    if (!display_)
        return 0;
    Display* d = xDisplay(display_);
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(d, DefaultScreen(d));
    // Without ButtonPressMask the server would not report the clicks that pressesOn counts.
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), place.x, place.y, static_cast<unsigned>(place.width),
                                   static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel | CWEventMask, &a);
    if (!w)
        return 0;
    XStoreName(d, w, title.c_str());
    XSizeHints hints{};
    // These flags mark the place and size as the user's choice, which managers normally respect.
    // They are set before mapping so that the manager finds them when it handles the new window.
    hints.flags = USPosition | USSize;
    hints.x = place.x;
    hints.y = place.y;
    hints.width = place.width;
    hints.height = place.height;
    XSetWMNormalHints(d, w, &hints);
    XMapRaised(d, w);
    XSync(d, False);
    presses_.push_back({w, 0});
    return w;
}

int XServer::pressesOn(unsigned long window)
{
    if (!display_)
        return 0;
    Display* d = xDisplay(display_);
    XSync(d, False);
    // The sync has brought in the events the server had already produced. The whole queue is
    // emptied here, so presses on the other opened windows are counted too and other events are
    // dropped.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ButtonPress)
            continue;
        for (auto& [w, count] : presses_)
            if (w == e.xbutton.window)
                ++count;
    }
    // The count runs from the window's opening and is not reset by reading, so a test compares
    // before and after: 1, then 2 after one click. A window not opened by openWindow gives 0.
    for (const auto& [w, count] : presses_)
        if (w == window)
            return count;
    return 0;
}

unsigned long XServer::focused() const
{
    if (!display_)
        return 0;
    Display* d = xDisplay(display_);
    Window w = 0;
    int revert = 0;
    // The answer need not be a real window: X reports 0 for no focus and 1 when the focus follows
    // the pointer.
    XGetInputFocus(d, &w, &revert);
    return w;
}

} // namespace billiards::display
