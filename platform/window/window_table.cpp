/*
 * Holds the process-wide table of windows and controls, counts nested message deliveries, and
 * shifts controls by their parent's full-screen centring offset.
 */
#include "platform/window/window_table.h"

namespace plat::detail {

WindowTable& windowTable()
{
    static WindowTable table;
    return table;
}

WindowRecord* findRecord(HWND hwnd)
{
    // Uses find, not operator[], so an unknown handle adds no empty record.
    auto& windows = windowTable().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : &it->second;
}

LRESULT dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowTable& t = windowTable();
    // A count, not a flag: a handler may cause another dispatch, and the outer one must still show
    // afterwards.
    ++t.dispatchDepth;
    LRESULT r = sendMessage(hwnd, msg, wParam, lParam);
    --t.dispatchDepth;
    return r;
}

QPoint clientOffset(const WindowRecord& rec)
{
    if (!rec.fullScreen || !rec.widget)
        return QPoint(0, 0);
    // A 1920x1080 widget with an 800x600 surface gives (560, 240).
    return QPoint((rec.widget->width() - rec.surface.width()) / 2,
                  (rec.widget->height() - rec.surface.height()) / 2);
}

void placeControl(WindowRecord& control)
{
    WindowRecord* parent = findRecord(control.parent);
    if (!control.widget || !parent)
        return;
    // clientRect itself stays unshifted, so repeated placing never adds the offset twice.
    const QRect place = control.clientRect.translated(clientOffset(*parent));
    if (control.widget->geometry() != place)
        control.widget->setGeometry(place);
}

void placeControls(HWND parent)
{
    for (auto& [h, rec] : windowTable().windows)
        if (rec.parent == parent && rec.kind != WindowKind::TopLevel)
            placeControl(rec);
}

} // namespace plat::detail
