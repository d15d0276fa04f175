#pragma once
// Inside the window layer: the record of every window and control that the
// layer made, keyed by handle. Window thread only.
#include "platform/window/messages.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <map>
#include <string>

namespace plat::detail {

enum class WindowKind { TopLevel, Edit };

struct WindowRecord {
    WindowKind kind = WindowKind::TopLevel;
    std::string className;
    HWND parent = 0;
    QPointer<QWidget> widget;
    QImage surface;              // top-level: the last presented pixels, 5-5-5
    bool painting = false;       // inside WM_PAINT: presenting needs no repaint
    bool fullScreen = false;     // top-level: filling the screen, the client area centred
    std::size_t byteLimit = 0;   // edit: most CP949 bytes, 0 = none
};

struct WindowTable {
    std::map<HWND, WindowRecord> windows;
    // Messages being delivered from toolkit events; while any is, widgets are
    // deleted later, since one of them may be the sender.
    int dispatchDepth = 0;
    int lastActivation = -1;
};

WindowTable& windowTable();
WindowRecord* findRecord(HWND hwnd);

// Sends a message made from a toolkit event.
LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Installs, once, the observer that keeps the polled input state and the
// application's activation up to date.
void ensureInputObserver();

} // namespace plat::detail
