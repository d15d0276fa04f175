#include "platform/window/input_state.h"

#include "platform/window/hand_motion.h"
#include "platform/window/pointer_hold.h"
#include "platform/window/pointer_stream.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_table.h"

#include <QApplication>
#include <QApplicationStateChangeEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace plat {
namespace {

void setHeld(uint32_t vk, bool down)
{
    if (vk < inputState().held.size())
        inputState().held[vk] = down;
}

detail::HeldModifiers heldIn(Qt::KeyboardModifiers m)
{
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

// What the display says of the modifier keys in an event of its own: a key
// let go while another program had the keyboard is up again here.
void followHeldModifiers(const QInputEvent& e)
{
    if (e.spontaneous())
        detail::takeHeldModifiers(inputState(), heldIn(e.modifiers()));
}

// Watches every event of the program, so that the pointer and the buttons
// are known even over controls and outside the windows' own handlers.
class InputObserver final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            followHeldModifiers(*m);
            const SeenMove at = detail::pointerAsSeen(*m);
            if (at.deliver) {
                inputState().cursorX = at.x;
                inputState().cursorY = at.y;
            }
            setHeld(VK_LBUTTON, m->buttons() & Qt::LeftButton);
            setHeld(VK_RBUTTON, m->buttons() & Qt::RightButton);
            setHeld(VK_MBUTTON, m->buttons() & Qt::MiddleButton);
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->isAutoRepeat())
                break;
            uint32_t vk = virtualKeyFromToolkitKey(k->key(), k->modifiers() & Qt::KeypadModifier);
            if (vk)
                setHeld(vk, e->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationStateChange:
            // Keys go up and down in other programs meanwhile, unseen here:
            // none is held while another program is active, and on the way
            // back the display says which are.
            if (watched == QCoreApplication::instance()) {
                if (static_cast<QApplicationStateChangeEvent*>(e)->applicationState() == Qt::ApplicationActive)
                    detail::takeHeldModifiers(inputState(), heldIn(QGuiApplication::queryKeyboardModifiers()));
                else
                    detail::forgetHeldKeys(inputState());
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

InputState& inputState()
{
    static InputState state;
    return state;
}

Point getCursorPos() { return {inputState().cursorX, inputState().cursorY}; }

// Client coordinates are the program's: in full screen they start where the
// centred client area does, not at the widget's corner.
bool screenToClient(HWND hwnd, Point* point)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    QPoint p = rec->widget->mapFromGlobal(QPoint(point->x, point->y)) - detail::clientOffset(*rec);
    *point = {p.x(), p.y()};
    return true;
}

bool clientToScreen(HWND hwnd, Point* point)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    QPoint p = rec->widget->mapToGlobal(QPoint(point->x, point->y) + detail::clientOffset(*rec));
    *point = {p.x(), p.y()};
    return true;
}

uint16_t getAsyncKeyState(uint32_t vk)
{
    return vk < inputState().held.size() && inputState().held[vk] ? 0x8000 : 0;
}

bool setCursorClientPos(HWND hwnd, int x, int y)
{
    Point p{x, y};
    if (!clientToScreen(hwnd, &p))
        return false;
    inputState().cursorX = p.x;
    inputState().cursorY = p.y;
    return true;
}

bool warpCursorClientPos(HWND hwnd, int x, int y)
{
    Point p{x, y};
    if (!clientToScreen(hwnd, &p))
        return false;
    inputState().cursorX = p.x;
    inputState().cursorY = p.y;
    return detail::holdPointerFor(hwnd, x, y);
}

namespace detail {

void forgetHeldKeys(InputState& state) { state.held.fill(false); }

void takeHeldModifiers(InputState& state, HeldModifiers held)
{
    state.held[VK_SHIFT] = held.shift;
    state.held[VK_CONTROL] = held.ctrl;
    state.held[VK_MENU] = held.alt;
}

SeenMove pointerAsSeen(const QMouseEvent& m)
{
    const QPoint g = m.globalPosition().toPoint();
    if (m.type() == QEvent::MouseMove)
        return moveAsSeen(handMotion(), static_cast<uint32_t>(m.timestamp()), m.globalPosition().x(),
                          m.globalPosition().y());
    // A click is where the window holding the pointer takes it to be.
    const SeenMove held = heldPointer(handMotion());
    return held.deliver ? held : SeenMove{true, g.x(), g.y()};
}

void ensureInputObserver()
{
    static QPointer<InputObserver> observer;  // goes with the application object
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (observer || !app)
        return;
    observer = new InputObserver;
    observer->setParent(app);
    app->installEventFilter(observer);
    watchPointerStream();
}

} // namespace detail
} // namespace plat
