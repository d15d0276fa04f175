#pragma once
// The toolkit side of a window handle, for the programs that build their
// dialogs with the toolkit directly and for tests that send it events.
#include "platform/window/messages.h"

class QWidget;

namespace plat {

// The widget of a window or control made by the window layer; null otherwise.
QWidget* widgetOf(HWND hwnd);

} // namespace plat
