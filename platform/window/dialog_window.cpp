#include "platform/window/dialog_window.h"

#include "platform/window/hand_motion.h"
#include "platform/window/pointer_hold.h"
#include "platform/window/qt_window.h"
#include "platform/window/window.h"
#include "platform/window/window_table.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <map>

namespace plat {

namespace {

HWND& captured() { return detail::windowTable().capture; }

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

bool programActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

// The capture is the program's wish; the pointer grab that carries it out
// is held only while the program is active, so that another program the
// person switches to gets the pointer and its clicks.
void grabFor(HWND hwnd)
{
    if (QWidget* w = widgetOf(hwnd); w && w->isVisible() && programActive())
        w->grabMouse();
}

void captureFollowsActivation(Qt::ApplicationState state)
{
    HWND hwnd = getCapture();
    HandMotion& hand = handMotion();
    if (state != Qt::ApplicationActive) {
        if (QWidget* w = widgetOf(hwnd))
            w->releaseMouse();
        if (hand.holder)
            hand.suspended = true;  // no warps, no moves until it is back
        return;
    }
    if (!hwnd)
        return;
    grabFor(hwnd);
    // Taken again where the window holds it, as the window is placed now
    // (it may have moved meanwhile): the hand's moves count from the hold
    // point as before, none of the way it went meanwhile.
    detail::takeHoldAgain(hwnd);
}

void followActivation()
{
    static QPointer<QGuiApplication> followed;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || followed == app)
        return;
    followed = app;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, &captureFollowsActivation);
}

} // namespace

HWND setCapture(HWND hwnd)
{
    followActivation();
    HWND before = captured();
    if (QWidget* w = widgetOf(before))
        w->releaseMouse();
    captured() = isWindow(hwnd) ? hwnd : 0;
    if (handMotion().holder != captured())
        releaseHold(handMotion());
    grabFor(captured());
    return before;
}

bool releaseCapture()
{
    if (QWidget* w = widgetOf(captured()))
        w->releaseMouse();
    captured() = 0;
    releaseHold(handMotion());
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
