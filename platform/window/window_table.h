#pragma once
// Inside the window layer: the record of every window and control that the
// layer made, keyed by handle. Window thread only.
#include "platform/window/messages.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace plat::detail {

enum class WindowKind { TopLevel, Edit };

struct WindowRecord {
    WindowKind kind = WindowKind::TopLevel;
    std::string className;
    HWND parent = 0;             // control: the window it sits in
    HWND owner = 0;              // top-level: the window that owns it
    bool pointerInside = false;  // top-level: a mouse message came since the last WM_MOUSELEAVE
    QPointer<QWidget> widget;
    QImage surface;              // top-level: the last presented pixels, 5-5-5
    bool painting = false;       // inside WM_PAINT: presenting needs no repaint
    bool fullScreen = false;     // top-level: filling the screen, the client area centred
    bool minimizedWanted = false;  // top-level: the layer last asked for it minimised
    std::optional<QPoint> normalOrigin;  // top-level: its last place shown normal (not filling the screen)
    std::size_t byteLimit = 0;   // edit: most CP949 bytes, 0 = none
    QRect clientRect;            // control: its place in the parent's client area
};

struct WindowTable {
    std::map<HWND, WindowRecord> windows;
    // Messages being delivered from toolkit events; while any is, widgets are
    // deleted later, since one of them may be the sender.
    int dispatchDepth = 0;
    int lastActivation = -1;
    // The window holding the mouse capture (setCapture), 0 when none.
    HWND capture = 0;
};

WindowTable& windowTable();
WindowRecord* findRecord(HWND hwnd);

// Where a window's client area sits inside its widget: at (0, 0), but in
// full screen, where the client area is centred in the screen-sized widget.
QPoint clientOffset(const WindowRecord& rec);
// Puts a control at its place in the parent's client area (the client
// area's offset included); placeControls does so for every control of a
// window, after the window went full screen or back, or changed size.
void placeControl(WindowRecord& control);
void placeControls(HWND parent);

// Sends a message made from a toolkit event.
LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace plat::detail
