#include "platform/window/dialog_window.h"

#include "platform/window/qt_window.h"
#include "platform/window/window.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <map>

namespace plat {

namespace {

HWND& captured()
{
    static HWND hwnd = 0;
    return hwnd;
}

struct ModalRun {
    QEventLoop* loop = nullptr;
    int result = -1;
    bool ended = false;
};

std::map<HWND, ModalRun*>& modalRuns()
{
    static std::map<HWND, ModalRun*> runs;
    return runs;
}

} // namespace

HWND setCapture(HWND hwnd)
{
    HWND before = captured();
    if (QWidget* w = widgetOf(before))
        w->releaseMouse();
    captured() = isWindow(hwnd) ? hwnd : 0;
    if (QWidget* w = widgetOf(captured()); w && w->isVisible())
        w->grabMouse();
    return before;
}

bool releaseCapture()
{
    if (QWidget* w = widgetOf(captured()))
        w->releaseMouse();
    captured() = 0;
    return true;
}

HWND getCapture()
{
    if (captured() && !isWindow(captured()))
        captured() = 0;
    return captured();
}

int runModalLoop(HWND hwnd)
{
    if (!isWindow(hwnd) || modalRuns().count(hwnd))
        return -1;
    QEventLoop loop;
    ModalRun run;
    run.loop = &loop;
    modalRuns()[hwnd] = &run;
    while (!run.ended && isWindow(hwnd))
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    modalRuns().erase(hwnd);
    return run.ended ? run.result : -1;
}

bool endModalLoop(HWND hwnd, int result)
{
    auto it = modalRuns().find(hwnd);
    if (it == modalRuns().end())
        return false;
    it->second->ended = true;
    it->second->result = result;
    it->second->loop->wakeUp();
    return true;
}

} // namespace plat
