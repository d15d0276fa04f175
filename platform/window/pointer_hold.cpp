/*
 * Ties the shared hand-motion state to a window's place on the screen. A hold is recorded with the
 * client area's present origin and the widget's pixel ratio; then the real pointer is warped, or
 * the hold is marked suspended while the program is inactive. Renewing a suspended hold takes the
 * same path again, while a moved window only has its new origin passed on.
 */
#include "platform/window/pointer_hold.h"

#include "platform/window/hand_motion.h"
#include "platform/window/pointer_stream.h"
#include "platform/window/window_table.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace plat::detail {
namespace {

// The window's client area on the screen now, program pixels.
bool clientOrigin(HWND hwnd, QWidget** widget, QPoint* origin)
{
    WindowRecord* rec = findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    *widget = rec->widget;
    *origin = rec->widget->mapToGlobal(clientOffset(*rec));
    return true;
}

// The real pointer put back for the hold, inside the window's screen.
void warpForHold(QWidget* widget)
{
    const HandMotion& hand = handMotion();
    ScreenArea area;
    if (const QScreen* screen = widget->screen()) {
        const QRect g = screen->geometry();
        area = {g.x(), g.y(), g.width(), g.height()};
    }
    // The place is worked out from the shared state, so the hold must be recorded before this
    // runs; without a screen the area keeps its default.
    const PointerPlace at = warpPointFor(hand, area);
    warpPointerTo(widget, at.x, at.y);
}

} // namespace

bool holdPointerFor(HWND hwnd, int x, int y)
{
    QWidget* widget = nullptr;
    QPoint origin;
    if (!clientOrigin(hwnd, &widget, &origin))
        return false;
    HandMotion& hand = handMotion();
    holdPointerAt(hand, hwnd, x, y, origin.x(), origin.y());
    hand.scale = widget->devicePixelRatioF();
    // The pointer is the person's while another program is active.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        hand.suspended = true;
    else
        warpForHold(widget);
    return true;
}

void takeHoldAgain(HWND hwnd)
{
    HandMotion& hand = handMotion();
    // A hold that is not suspended is left alone, so its pointer is not warped a second time.
    if (hand.holder != hwnd || !hand.suspended)
        return;
    holdPointerFor(hwnd, hand.holdX, hand.holdY);
}

void holderMoved(HWND hwnd)
{
    QWidget* widget = nullptr;
    QPoint origin;
    if (clientOrigin(hwnd, &widget, &origin))
        moveHolder(handMotion(), hwnd, origin.x(), origin.y());
}

} // namespace plat::detail
