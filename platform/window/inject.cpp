/*
 * Turns test input into toolkit events for the widget behind a handle. sendEvent runs the handlers
 * before it returns, so their direct effects are done when an inject call comes back. The input
 * observer, once installed, sees these events too and records them in the polled state.
 * heldButtons() reads that state for the next mouse event, so a press, moves and a release sent in
 * that order make a drag.
 */
#include "platform/window/inject.h"

#include "platform/window/input_state.h"
#include "platform/window/qt_window.h"
#include "platform/window/virtual_keys.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace plat {
namespace {

std::string naturalText(uint32_t vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, static_cast<char>(vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9')
        return std::string(1, static_cast<char>(vk));
    // VK_NUMPAD0 + 5 gives '0' + 5, the character '5', as on the top row.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
    switch (vk) {
    case VK_RETURN:
        return "\r";
    case VK_TAB:
        return "\t";
    case VK_BACK:
        return "\b";
    case VK_ESCAPE:
        return "\x1b";
    case VK_SPACE:
        return " ";
    default:
        return {};
    }
}

Qt::MouseButtons heldButtons()
{
    Qt::MouseButtons b;
    if (getAsyncKeyState(VK_LBUTTON))
        b |= Qt::LeftButton;
    if (getAsyncKeyState(VK_RBUTTON))
        b |= Qt::RightButton;
    return b;
}

} // namespace

bool injectKey(HWND target, uint32_t vk) { return injectKeyWithText(target, vk, naturalText(vk)); }

bool injectKeyWithText(HWND target, uint32_t vk, const std::string& text)
{
    QWidget* w = widgetOf(target);
    bool keypad = false;
    int key = toolkitKeyFromVirtualKey(vk, &keypad);
    // Checked before anything is sent: false means no event went out.
    if (!w || !key)
        return false;
    // The observer passes this flag to virtualKeyFromToolkitKey, along with the key.
    Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QString typed = QString::fromStdString(text);
    QKeyEvent press(QEvent::KeyPress, key, mods, typed);
    QCoreApplication::sendEvent(w, &press);
    if ((w = widgetOf(target))) {  // the press may have destroyed the target
        QKeyEvent release(QEvent::KeyRelease, key, mods, typed);
        QCoreApplication::sendEvent(w, &release);
    }
    return true;
}

bool injectMouseButton(HWND target, MouseButton button, bool down, int x, int y)
{
    QWidget* w = widgetOf(target);
    if (!w)
        return false;
    Qt::MouseButton b = button == MouseButton::Left ? Qt::LeftButton : Qt::RightButton;
    Qt::MouseButtons held = heldButtons();
    // The set holds the state after the event: with left held, pressing right gives both, and
    // releasing left then leaves right. The observer copies it into the polled state.
    held = down ? (held | b) : (held & ~Qt::MouseButtons(b));
    QPointF local(x, y);
    QMouseEvent e(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, w->mapToGlobal(local), b, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
    return true;
}

bool injectMouseMove(HWND target, int x, int y)
{
    QWidget* w = widgetOf(target);
    if (!w)
        return false;
    QPointF local(x, y);
    // A move changes no button, but must carry the held ones, or the observer would mark them
    // released.
    QMouseEvent e(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, heldButtons(), Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
    return true;
}

bool injectInputMethodCommit(HWND target, const std::string& text)
{
    QWidget* w = widgetOf(target);
    if (!w)
        return false;
    QInputMethodEvent e;
    // No preedit text is set, so nothing stays in composition after the commit.
    e.setCommitString(QString::fromStdString(text));
    QCoreApplication::sendEvent(w, &e);
    return true;
}

} // namespace plat
