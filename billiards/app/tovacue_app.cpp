#include "billiards/app/tovacue_app.h"

#include "billiards/frame/billiards_settings.h"
#include "billiards/frame/launch_line.h"
#include "billiards/sound/sound_buffer.h"
#include "platform/3d/render_child.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/install_dialogs.h"
#include "platform/window/messages.h"
#include "platform/window/qt_window.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace billiards {

// The demo option: a screenshot of the window every so often and whenever
// what it shows changes, named by what it shows; the close after a while.
struct CMorvellApp::Capture {
    QString folder;
    int everyMs = 2000;
    QTimer check;
    QTimer close;
    int count = 0;
    std::string lastState;
    uint32_t lastShot = 0;
    int32_t wasInGame = 0;
    uint32_t resultUntil = 0;
};

CMorvellApp::CMorvellApp() = default;

CMorvellApp::~CMorvellApp()
{
    capture_.reset();
    pacer_.reset();
    view_.reset();
    frame_.reset();
}

void CMorvellApp::requestXcbPlatform() { setenv("QT_QPA_PLATFORM", "xcb", 1); }

bool CMorvellApp::renderWanted(const ViewFields& view, bool minimised) { return !minimised && view.m_screen == 1; }

bool CMorvellApp::PreTranslateMessage(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM)
{
    return msg == plat::WM_SYSKEYDOWN && wParam == plat::VK_MENU;
}

std::string CMorvellApp::aboutText() { return plat::cp949("Tovacue 버전 1.01.400"); }

void CMorvellApp::OnAppAbout()
{
    plat::messageBox(frame_ ? frame_->frameWindow() : 0, aboutText(), plat::cp949("Tovacue 정보"), plat::MB_OK);
}

bool CMorvellApp::InitInstance(int argc, char** argv)
{
    plat::applicationInit(argc, argv);
    plat::installDialogs();
    BilliardsSettings settings;
    if (!loadBilliardsSettings(kBilliardsSettingsFile, settings)) {
        plat::messageBox(0, plat::cp949(std::string("설정 파일 ") + kBilliardsSettingsFile + "이 없거나 잘못됐습니다."),
                         plat::cp949("에러"), plat::MB_OK);
        exitCode = 1;
        return false;
    }

    // The sound device and the GL driver (with the kit below) get ready on
    // threads of their own while the frame shakes hands and the view loads.
    openSharedSoundDeviceAhead();
    frame_ = std::make_unique<CMainFrame>(parseLaunchLine(argc, argv), settings);
    ViewSetup setup;
    setup.kit = plat3d::makeGlFrameworkKit();
    setup.portalWebHost = settings.portalWebHost;
    setup.placeRenderWindow = [this](bool shown, int32_t x, int32_t y, int32_t w, int32_t h) {
        placeRenderWindow(shown, x, y, w, h);
    };
    setup.renderWindowOrigin = [this] {
        if (!renderChild_)
            return plat::Point{0, 0};
        const QPoint p = renderChild_->mapToGlobal(QPoint(0, 0));
        return plat::Point{p.x(), p.y()};
    };
    setup.quit = [](int32_t code) { plat::postQuitMessage(code); };
    setup.moveFrame = [this](int32_t x, int32_t y) { plat::moveWindow(frame_->frameWindow(), x, y); };
    if (const char* note = std::getenv("SUITE_NOTE_FIRST_FRAME"); note && *note && *note != '0') {
        // The start-up benchmark waits for this line.
        setup.firstPicture = [] {
            std::fputs("first frame\n", stderr);
            std::fflush(stderr);
        };
    }
    view_ = std::make_unique<CMorvellView>(*frame_, std::move(setup));
    frame_->setView(view_.get(), [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        return view_->windowProc(h, m, w, l);
    });

    // The frame reads the launch line and shakes hands with the launcher.
    const plat::HWND hwnd = frame_->create();
    if (!hwnd) {
        exitCode = 1;
        return false;
    }
    frameProc_ = plat::setWindowProc(hwnd, [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
        // Whatever reaches the program's window (input, the server, timers)
        // may change the table: the next tick draws it. A paint redraws the
        // parts below and around the table (and the view asks for a frame
        // when a click it completes acts).
        if (m != plat::WM_PAINT && m != plat::WM_ERASEBKGND)
            view_->viewWantFrame();
        if (PreTranslateMessage(m, w, l))
            return plat::LRESULT(0);
        const plat::LRESULT result = frameProc_(h, m, w, l);
        followScreen();
        return result;
    });
    view_->m_hwnd = hwnd;
    if (QWidget* window = plat::widgetOf(hwnd)) {
        renderChild_ = new plat3d::RenderChild(window);
        // The view hears the mouse over the table through the frame.
        renderChild_->setAttribute(Qt::WA_TransparentForMouseEvents);
        renderChild_->hide();
        view_->m_render.renderWindow = renderChild_;
    }

    plat::showWindow(hwnd, plat::SW_SHOW);
    view_->OnInitialUpdate();

    pacer_ = std::make_unique<FramePacer>([this] { OnIdle(0); });
    const QScreen* screen = QGuiApplication::primaryScreen();
    refreshRate_ = screen ? screen->refreshRate() : 60.0;
    followScreen();
    startDemoCapture();
    return true;
}

int CMorvellApp::Run()
{
    const int code = plat::runMessageLoop();
    pacer_.reset();
    capture_.reset();
    if (frame_)
        frame_->destroy();
    return code;
}

void CMorvellApp::placeRenderWindow(bool shown, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!renderChild_)
        return;
    // In full screen the view's 800 x 600 sits in the middle of the window.
    QWidget* window = renderChild_->parentWidget();
    int32_t dx = 0, dy = 0;
    if (window && plat::isWindowFullScreen(frame_->frameWindow())) {
        dx = (window->width() - CMorvellView::kWidth) / 2;
        dy = (window->height() - CMorvellView::kHeight) / 2;
    }
    const QRect place(dx + x, dy + y, w, h);
    if (renderChild_->geometry() != place)
        renderChild_->setGeometry(place);
    renderChild_->setVisible(shown);
}

void CMorvellApp::followScreen()
{
    // The loop ticks only on the table: the waiting room draws no frames.
    if (!pacer_ || !view_)
        return;
    const bool table = view_->fields().m_screen == 1;
    if (table && !pacer_->running())
        pacer_->start(refreshRate_);
    else if (!table && pacer_->running())
        pacer_->stop();
}

bool CMorvellApp::OnIdle(int)
{
    if (!view_ || !frame_ || !frame_->frameWindow())
        return false;
    if (!renderWanted(view_->fields(), plat::isIconic(frame_->frameWindow())))
        return false;
    // The window may have gone full screen or back since the last frame.
    if (renderChild_ && renderChild_->isVisible())
        placeRenderWindow(true, CMorvellView::kRenderX, CMorvellView::kRenderY, CMorvellView::kRenderW,
                          CMorvellView::kRenderH);
    // A frame that would show the same table is not drawn.
    return view_->viewLoopTick();
}

std::string CMorvellApp::captureName() const
{
    const ViewFields& f = view_->fields();
    if (f.m_screen == 0)
        return "waiting-room";
    // Until the result's time has passed (compared by the clock's difference).
    if (static_cast<int32_t>(capture_->resultUntil - plat::timeGetTime()) > 0)
        return "table-result";
    if (!f.m_mayShoot)
        return "table-mid-shot";
    return f.m_userRecord.inGame || f.m_isPlayer ? "table-game" : "table-practice";
}

void CMorvellApp::startDemoCapture()
{
    const char* dir = std::getenv("SUITE_SCREENSHOT_DIR");
    const char* every = std::getenv("SUITE_SCREENSHOT_EVERY_MS");
    const char* after = std::getenv("SUITE_EXIT_AFTER_MS");
    if (!dir && !after)
        return;
    capture_ = std::make_unique<Capture>();
    if (after && std::atol(after) > 0) {
        capture_->close.setSingleShot(true);
        QObject::connect(&capture_->close, &QTimer::timeout, [this] {
            std::printf("time is up: closing\n");
            std::fflush(stdout);
            // The program's own close command: it ends the game whatever runs.
            plat::postMessage(frame_->frameWindow(), plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
        });
        capture_->close.start(static_cast<int>(std::atol(after)));
    }
    if (!dir)
        return;
    capture_->folder = QString::fromLocal8Bit(dir);
    QDir().mkpath(capture_->folder);
    if (every && std::atoi(every) > 0)
        capture_->everyMs = std::atoi(every);
    QObject::connect(&capture_->check, &QTimer::timeout, [this] {
        QWidget* window = plat::widgetOf(frame_->frameWindow());
        if (!window || !view_)
            return;
        const ViewFields& f = view_->fields();
        const uint32_t now = plat::timeGetTime();
        // A game that has just ended on the table: its result is shown.
        if (f.m_screen == 1 && capture_->wasInGame && !f.m_userRecord.inGame)
            capture_->resultUntil = now + 5000;
        capture_->wasInGame = f.m_userRecord.inGame;
        const std::string state = captureName();
        if (state == capture_->lastState && now - capture_->lastShot < static_cast<uint32_t>(capture_->everyMs))
            return;
        capture_->lastState = state;
        capture_->lastShot = now;
        int dx = 0, dy = 0;
        if (plat::isWindowFullScreen(frame_->frameWindow())) {
            dx = (window->width() - CMorvellView::kWidth) / 2;
            dy = (window->height() - CMorvellView::kHeight) / 2;
        }
        const QPixmap shot = window->grab(QRect(dx, dy, CMorvellView::kWidth, CMorvellView::kHeight));
        const QString name = QString("%1/%2-%3.png")
                                 .arg(capture_->folder)
                                 .arg(++capture_->count, 3, 10, QChar('0'))
                                 .arg(QString::fromStdString(state));
        shot.save(name);
    });
    capture_->check.start(250);
}

} // namespace billiards
