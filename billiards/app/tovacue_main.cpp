// Tovacue: the billiards client, started by the launcher in its folder with
// the launch line "INET user-id game-argument read-handle write-handle
// paid-flag host port" and two pipes. This first main puts the frame (launch
// line, pipe handshake, connection, message handlers) together with the
// recording stand-in for the view: it logs in, follows the waiting room and
// the rooms, runs every shot with the physics and reports it, and ends as
// the real client does. With TOVACUE_DOUBLE_AUTOPLAY set it also takes its
// own turns (a stroke at the first object ball), for the road tests.
#include "billiards/double/recording_view.h"
#include "billiards/frame/billiards_settings.h"
#include "billiards/frame/launch_line.h"
#include "billiards/frame/main_frame.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/install_dialogs.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <string>

namespace {

using namespace billiards;

// The physics runs on this timer of the stand-in, every 10 ms, 200 steps a
// frame (the pace changes no result: every step is the same, and a shot
// ends at the step all balls rest, whichever frame it falls in).
constexpr uintptr_t kPhysicsTimer = 100;
constexpr uint32_t kPhysicsMs = 10;
constexpr float kPhysicsFrameRate = 4.0f;

// The game type the server's port asks for first (the login result sets it).
void gameTypeFromPort(ViewFields& f, int32_t port)
{
    if (port >= 7000 && port <= 7099)
        f.m_gameType = GameThreeBallGamble;
    else if (port >= 7100 && port <= 7199)
        f.m_gameType = GameThreeBall;
    else if (port >= 7200 && port <= 7299)
        f.m_gameType = GameFourBall;
    else if (port >= 7300 && port <= 7399)
        f.m_gameType = GameFreePocket;
    f.tnVariant = port == 7010 || port == 7110 || port == 7210 || port == 7310;
    f.m_roomData.gameType = f.m_gameType;
    f.m_ballCount = ballCountFor(f.m_gameType);
}

} // namespace

int main(int argc, char** argv)
{
    plat::applicationInit(argc, argv);
    plat::installDialogs();
    BilliardsSettings settings;
    if (!loadBilliardsSettings(kBilliardsSettingsFile, settings)) {
        plat::messageBox(0, plat::cp949(std::string("설정 파일 ") + kBilliardsSettingsFile + "이 없거나 잘못됐습니다."),
                         plat::cp949("에러"), plat::MB_OK);
        return 1;
    }

    CMainFrame frame(parseLaunchLine(argc, argv), settings);
    RecordingView view(frame);
    const bool autoplay = std::getenv("TOVACUE_DOUBLE_AUTOPLAY") != nullptr;
    // The stand-in's own timers go to a window of its own.
    const plat::HWND viewTimers = plat::registerWindowProc([&](plat::HWND, plat::UINT msg, plat::WPARAM id, plat::LPARAM) {
        if (msg != plat::WM_TIMER)
            return plat::LRESULT(0);
        if (id == kPhysicsTimer) {
            view.stepPhysics();
            if (autoplay)
                view.autoplayStep();
        } else {
            view.onTimer(static_cast<int32_t>(id));
        }
        return plat::LRESULT(0);
    });
    view.quit = [](int32_t code) { plat::postQuitMessage(code); };
    view.armTimer = [&](int32_t id, uint32_t ms) { plat::setTimer(viewTimers, static_cast<uintptr_t>(id), ms); };
    view.disarmTimer = [&](int32_t id) { plat::killTimer(viewTimers, static_cast<uintptr_t>(id)); };
    frame.setView(&view, nullptr);

    if (!frame.create())
        return 1;
    plat::showWindow(frame.frameWindow(), plat::SW_SHOW);
    // The view's start-up, as far as the stand-in has one.
    if (frame.frameHandshakeDone()) {
        ViewFields& f = view.fields();
        f.m_fps = kPhysicsFrameRate;
        f.m_host = frame.frameServerHost();
        gameTypeFromPort(f, frame.frameServerPort());
        f.m_userId = frame.frameUserId();
        f.m_userRecord.userId = frame.frameUserId();
        view.viewEnterWaitingRoom();
        if (!frame.frameConnect(frame.frameServerHost(), frame.frameServerPort())) {
            view.viewShutdown();
            plat::postQuitMessage(1);
        } else {
            view.viewSetTimer(5, 15000);
            plat::setTimer(viewTimers, kPhysicsTimer, kPhysicsMs);
        }
    }
    const int code = plat::runMessageLoop();
    frame.destroy();
    plat::unregisterWindowProc(viewTimers);
    return code;
}
