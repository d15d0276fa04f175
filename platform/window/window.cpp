#include "platform/window/window.h"

#include "platform/encoding/cp949.h"
#include "platform/surface/service_call.h"
#include "platform/window/input_state.h"
#include "platform/window/key_messages.h"
#include "platform/window/pointer_hold.h"
#include "platform/window/qt_window.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_table.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat {

namespace {

using detail::clientOffset;
using detail::dispatch;

WPARAM mouseKeyState(const QMouseEvent& m)
{
    WPARAM w = 0;
    if (m.buttons() & Qt::LeftButton)
        w |= MK_LBUTTON;
    if (m.buttons() & Qt::RightButton)
        w |= MK_RBUTTON;
    if (m.buttons() & Qt::MiddleButton)
        w |= MK_MBUTTON;
    if (m.modifiers() & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (m.modifiers() & Qt::ControlModifier)
        w |= MK_CONTROL;
    return w;
}

// A top-level window: turns its events into the procedure's messages and
// paints the pixels last presented to it.
class WindowWidget final : public QWidget {
public:
    // An owned window is a dialog child of its owner in the toolkit: only
    // a dialog with a parent is transient for it at the display, which keeps
    // it above the owner and with it. Its modality stays none.
    WindowWidget(HWND hwnd, bool frameless, QWidget* owner) : QWidget(owner), hwnd_(hwnd)
    {
        const Qt::WindowFlags type = owner ? Qt::Dialog : Qt::Window;
        if (frameless)
            setWindowFlags(type | Qt::FramelessWindowHint);
        else
            setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setMouseTracking(true);
        // Focus by Tab, by the program and on activation, never by a click:
        // a click is the program's message and leaves the keyboard with the
        // control that has it, as the programs expect.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Handled here, before the toolkit takes Tab for moving the focus.
            onKey(static_cast<QKeyEvent*>(e));
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the programs detect double clicks themselves
        case QEvent::MouseButtonRelease:
            onMouse(static_cast<QMouseEvent*>(e));
            return true;
        case QEvent::Wheel:
            onWheel(static_cast<QWheelEvent*>(e));
            return true;
        case QEvent::Leave:
            pointerLeft();
            return true;
        case QEvent::ChildAdded:
            // The pointer going onto a control leaves the client area, but
            // the toolkit tells only the control: the window listens to it.
            static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
            return QWidget::event(e);
        case QEvent::Close:
            e->ignore();  // the procedure decides
            dispatch(hwnd_, WM_CLOSE, 0, 0);
            return true;
        default:
            return QWidget::event(e);
        }
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A child the mouse passes through (a picture shown over the client
        // area) is the client area still.
        if (e->type() == QEvent::Enter && watched->isWidgetType() && watched != this &&
            !static_cast<QWidget*>(watched)->testAttribute(Qt::WA_TransparentForMouseEvents))
            pointerLeft();
        return QWidget::eventFilter(watched, e);
    }

    void paintEvent(QPaintEvent*) override
    {
        detail::WindowRecord* rec = detail::findRecord(hwnd_);
        if (!rec)
            return;
        rec->painting = true;
        dispatch(hwnd_, WM_PAINT, 0, 0);
        rec = detail::findRecord(hwnd_);  // the procedure may have destroyed the window
        if (!rec)
            return;
        rec->painting = false;
        QPainter painter(this);
        QPoint at = clientOffset(*rec);
        if (!at.isNull())
            painter.fillRect(rect(), Qt::black);
        painter.drawImage(at, rec->surface);
    }

    // A window minimised, put full screen (or maximised) or brought back by
    // the desktop (its window manager, a task bar) and not by the program is
    // told so as the system command it stands for, so that the program's own
    // display states follow: a program that fills the screen itself centres
    // its client area (setWindowFullScreen), which the desktop's own full
    // screen does not.
    // The check waits for the loop: the program's own changes of state (it
    // may make several in one handler) are done by then, and the toolkit
    // does not see its state changed again from inside its own notice.
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange)
            QTimer::singleShot(0, this, [this] { tellStateTheDesktopChose(); });
    }

    bool fillsTheScreen() const { return isFullScreen() || isMaximized(); }

    // The state differs from the one the program last asked for.
    bool notTheProgramsState(const detail::WindowRecord& rec, bool minimized, bool filling) const
    {
        return minimized != rec.minimizedWanted || (!minimized && filling != rec.fullScreen);
    }

    void tellStateTheDesktopChose()
    {
        detail::WindowRecord* rec = detail::findRecord(hwnd_);
        const bool minimized = isMinimized(), filling = fillsTheScreen();
        if (!rec || !notTheProgramsState(*rec, minimized, filling))
            return;
        // The window manager reports the state it keeps as it reads it: a
        // report may still show the state before the program's own last
        // change (full screen while the program leaves it to minimise). The
        // desktop's choice is the one that still holds a moment later.
        QTimer::singleShot(kDesktopStateSettleMs, this, [this, minimized, filling] {
            detail::WindowRecord* r = detail::findRecord(hwnd_);
            if (!r || isMinimized() != minimized || fillsTheScreen() != filling ||
                !notTheProgramsState(*r, minimized, filling))
                return;
            if (minimized != r->minimizedWanted) {
                r->minimizedWanted = minimized;
                dispatch(hwnd_, WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0);
            } else {
                dispatch(hwnd_, WM_SYSCOMMAND, filling ? SC_MAXIMIZE : SC_RESTORE, 0);
            }
        });
    }
    static constexpr int kDesktopStateSettleMs = 200;

public:
    // The window stands at a normal place: in no state of the desktop's,
    // and at its own size (the desktop's full screen moves it at the
    // screen's size, which the toolkit tells before the new place, while
    // the new state may come later).
    bool shownNormal(const detail::WindowRecord& rec) const
    {
        return !rec.fullScreen && windowState() == Qt::WindowNoState && size() == rec.surface.size();
    }

protected:

    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Going full screen or back changes where the client area sits.
        detail::placeControls(hwnd_);
        detail::holderMoved(hwnd_);
        // A client area centred in the window moves with the window's size:
        // the program hears it as a move (what it placed beside its client
        // area follows).
        if (detail::WindowRecord* rec = detail::findRecord(hwnd_); rec && rec->fullScreen) {
            const QPoint origin = mapToGlobal(clientOffset(*rec));
            dispatch(hwnd_, WM_MOVE, 0, makeLParam(origin.x(), origin.y()));
        }
    }

    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        QPoint origin = mapToGlobal(QPoint(0, 0));
        if (detail::WindowRecord* rec = detail::findRecord(hwnd_); rec && shownNormal(*rec))
            rec->normalOrigin = origin;
        // A hold of the pointer goes on from the window's new place.
        detail::holderMoved(hwnd_);
        if (detail::findRecord(hwnd_))
            dispatch(hwnd_, WM_MOVE, 0, makeLParam(origin.x(), origin.y()));
    }

private:
    // WM_MOUSELEAVE, once per visit of the pointer; a window holding the
    // mouse is told nothing (its pointer is its own, wherever it goes).
    void pointerLeft()
    {
        detail::WindowTable& table = detail::windowTable();
        detail::WindowRecord* rec = detail::findRecord(hwnd_);
        if (!rec || !rec->pointerInside || table.capture == hwnd_)
            return;
        rec->pointerInside = false;
        dispatch(hwnd_, WM_MOUSELEAVE, 0, 0);
    }

    void onKey(QKeyEvent* k)
    {
        detail::KeyMessages m = detail::keyMessagesFor(*k);
        // Alt itself and keys pressed with Alt held are system keys: they
        // bring no characters.
        const bool system = k->key() == Qt::Key_Alt || (k->modifiers() & Qt::AltModifier);
        if (k->type() == QEvent::KeyRelease) {
            if (m.vk)
                dispatch(hwnd_, system ? WM_SYSKEYUP : WM_KEYUP, m.vk, m.keyData | (LPARAM(3) << 30));
            return;
        }
        if (system) {
            if (m.vk)
                dispatch(hwnd_, WM_SYSKEYDOWN, m.vk, m.keyData | (LPARAM(1) << 29));
            return;
        }
        if (m.vk)
            dispatch(hwnd_, WM_KEYDOWN, m.vk, m.keyData);
        for (WPARAM c : m.chars)
            if (plat::isWindow(hwnd_))
                dispatch(hwnd_, WM_CHAR, c, m.keyData);
    }

    void onMouse(QMouseEvent* m)
    {
        const SeenMove at = detail::pointerAsSeen(*m);
        if (!at.deliver)
            return;  // a warp's motion while the pointer is held: no move
        // The event's own place, unless the pointer is held and its place
        // is the one the hand has made.
        const QPoint g = m->globalPosition().toPoint();
        QPoint p = g == QPoint(at.x, at.y) ? m->position().toPoint() : mapFromGlobal(QPoint(at.x, at.y));
        if (detail::WindowRecord* rec = detail::findRecord(hwnd_)) {
            p -= clientOffset(*rec);
            rec->pointerInside = true;
        }
        LPARAM pos = makeLParam(p.x(), p.y());
        WPARAM keys = mouseKeyState(*m);
        if (m->type() == QEvent::MouseMove) {
            dispatch(hwnd_, WM_MOUSEMOVE, keys, pos);
            return;
        }
        bool down = m->type() != QEvent::MouseButtonRelease;
        if (m->button() == Qt::LeftButton)
            dispatch(hwnd_, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys, pos);
        else if (m->button() == Qt::RightButton)
            dispatch(hwnd_, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, keys, pos);
    }

    void onWheel(QWheelEvent* w)
    {
        WPARAM keys = 0;
        if (w->buttons() & Qt::LeftButton)
            keys |= MK_LBUTTON;
        if (w->buttons() & Qt::RightButton)
            keys |= MK_RBUTTON;
        if (w->modifiers() & Qt::ShiftModifier)
            keys |= MK_SHIFT;
        if (w->modifiers() & Qt::ControlModifier)
            keys |= MK_CONTROL;
        const int delta = w->angleDelta().y();
        const QPoint at = w->globalPosition().toPoint();
        dispatch(hwnd_, WM_MOUSEWHEEL, keys | (WPARAM(static_cast<uint16_t>(delta)) << 16), makeLParam(at.x(), at.y()));
    }

    HWND hwnd_;
};

QWidget* widgetOfHandle(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    return rec ? rec->widget.data() : nullptr;
}

void removeWidget(QWidget* w)
{
    if (!w)
        return;
    w->hide();
    if (detail::windowTable().dispatchDepth > 0)
        w->deleteLater();  // one of the widgets on the way may be the sender
    else
        delete w;
}

// Once per application object: the program's windows are told when it
// gains or loses the user's focus.
void followAppActivation()
{
    static QPointer<QGuiApplication> followed;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || followed == app)
        return;
    followed = app;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [](Qt::ApplicationState s) {
        // Inactive, hidden and suspended are all one "not active".
        int active = s == Qt::ApplicationActive ? 1 : 0;
        if (detail::windowTable().lastActivation != active)
            broadcastActivateApp(active);
    });
}

// What every window needs of the application object, made once.
void serveTheApplication()
{
    detail::ensureInputObserver();
    followAppActivation();
}

} // namespace

QWidget* widgetOf(HWND hwnd) { return widgetOfHandle(hwnd); }

bool applicationInit(int argc, char** argv)
{
    if (auto* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing) != nullptr;
    // The toolkit keeps references to both for the application's lifetime.
    static int storedArgc;
    static std::vector<char*> storedArgv;
    static char defaultName[] = "program";
    if (argv && argc > 0)
        storedArgv.assign(argv, argv + argc);
    else
        storedArgv.assign(1, defaultName);
    storedArgc = static_cast<int>(storedArgv.size());
    storedArgv.push_back(nullptr);
    // Never destroyed: taking it down among the other statics at exit would
    // run the toolkit's destructors after parts of the toolkit are gone.
    new QApplication(storedArgc, storedArgv.data());
    QApplication::setQuitOnLastWindowClosed(false);
    serveTheApplication();
    return true;
}

int runMessageLoop() { return QApplication::exec(); }

void postQuitMessage(int exitCode)
{
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [exitCode] { QCoreApplication::exit(exitCode); });
}

HWND createWindow(const WindowSpec& spec)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !spec.proc || spec.clientWidth <= 0 ||
        spec.clientHeight <= 0)
        return 0;
    serveTheApplication();
    detail::WindowRecord* ownerRec = detail::findRecord(spec.owner);
    QWidget* owner = ownerRec && ownerRec->kind == detail::WindowKind::TopLevel ? ownerRec->widget.data() : nullptr;
    HWND hwnd = registerWindowProc(spec.proc);
    auto* w = new WindowWidget(hwnd, spec.frameless, owner);
    w->setFixedSize(spec.clientWidth, spec.clientHeight);
    w->setWindowTitle(QString::fromStdString(cp949ToUtf8(spec.title)));
    int x = spec.x;
    int y = spec.y;
    if (spec.centred) {
        QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 0, 0);
        x = area.x() + area.width() / 2 - spec.clientWidth / 2;
        y = area.y() + area.height() / 2 - spec.clientHeight / 2;
    }
    w->move(x, y);

    detail::WindowRecord rec;
    rec.kind = detail::WindowKind::TopLevel;
    rec.owner = owner ? spec.owner : 0;
    rec.className = spec.className;
    rec.widget = w;
    rec.surface = QImage(spec.clientWidth, spec.clientHeight, QImage::Format_RGB555);
    rec.surface.fill(Qt::black);
    detail::windowTable().windows[hwnd] = std::move(rec);

    if (dispatch(hwnd, WM_CREATE, 0, 0) == -1) {
        destroyWindow(hwnd);
        return 0;
    }
    return isWindow(hwnd) ? hwnd : 0;
}

bool destroyWindow(HWND hwnd)
{
    auto& windows = detail::windowTable().windows;
    if (!windows.count(hwnd))
        return false;
    dispatch(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    for (auto& [h, rec] : windows)
        if (rec.parent == hwnd || rec.owner == hwnd)
            children.push_back(h);
    for (HWND child : children)
        destroyWindow(child);
    auto it = windows.find(hwnd);
    if (it == windows.end())
        return true;  // the procedure destroyed it already
    QPointer<QWidget> w = it->second.widget;
    windows.erase(it);
    unregisterWindowProc(hwnd);
    removeWidget(w);
    return true;
}

LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_CLOSE)
        destroyWindow(hwnd);
    return 0;
}

bool showWindow(HWND hwnd, int command)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    bool wasVisible = w->isVisible();
    if (detail::WindowRecord* rec = detail::findRecord(hwnd); rec && w->isWindow()) {
        if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE)
            rec->minimizedWanted = true;
        else if (command == SW_SHOWNORMAL || command == SW_RESTORE)
            rec->minimizedWanted = false;
    }
    switch (command) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (w->isWindow())
            w->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
    return wasVisible;
}

bool isWindowVisible(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    return w && w->isVisible();
}

bool isIconic(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    return w && w->isWindow() && w->isMinimized();
}

bool moveWindow(HWND hwnd, int x, int y, int width, int height)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    if (w->isWindow()) {
        w->move(x, y);
        return true;
    }
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    rec->clientRect = QRect(x, y, width > 0 ? width : w->width(), height > 0 ? height : w->height());
    detail::placeControl(*rec);
    return true;
}

bool setWindowFullScreen(HWND hwnd, bool fullScreen)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || rec->kind != detail::WindowKind::TopLevel || !rec->widget)
        return false;
    QWidget* w = rec->widget;
    rec->minimizedWanted = false;
    if (fullScreen) {
        rec->fullScreen = true;
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->showFullScreen();
    } else {
        rec->fullScreen = false;
        w->showNormal();
        w->setFixedSize(rec->surface.width(), rec->surface.height());
    }
    detail::placeControls(hwnd);
    w->update();
    return true;
}

bool isWindowFullScreen(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    return rec && rec->fullScreen;
}

bool getClientOrigin(HWND hwnd, int* x, int* y)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    const QPoint origin = rec->widget->mapToGlobal(clientOffset(*rec));
    *x = origin.x();
    *y = origin.y();
    return true;
}

bool getNormalClientOrigin(HWND hwnd, int* x, int* y)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    if (rec->kind != detail::WindowKind::TopLevel)
        return getClientOrigin(hwnd, x, y);
    const auto* w = static_cast<const WindowWidget*>(rec->widget.data());
    if (w->shownNormal(*rec) || !rec->normalOrigin)
        return getClientOrigin(hwnd, x, y);
    *x = rec->normalOrigin->x();
    *y = rec->normalOrigin->y();
    return true;
}

bool getClientSize(HWND hwnd, int* width, int* height)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (rec->fullScreen) {
        *width = rec->surface.width();
        *height = rec->surface.height();
        return true;
    }
    *width = w->width();
    *height = w->height();
    return true;
}

bool setFocus(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    if (w->isWindow()) {
        w->raise();
        w->activateWindow();
    }
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

HWND getFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return 0;
    for (auto& [h, rec] : detail::windowTable().windows)
        if (rec.widget == focused)
            return h;
    return 0;
}

HWND getForegroundWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return 0;
    for (auto& [h, rec] : detail::windowTable().windows)
        if (rec.widget == active)
            return h;
    return 0;
}

bool updateWindow(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    w->repaint();
    return true;
}

bool invalidateWindow(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    w->update();
    return true;
}

bool setWindowText(HWND hwnd, const std::string& text)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(rec->widget.data())) {
        // The control never holds more than its limit, however the text arrives.
        std::size_t n = rec->byteLimit ? cp949FitLength(text.data(), text.size(), rec->byteLimit)
                                       : cp949FitLength(text.data(), text.size(), text.size());
        edit->setText(QString::fromStdString(cp949ToUtf8(std::string_view(text.data(), n))));
    } else {
        rec->widget->setWindowTitle(QString::fromStdString(cp949ToUtf8(text)));
    }
    return true;
}

std::string getWindowText(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || !rec->widget)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(rec->widget.data()))
        return utf8ToCp949(edit->text().toStdString());
    return utf8ToCp949(rec->widget->windowTitle().toStdString());
}

std::size_t getWindowText(HWND hwnd, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return 0;
    ServiceCall call;
    std::string text = getWindowText(hwnd);
    std::size_t n = cp949FitLength(text.data(), text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

HWND findWindow(const std::string& className)
{
    for (auto& [h, rec] : detail::windowTable().windows)
        if (rec.kind == detail::WindowKind::TopLevel && rec.className == className)
            return h;
    return 0;
}

HWND getParent(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    return rec ? rec->parent : 0;
}

bool setCursor(HWND hwnd, CursorShape shape)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return false;
    w->setCursor(shape == CursorShape::Hand     ? Qt::PointingHandCursor
                 : shape == CursorShape::Hidden ? Qt::BlankCursor
                                                : Qt::ArrowCursor);
    return true;
}

CursorShape getCursor(HWND hwnd)
{
    QWidget* w = widgetOfHandle(hwnd);
    if (!w)
        return CursorShape::Arrow;
    switch (w->cursor().shape()) {
    case Qt::PointingHandCursor:
        return CursorShape::Hand;
    case Qt::BlankCursor:
        return CursorShape::Hidden;
    default:
        return CursorShape::Arrow;
    }
}

void broadcastActivateApp(bool active)
{
    detail::WindowTable& t = detail::windowTable();
    t.lastActivation = active ? 1 : 0;
    std::vector<HWND> tops;
    for (auto& [h, rec] : t.windows)
        if (rec.kind == detail::WindowKind::TopLevel)
            tops.push_back(h);
    for (HWND h : tops)
        dispatch(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

} // namespace plat
