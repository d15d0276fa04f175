#include "platform/window/window.h"

#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/dialog_window.h"
#include "platform/window/display_mode.h"
#include "platform/window/edit_control.h"
#include "platform/window/input_state.h"
#include "platform/window/inject.h"
#include "platform/window/present.h"
#include "platform/window/qt_window.h"
#include "platform/window/tests/window_fixture.h"
#include "platform/window/virtual_keys.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QEnterEvent>
#include <functional>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace plat {
namespace {

using testing::Seen;
using testing::WindowFixture;

TEST_F(WindowFixture, CreationSendsCreateWithTheHandleBeforeReturning)
{
    std::vector<Seen> created;
    HWND seenInCreate = 0;
    WindowSpec spec;
    spec.className = "OtherClass";
    spec.clientWidth = 100;
    spec.clientHeight = 50;
    spec.proc = [&](HWND h, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_CREATE) {
            seenInCreate = h;
            EXPECT_TRUE(setTimer(h, 0, 71));  // the handle works inside WM_CREATE
        }
        return 0;
    };
    HWND h = createWindow(spec);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(seenInCreate, h);
    EXPECT_FALSE(isWindowVisible(h));  // made hidden; the program shows it
    EXPECT_EQ(findWindow("OtherClass"), h);
    EXPECT_EQ(findWindow("TestWindow"), hwnd);
    EXPECT_EQ(findWindow("NoSuchClass"), 0u);
    destroyWindow(h);
    EXPECT_EQ(findWindow("OtherClass"), 0u);
}

TEST_F(WindowFixture, TheForegroundWindowIsTheOneLastBroughtToTheFront)
{
    WindowSpec spec;
    spec.className = "SecondWindow";
    spec.clientWidth = 80;
    spec.clientHeight = 40;
    spec.proc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    HWND second = createWindow(spec);
    ASSERT_NE(second, 0u);
    showWindow(second, SW_SHOW);

    ASSERT_TRUE(setFocus(hwnd));
    processPendingMessages();
    EXPECT_EQ(getForegroundWindow(), hwnd);
    ASSERT_TRUE(setFocus(second));
    processPendingMessages();
    EXPECT_EQ(getForegroundWindow(), second);
    destroyWindow(second);
    processPendingMessages();
    EXPECT_NE(getForegroundWindow(), second);
}

TEST_F(WindowFixture, ClientAreaHasTheFixedSizeAndTheWindowIsCentredByIt)
{
    int w = 0, h = 0;
    ASSERT_TRUE(getClientSize(hwnd, &w, &h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120);
    // The window's corner goes to half the work area less half the client size.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(widgetOf(hwnd)->pos(), QPoint(area.x() + area.width() / 2 - 100, area.y() + area.height() / 2 - 60));
}

TEST_F(WindowFixture, AnswerMinusOneToCreateMeansNoWindow)
{
    bool destroyed = false;
    WindowSpec spec;
    spec.className = "Refused";
    spec.clientWidth = 10;
    spec.clientHeight = 10;
    spec.proc = [&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        destroyed |= m == WM_DESTROY;
        return m == WM_CREATE ? -1 : 0;
    };
    EXPECT_EQ(createWindow(spec), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(findWindow("Refused"), 0u);
}

TEST_F(WindowFixture, ClosingOnlyAsksUntilTheProcedureDestroys)
{
    widgetOf(hwnd)->close();
    ASSERT_EQ(only({WM_CLOSE}).size(), 1u);
    EXPECT_TRUE(isWindow(hwnd));
    EXPECT_TRUE(isWindowVisible(hwnd));

    answer = [](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m != WM_CLOSE)
            return false;
        r = defWindowProc(h, m, w, l);  // the default handling destroys
        return true;
    };
    widgetOf(hwnd)->close();
    EXPECT_FALSE(isWindow(hwnd));
    EXPECT_EQ(widgetOf(hwnd), nullptr);
    ASSERT_EQ(only({WM_DESTROY}).size(), 1u);
    processPendingMessages();  // the widget, deleted later, goes without trouble
}

TEST_F(WindowFixture, MouseEventsBecomeButtonMessagesWithPackedClientPositions)
{
    injectMouseMove(hwnd, 10, 20);
    injectMouseButton(hwnd, MouseButton::Left, true, 11, 21);
    injectMouseButton(hwnd, MouseButton::Right, true, 12, 22);
    injectMouseButton(hwnd, MouseButton::Right, false, 13, 23);
    injectMouseButton(hwnd, MouseButton::Left, false, 14, 24);
    struct Want {
        UINT msg;
        WPARAM keys;
        int x, y;
    };
    const Want want[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 11, 21},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 12, 22},
        {WM_RBUTTONUP, MK_LBUTTON, 13, 23},
        {WM_LBUTTONUP, 0, 14, 24},
    };
    auto got = only({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].msg, want[i].msg) << i;
        EXPECT_EQ(got[i].w, want[i].keys) << i;
        EXPECT_EQ(xFromLParam(got[i].l), want[i].x) << i;
        EXPECT_EQ(yFromLParam(got[i].l), want[i].y) << i;
    }
}

TEST_F(WindowFixture, ToolkitDoubleClickArrivesAsAPlainButtonDown)
{
    QWidget* w = widgetOf(hwnd);
    QPointF p(30, 40);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(w, &dbl);
    auto got = only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, unsigned(WM_LBUTTONDOWN));
    EXPECT_EQ(got[0].l, makeLParam(30, 40));
}

TEST_F(WindowFixture, KeysBecomeKeyDownAndCharacterMessages)
{
    injectKey(hwnd, 'A');
    injectKey(hwnd, VK_TAB);  // not taken for moving the focus
    injectKey(hwnd, VK_F1 + 4);
    injectKey(hwnd, VK_RETURN);
    injectKeyWithText(hwnd, VK_HANGUL, "");
    auto got = only({WM_KEYDOWN, WM_CHAR});
    const std::pair<UINT, WPARAM> want[] = {
        {WM_KEYDOWN, 'A'},  {WM_CHAR, 'a'},     {WM_KEYDOWN, 9},          {WM_CHAR, 9},
        {WM_KEYDOWN, 0x74}, {WM_KEYDOWN, 13},   {WM_CHAR, 13},            {WM_KEYDOWN, 0x15},
    };
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].msg, want[i].first) << i;
        EXPECT_EQ(got[i].w, want[i].second) << i;
    }
    EXPECT_EQ(only({WM_KEYUP}).size(), 5u);
}

// Alt itself and keys pressed with Alt are system keys, without characters.
TEST_F(WindowFixture, AltAndAltCombinationsBecomeSystemKeys)
{
    QWidget* w = widgetOf(hwnd);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(w, &alt);
    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
    QCoreApplication::sendEvent(w, &altF);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &altUp);
    auto got = only({WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN, WM_CHAR});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].msg, unsigned(WM_SYSKEYDOWN));
    EXPECT_EQ(got[0].w, WPARAM(VK_MENU));
    EXPECT_EQ(got[1].msg, unsigned(WM_SYSKEYDOWN));
    EXPECT_EQ(got[1].w, WPARAM('F'));
    EXPECT_EQ(got[2].msg, unsigned(WM_SYSKEYUP));
}

TEST_F(WindowFixture, TheWheelBringsItsDistanceAndTheCursorOnTheScreen)
{
    QWidget* w = widgetOf(hwnd);
    const QPointF at(30, 40);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
    auto got = only({WM_MOUSEWHEEL});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(static_cast<int16_t>(hiWord(got[0].w)), -120);
    EXPECT_EQ(loWord(got[0].w), int(MK_CONTROL));
    const QPoint screen = w->mapToGlobal(at).toPoint();
    EXPECT_EQ(got[0].l, makeLParam(screen.x(), screen.y()));
}

TEST_F(WindowFixture, KoreanCharacterArrivesAsItsTwoCp949Bytes)
{
    injectKeyWithText(hwnd, 'A', "가");
    auto chars = only({WM_CHAR});
    std::string bytes = cp949("가");
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].w, static_cast<unsigned char>(bytes[0]));
    EXPECT_EQ(chars[1].w, static_cast<unsigned char>(bytes[1]));
}

TEST_F(WindowFixture, PolledStateFollowsRealEventsAndTestsCanSetIt)
{
    injectMouseButton(hwnd, MouseButton::Right, true, 50, 60);
    Point p = getCursorPos();
    ASSERT_TRUE(screenToClient(hwnd, &p));
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
    EXPECT_EQ(getAsyncKeyState(VK_RBUTTON), 0x8000);
    EXPECT_EQ(getAsyncKeyState(VK_LBUTTON), 0);
    injectMouseButton(hwnd, MouseButton::Right, false, 50, 60);
    EXPECT_EQ(getAsyncKeyState(VK_RBUTTON), 0);

    ASSERT_TRUE(setCursorClientPos(hwnd, -3, 7));  // outside the window too
    inputState().held[VK_LBUTTON] = true;
    p = getCursorPos();
    screenToClient(hwnd, &p);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(getAsyncKeyState(VK_LBUTTON), 0x8000);
}

TEST_F(WindowFixture, PaintShowsTheLastPresentedPixels)
{
    Surface surface;
    ASSERT_TRUE(surface.create(200, 120));
    std::fill(surface.pixels(), surface.pixels() + 200 * 120, 0x7C00);  // red
    answer = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_PAINT)
            presentSurface(h, surface.view());
        return false;
    };
    QImage shown = widgetOf(hwnd)->grab().toImage();
    EXPECT_FALSE(only({WM_PAINT}).empty());
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(199, 119)), QColor(255, 0, 0));

    // The window keeps its copy: the surface may change after presenting.
    answer = nullptr;
    std::fill(surface.pixels(), surface.pixels() + 200 * 120, 0x001F);
    shown = widgetOf(hwnd)->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(255, 0, 0));
}

TEST_F(WindowFixture, PresentedRectanglesAreClippedToSurfaceAndWindow)
{
    // A 300 x 10 surface (pitch 320) whose pixel value is its column.
    std::vector<uint16_t> surface(320 * 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 320; ++x)
            surface[y * 320 + x] = static_cast<uint16_t>(x | 0x8000);  // spare bit set
    struct Case {
        int srcX, srcY, w, h, dstX, dstY;
        int probeX, probeY;
        int want;  // -1: untouched (0)
    };
    const Case cases[] = {
        {0, 0, 300, 10, 0, 0, 199, 9, 199},     // wider than the window: cut at its edge
        {5, 0, 4, 1, 100, 50, 103, 50, 8},      // a rectangle to another place
        {5, 0, 4, 1, 100, 50, 104, 50, -1},     // nothing beyond it
        {-2, 0, 4, 1, 10, 60, 12, 60, 0},       // left of the surface: target moves with it
        {-2, 0, 4, 1, 10, 60, 11, 60, -1},
        {0, 8, 5, 5, 0, 70, 0, 71, 0},          // below the surface: two rows only
        {0, 8, 5, 5, 0, 70, 0, 72, -1},
        {10, 0, 5, 1, -3, 80, 0, 80, 13},       // left of the window
        {0, 0, 5, 1, 198, 119, 199, 119, 1},    // bottom-right corner
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> blank(200 * 120, 0);
        presentSurface(hwnd, blank.data(), 200, 120, 200);
        ASSERT_TRUE(presentSurfaceRect(hwnd, surface.data(), 300, 10, 320, c.srcX, c.srcY, c.w, c.h, c.dstX, c.dstY));
        std::vector<uint16_t> shown = windowPixels(hwnd);
        ASSERT_EQ(shown.size(), 200u * 120u);
        EXPECT_EQ(shown[c.probeY * 200 + c.probeX], c.want < 0 ? 0 : c.want)
            << c.srcX << "," << c.srcY << " " << c.w << "x" << c.h << " -> " << c.dstX << "," << c.dstY;
    }
    EXPECT_FALSE(presentSurface(hwnd, surface.data(), 300, 10, 200));  // pitch shorter than a row
    EXPECT_FALSE(presentSurface(0, surface.data(), 300, 10, 320));
}

TEST_F(WindowFixture, RestoreBringsAMinimisedWindowBack)
{
    showWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(isIconic(hwnd));
    EXPECT_TRUE(showWindow(hwnd, SW_RESTORE));
    EXPECT_FALSE(isIconic(hwnd));
    EXPECT_TRUE(showWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(isWindowVisible(hwnd));
}

TEST_F(WindowFixture, MovingPlacesTheWindow)
{
    ASSERT_TRUE(moveWindow(hwnd, 40, 30));
    EXPECT_EQ(widgetOf(hwnd)->pos(), QPoint(40, 30));
    int w = 0, h = 0;
    getClientSize(hwnd, &w, &h);
    EXPECT_EQ(w, 200);  // the client size stays
}

TEST_F(WindowFixture, MovesAreToldWithTheClientOrigin)
{
    ASSERT_TRUE(moveWindow(hwnd, 41, 33));
    processPendingMessages();
    auto got = only({WM_MOVE});
    ASSERT_FALSE(got.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(getClientOrigin(hwnd, &x, &y));
    EXPECT_EQ(xFromLParam(got.back().l), x);
    EXPECT_EQ(yFromLParam(got.back().l), y);
}

TEST_F(WindowFixture, FullScreenCentresTheClientAreaOnBlack)
{
    Surface surface;
    ASSERT_TRUE(surface.create(200, 120));
    std::fill(surface.pixels(), surface.pixels() + 200 * 120, 0x7C00);  // red
    presentSurface(hwnd, surface.view());
    ASSERT_TRUE(setWindowFullScreen(hwnd, true));
    processPendingMessages();
    EXPECT_TRUE(isWindowFullScreen(hwnd));
    QWidget* w = widgetOf(hwnd);
    const int dx = (w->width() - 200) / 2, dy = (w->height() - 120) / 2;
    ASSERT_GT(dx, 0) << "the screen is larger than the window";
    QImage shown = w->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(dx - 1, dy)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(dx, dy)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(dx + 199, dy + 119)), QColor(255, 0, 0));
    int cw = 0, ch = 0;
    getClientSize(hwnd, &cw, &ch);
    EXPECT_EQ(cw, 200);
    EXPECT_EQ(ch, 120);

    // The mouse speaks client coordinates.
    seen.clear();
    QPointF p(dx + 15, dy + 25);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    auto got = only({WM_LBUTTONDOWN});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].l, makeLParam(15, 25));

    ASSERT_TRUE(setWindowFullScreen(hwnd, false));
    processPendingMessages();
    EXPECT_FALSE(isWindowFullScreen(hwnd));
    EXPECT_EQ(w->size(), QSize(200, 120));
}

TEST_F(WindowFixture, InFullScreenControlsPointsAndTheWarpFollowTheCentredClientArea)
{
    const HWND edit = createEdit(hwnd, 10, 20, 50, 16, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(edit, 0u);
    QWidget* w = widgetOf(hwnd);
    QWidget* e = widgetOf(edit);
    ASSERT_TRUE(setWindowFullScreen(hwnd, true));
    processPendingMessages();
    const int dx = (w->width() - 200) / 2, dy = (w->height() - 120) / 2;
    ASSERT_GT(dx, 0) << "the screen is larger than the window";
    EXPECT_EQ(e->geometry(), QRect(dx + 10, dy + 20, 50, 16));
    ASSERT_TRUE(moveWindow(edit, 30, 40, 60, 16));
    EXPECT_EQ(e->geometry(), QRect(dx + 30, dy + 40, 60, 16));

    Point p{15, 25};
    ASSERT_TRUE(clientToScreen(hwnd, &p));
    const QPoint screen = w->mapToGlobal(QPoint(dx + 15, dy + 25));
    EXPECT_EQ(QPoint(p.x, p.y), screen);
    ASSERT_TRUE(screenToClient(hwnd, &p));
    EXPECT_EQ(QPoint(p.x, p.y), QPoint(15, 25));

    ASSERT_TRUE(warpCursorClientPos(hwnd, 100, 60));
    EXPECT_EQ(getCursorPos().x, w->mapToGlobal(QPoint(dx + 100, 0)).x());
    EXPECT_EQ(getCursorPos().y, w->mapToGlobal(QPoint(0, dy + 60)).y());

    // Back in a window, the control is where the program put it.
    ASSERT_TRUE(setWindowFullScreen(hwnd, false));
    processPendingMessages();
    EXPECT_EQ(e->geometry(), QRect(30, 40, 60, 16));
}

// A click on the window is the program's to handle: it does not take the
// keyboard from the control that has it (the chat line stays where typing
// goes after a click on a button or a notice).
TEST_F(WindowFixture, AClickOnTheWindowLeavesTheFocusInItsControl)
{
    const HWND edit = createEdit(hwnd, 10, 20, 50, 16, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(setFocus(hwnd));
    processPendingMessages();
    ASSERT_TRUE(setFocus(edit));
    processPendingMessages();
    ASSERT_EQ(getFocus(), edit);
    QWidget* w = widgetOf(hwnd);
    const QPointF at(150, 100);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // To the window as the window system delivers it, where the toolkit
    // gives focus by the widgets' policies.
    ASSERT_NE(w->windowHandle(), nullptr);
    QCoreApplication::sendEvent(w->windowHandle(), &press);
    QCoreApplication::sendEvent(w->windowHandle(), &release);
    processPendingMessages();
    EXPECT_EQ(only({WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_EQ(getFocus(), edit);
}

// A window holding the pointer is told each move of the hand from its hold
// point, in client coordinates (the client area centred in full screen
// included), and clicks where it takes the pointer to be; the warp's own
// motion tells it nothing. The stream the display server would tell of is
// made up here.
TEST_F(WindowFixture, AWindowHoldingThePointerIsToldTheHandsMovesFromItsHoldPoint)
{
    QWidget* w = widgetOf(hwnd);
    HandMotion& hand = handMotion();
    hand = {};
    hand.watching = true;
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    uint32_t now = 5000;
    auto send = [w, origin](QEvent::Type type, QPoint screen, uint32_t time) {
        const QPoint local = screen - origin;
        QMouseEvent m(type, QPointF(local), QPointF(screen), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        m.setTimestamp(time);
        QCoreApplication::sendEvent(w, &m);
    };
    constexpr uint16_t pointer = 2;
    auto pointerMotion = [&](uint32_t time, QPoint screen, bool ownWarp) {
        notePointerMotion(hand, pointer, time, screen.x() * kFixedOne, screen.y() * kFixedOne, ownWarp);
    };
    auto handMove = [&](QPoint screen) {
        noteRawMotion(hand, pointer, ++now);
        pointerMotion(now, screen, false);
        return now;
    };

    pointerMotion(++now, origin + QPoint(15, 18), false);  // where the pointer was
    const uint32_t before = handMove(origin + QPoint(20, 20));      // on its way at the hold: 5 across, 2 down
    holdPointerAt(hand, hwnd, 100, 60, origin.x(), origin.y());
    pointerMotion(++now, origin + QPoint(100, 60), true);  // the warp's landing
    const uint32_t landing = now;
    const uint32_t after = handMove(origin + QPoint(103, 58));  // 3 across, 2 up from the landing
    send(QEvent::MouseMove, origin + QPoint(20, 20), before);
    send(QEvent::MouseMove, origin + QPoint(100, 60), landing);
    send(QEvent::MouseMove, origin + QPoint(103, 58), after);
    send(QEvent::MouseButtonPress, origin + QPoint(103, 58), after + 1);
    auto moves = only({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 2u);
    // Counted from the hold point: the move on its way, then both.
    EXPECT_EQ(moves[0].l, makeLParam(105, 62));
    EXPECT_EQ(moves[1].l, makeLParam(108, 60));
    EXPECT_EQ(getCursorPos().x, origin.x() + 108);
    EXPECT_EQ(getCursorPos().y, origin.y() + 60);
    auto presses = only({WM_LBUTTONDOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].l, makeLParam(108, 60));

    // The window moves while it holds the pointer (the window manager, full
    // screen): the hand's next move goes on from the hold point where the
    // window is now, not from where it was.
    ASSERT_TRUE(moveWindow(hwnd, origin.x() + 40, origin.y() + 30));
    processPendingMessages();
    const QPoint moved = w->mapToGlobal(QPoint(0, 0));
    ASSERT_NE(moved, origin);
    const uint32_t later = handMove(origin + QPoint(105, 58));  // 2 across from where the pointer was
    send(QEvent::MouseMove, origin + QPoint(105, 58), later);
    moves = only({WM_MOUSEMOVE});
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[2].l, makeLParam(110, 60));
    EXPECT_EQ(getCursorPos().x, moved.x() + 110);

    releaseCapture();
    EXPECT_EQ(hand.holder, 0u) << "the hold ends with the capture";
    hand = {};
}

// The desktop's state of a window holds a moment before the program hears of it.
void settleDesktopState()
{
    for (int i = 0; i < 40; ++i) {
        processPendingMessages();
        QThread::msleep(10);
    }
    processPendingMessages();
}

// The desktop minimises and restores windows too (a task bar, the window
// manager's keys): the program hears it as the system command, and only then.
TEST_F(WindowFixture, TheDesktopsMinimiseAndRestoreArriveAsSystemCommands)
{
    QWidget* w = widgetOf(hwnd);
    auto commands = [this] {
        std::vector<WPARAM> out;
        for (const Seen& s : only({WM_SYSCOMMAND}))
            out.push_back(s.w);
        return out;
    };
    seen.clear();
    w->setWindowState(Qt::WindowMinimized);  // by the desktop
    settleDesktopState();
    w->setWindowState(Qt::WindowNoState);
    settleDesktopState();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE}));

    seen.clear();
    showWindow(hwnd, SW_MINIMIZE);  // by the program
    settleDesktopState();
    showWindow(hwnd, SW_RESTORE);
    settleDesktopState();
    EXPECT_TRUE(commands().empty());

    // A report of the desktop that still shows the state before the
    // program's own change, corrected at once, is no choice of the desktop.
    showWindow(hwnd, SW_MINIMIZE);
    processPendingMessages();
    w->setWindowState(Qt::WindowFullScreen);
    processPendingMessages();
    w->setWindowState(Qt::WindowMinimized);
    settleDesktopState();
    EXPECT_TRUE(commands().empty());

    w->setWindowState(Qt::WindowNoState);  // the desktop brings it back
    settleDesktopState();
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_RESTORE});
}

// The desktop's own full screen (or maximise) fills the screen with the
// window but knows nothing of the client area the program centres in it:
// the program hears it as the maximise command, and taking full screen
// itself centres its picture. The desktop's way back is the restore command.
TEST_F(WindowFixture, TheDesktopsFullScreenAndItsWayBackArriveAsSystemCommands)
{
    QWidget* w = widgetOf(hwnd);
    // The program answers as a full-screen program does.
    answer = [](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_SYSCOMMAND && (wp == SC_MAXIMIZE || wp == SC_RESTORE))
            setWindowFullScreen(h, wp == SC_MAXIMIZE);
        return false;
    };
    auto commands = [this] {
        std::vector<WPARAM> out;
        for (const Seen& s : only({WM_SYSCOMMAND}))
            out.push_back(s.w);
        return out;
    };
    struct Case {
        const char* by;
        Qt::WindowState state;
    };
    for (const Case& c : {Case{"full screen", Qt::WindowFullScreen}, Case{"maximise", Qt::WindowMaximized}}) {
        SCOPED_TRACE(c.by);
        seen.clear();
        w->setWindowState(c.state);  // by the desktop
        settleDesktopState();
        EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MAXIMIZE});
        EXPECT_TRUE(isWindowFullScreen(hwnd));
        int x = 0, y = 0;
        getClientOrigin(hwnd, &x, &y);
        const QRect screen = w->screen()->geometry();
        EXPECT_EQ(x, screen.x() + (screen.width() - 200) / 2) << "the picture is centred";
        EXPECT_EQ(y, screen.y() + (screen.height() - 120) / 2);

        seen.clear();
        w->setWindowState(Qt::WindowNoState);  // the desktop's way back
        settleDesktopState();
        EXPECT_EQ(commands(), std::vector<WPARAM>{SC_RESTORE});
        EXPECT_FALSE(isWindowFullScreen(hwnd));
    }

    // The program's own full screen and way back are its own: no command.
    seen.clear();
    setWindowFullScreen(hwnd, true);
    settleDesktopState();
    setWindowFullScreen(hwnd, false);
    settleDesktopState();
    EXPECT_TRUE(commands().empty());
}

TEST_F(WindowFixture, AModeOfItsOwnPutsTheWindowFullScreenAndTheDesktopsBack)
{
    const DisplayMode desktop = currentDisplayMode();
    ASSERT_GT(desktop.width, 0);
    EXPECT_EQ(changeDisplayMode(hwnd, {200, 120, 16, desktop.frequency}), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(isWindowFullScreen(hwnd));
    EXPECT_EQ(currentDisplayMode(), desktop);  // the screen keeps its mode
    EXPECT_EQ(changeDisplayMode(hwnd, desktop), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(isWindowFullScreen(hwnd));
    EXPECT_EQ(changeDisplayMode(0, desktop), DISP_CHANGE_FAILED);

    setDisplayModeHandler([](HWND, const DisplayMode&) { return DISP_CHANGE_BADMODE; });
    EXPECT_EQ(changeDisplayMode(hwnd, {200, 120, 16, 60}), DISP_CHANGE_BADMODE);
    setDisplayModeHandler({});
    EXPECT_FALSE(isWindowFullScreen(hwnd));
}

TEST_F(WindowFixture, CursorShapeIsKeptPerWindow)
{
    EXPECT_EQ(getCursor(hwnd), CursorShape::Arrow);
    setCursor(hwnd, CursorShape::Hand);
    EXPECT_EQ(getCursor(hwnd), CursorShape::Hand);
    EXPECT_EQ(widgetOf(hwnd)->cursor().shape(), Qt::PointingHandCursor);
    setCursor(hwnd, CursorShape::Hidden);
    EXPECT_EQ(getCursor(hwnd), CursorShape::Hidden);
    EXPECT_EQ(widgetOf(hwnd)->cursor().shape(), Qt::BlankCursor);
    setCursor(hwnd, CursorShape::Arrow);
    EXPECT_EQ(getCursor(hwnd), CursorShape::Arrow);
}

// The pointer leaving the client area is told once per visit, whether it
// goes off the window or onto one of the window's controls; a window that
// holds the mouse is told nothing, and one the pointer never visited either.
TEST_F(WindowFixture, ThePointerLeavingTheClientAreaIsToldOncePerVisit)
{
    const HWND edit = createEdit(hwnd, 10, 20, 50, 16, WS_CHILD | WS_VISIBLE);
    QWidget* w = widgetOf(hwnd);
    QWidget* control = widgetOf(edit);
    // A picture shown over the client area that the mouse passes through.
    auto* picture = new QWidget(w);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setGeometry(0, 40, 200, 80);
    picture->show();
    auto ontoPicture = [picture] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(picture, &enter);
    };
    auto leaveWindow = [w] {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    };
    auto ontoControl = [control] {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(control, &enter);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t leavesAfter;
    };
    const Step steps[] = {
        {"off the window before any visit", leaveWindow, 0},
        {"a move over the window", [&] { injectMouseMove(hwnd, 100, 60); }, 0},
        {"onto the picture over the client area", ontoPicture, 0},
        {"off the window", leaveWindow, 1},
        {"off again without a visit", leaveWindow, 1},
        {"back over the window", [&] { injectMouseMove(hwnd, 100, 62); }, 1},
        {"onto the control", ontoControl, 2},
        {"held by the capture, a move", [&] { setCapture(hwnd); injectMouseMove(hwnd, 100, 64); }, 2},
        {"held by the capture, off the window", leaveWindow, 2},
        {"let go, off the window", [&] { releaseCapture(); leaveWindow(); }, 3},
    };
    for (const Step& step : steps) {
        step.act();
        const auto leaves = only({WM_MOUSELEAVE});
        EXPECT_EQ(leaves.size(), step.leavesAfter) << step.what;
        for (const Seen& s : leaves) {
            EXPECT_EQ(s.hwnd, hwnd);
            EXPECT_EQ(s.w, 0u);
            EXPECT_EQ(s.l, 0);
        }
    }
}

// A window made with an owner is transient for the owner's window at the
// display (it stays above the owner and is minimised with it) and goes when
// the owner goes; a control or an unknown handle owns nothing.
TEST_F(WindowFixture, AnOwnedWindowStaysWithItsOwnerAndGoesWithIt)
{
    std::vector<Seen> ownedSeen;
    WindowSpec spec;
    spec.className = "Owned";
    spec.clientWidth = 80;
    spec.clientHeight = 40;
    spec.frameless = true;
    spec.owner = hwnd;
    spec.proc = [&ownedSeen](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        ownedSeen.push_back({h, m, wp, lp});
        return 0;
    };
    const HWND owned = createWindow(spec);
    ASSERT_NE(owned, 0u);
    showWindow(owned, SW_SHOW);
    QWidget* w = widgetOf(owned);
    ASSERT_TRUE(w->isWindow()) << "an owned window is a window of its own, not a control";
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), widgetOf(hwnd)->windowHandle());
    EXPECT_EQ(w->windowType(), Qt::Dialog) << "only a dialog is transient for its parent at the display";
    EXPECT_EQ(w->windowHandle()->modality(), Qt::NonModal);
    EXPECT_EQ(getParent(owned), 0u);

    const HWND edit = createEdit(hwnd, 10, 20, 50, 16, WS_CHILD | WS_VISIBLE);
    for (const HWND notOwner : {edit, HWND(9999999)}) {
        spec.owner = notOwner;
        const HWND free = createWindow(spec);
        ASSERT_NE(free, 0u);
        showWindow(free, SW_SHOW);
        EXPECT_EQ(widgetOf(free)->parentWidget(), nullptr);
        destroyWindow(free);
    }
    ownedSeen.clear();

    destroyWindow(hwnd);
    EXPECT_FALSE(isWindow(owned)) << "the owned window outlived its owner";
    ASSERT_EQ(ownedSeen.size(), 1u);
    EXPECT_EQ(ownedSeen[0].msg, UINT(WM_DESTROY));
    processPendingMessages();
}

TEST_F(WindowFixture, ActivationReachesEveryTopLevelWindow)
{
    broadcastActivateApp(false);
    broadcastActivateApp(true);
    auto got = only({WM_ACTIVATEAPP});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].w, 0u);
    EXPECT_EQ(got[1].w, 1u);
}

TEST_F(WindowFixture, TitleIsCp949)
{
    setWindowText(hwnd, cp949("Velkor포커"));
    EXPECT_EQ(widgetOf(hwnd)->windowTitle(), QString::fromUtf8("Velkor포커"));
    EXPECT_EQ(getWindowText(hwnd), cp949("Velkor포커"));
}

TEST_F(WindowFixture, TimerMessagesComeFromTheLoop)
{
    ASSERT_TRUE(setTimer(hwnd, 3, 1));
    for (int i = 0; i < 1000 && only({WM_TIMER}).empty(); ++i) {
        sleepMs(2);
        processPendingMessages();
    }
    ASSERT_FALSE(only({WM_TIMER}).empty());
    EXPECT_EQ(only({WM_TIMER})[0].w, 3u);
    killTimer(hwnd, 3);
}

} // namespace
} // namespace plat
