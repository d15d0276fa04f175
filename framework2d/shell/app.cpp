#include "framework2d/shell/app.h"

#include "framework2d/gfx/display.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/net/net_settings.h"
#include "framework2d/net/packet.h"
#include "framework2d/shell/demo_capture.h"
#include "framework2d/shell/launch_arguments.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound.h"
#include "framework2d/sound/sound_events.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/instance/single_instance.h"
#include "platform/random/random.h"
#include "platform/time/clock.h"
#include "platform/window/install_dialogs.h"
#include "platform/window/window.h"

#include <ctime>

namespace fw2d {
namespace {

constexpr int32_t displayMode = displayModeWindow;

void runStep(uint32_t state)
{
    const auto& steps = shell().profile->steps;
    auto it = steps.find(state);
    if (it != steps.end() && it->second)
        it->second();
}

void runScreen()
{
    ShellState& s = shell();
    const ScreenNumbers& n = s.profile->states;
    uint32_t state = s.screenState;
    if (state == n.start) {
        s.screenState = n.login;
        s.subStates.login = 0;
        runStep(n.login);
    } else if (state == n.quit) {
        quitSequence();
        s.screenState = n.close;
    } else if (state == n.close) {
        plat::sendMessage(s.mainWindow, plat::WM_CLOSE, 0, 0);
    } else {
        runStep(state);
    }
}

// Brings the window forward when a later client knocked.
void answerWakeRequest()
{
    ShellState& s = shell();
    if (s.singleInstance && s.singleInstance->takeWakeRequest()) {
        plat::showWindow(s.mainWindow, plat::SW_RESTORE);
        plat::setFocus(s.mainWindow);
    }
}

const TickSettings& tickSettings() { return shell().profile->tick; }

// Arms the tick timer of the profile: once for a repeating timer, after
// every tick for a re-armed one.
void armTick(plat::HWND hwnd)
{
    const TickSettings& t = tickSettings();
    plat::setTimer(hwnd, t.timerId, t.periodMs,
                   t.source == TickSource::RearmedTimer ? plat::TimerKind::SingleShot : plat::TimerKind::Repeating);
}

void stopTick(plat::HWND hwnd) { plat::killTimer(hwnd, tickSettings().timerId); }

int settingsMissingBox()
{
    plat::messageBox(0, plat::cp949(std::string("설정 파일 ") + kNetSettingsFile + "이 없거나 잘못됐습니다."),
                     plat::cp949("에러"), plat::MB_OK);
    return 0;
}

} // namespace

int createMainWindow(uintptr_t instance, int showCommand, const char* className, int32_t clientWidth,
                     int32_t clientHeight)
{
    ShellState& s = shell();
    s.instance = instance;
    plat::WindowSpec spec;
    spec.className = className;
    spec.title = plat::cp949(s.profile ? s.profile->titleUtf8 : std::string());
    spec.proc = mainWndProc;
    spec.clientWidth = clientWidth;
    spec.clientHeight = clientHeight;
    spec.centred = true;
    plat::HWND hwnd = plat::createWindow(spec);
    if (!hwnd)
        return 0;
    s.mainWindow = hwnd;
    s.clientWidth = clientWidth;
    s.clientHeight = clientHeight;
    s.destroyed = 0;
    plat::showWindow(hwnd, showCommand);
    plat::updateWindow(hwnd);
    showSplash();
    return 1;
}

plat::LRESULT mainWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    ShellState& s = shell();
    if (s.destroyed)
        return 0;
    callMessageHook();
    switch (msg) {
    case plat::WM_CREATE:
        armTick(hwnd);
        s.mainMouse = MouseState{};
        s.mainMouse.window = hwnd;
        break;
    case plat::WM_DESTROY:
        plat::postQuitMessage(0);
        s.destroyed = 1;
        return 0;
    case plat::WM_PAINT:
        paintMainWindow();
        break;
    case plat::WM_CLOSE:
        plat::showWindow(hwnd, plat::SW_RESTORE);
        if (!callCloseHook())
            return 0;
        stopTick(hwnd);
        noOp();
        appShutdown();
        break;
    case plat::WM_ACTIVATEAPP:
        s.appActive = static_cast<int>(wParam);
        break;
    case plat::WM_KEYDOWN:
        s.mainMouse.key = static_cast<uint32_t>(wParam);
        callClickHook();
        break;
    case plat::WM_TIMER:
        if (wParam == tickSettings().timerId) {
            appTick();
            // A tick that closed the window leaves nothing to arm.
            if (tickSettings().source == TickSource::RearmedTimer && !s.destroyed && s.tickEnabled &&
                plat::isWindow(hwnd))
                armTick(hwnd);
        }
        break;
    case plat::WM_MOUSEMOVE:
        callMoveHook();
        break;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
        mouseLeftEvent(s.mainMouse, msg == plat::WM_LBUTTONDOWN ? MouseDown : MouseUp, lParam);
        callClickHook();
        break;
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
        mouseRightEvent(s.mainMouse, msg == plat::WM_RBUTTONDOWN ? MouseDown : MouseUp, lParam);
        callClickHook();
        break;
    case WM_SOCKET_NOTIFY:
        netOnSocketEvent(s.resources.net, wParam, lParam);
        break;
    default:
        break;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

int appInit()
{
    ShellState& s = shell();
    NetSession& net = s.resources.net;
    if (!displayInit(s.mainWindow, mainClientWidth, mainClientHeight, displayMode))
        return 0;
    // Without a sound device the plain fallback plays; no sound at all does
    // not stop the start-up either.
    soundInit(s.mainWindow, SOUND_BUFFERS_OR_FALLBACK);
    if (!netStartup(net.socket))
        return 0;
    // The constants shared with the game server live in the settings file
    // beside the program.
    if (!loadNetSettings(kNetSettingsFile, net.settings))
        return settingsMissingBox();
    if (!resourcesInit())
        return 0;
    if (!parseLaunchArguments())
        return 0;
    netTimersInit(net);
    packetTemplatesInit(net);

    clearHooks();
    // Key presses in the main window's edit controls reach the click hook
    // with the key in the main mouse, as the window's own keys do.
    editSubclassState().targets[EditMainWindow] = EditKeyTarget{&s.mainMouse, callClickHook};
    plat::srand(static_cast<uint32_t>(std::time(nullptr)));

    s.screenState = s.profile->states.start;
    s.quitStep = QuitSend;
    s.framePresented = 0;
    s.tickEnabled = 1;

    s.soundEvents = std::make_unique<SoundEventTable>();
    soundSlotsClear(*s.soundEvents);
    s.soundThread = std::thread(eventWaitThread, std::ref(*s.soundEvents));
    s.demoCapture.startTime = plat::timeGetTime();
    return 1;
}

int appShutdown()
{
    ShellState& s = shell();
    // Nothing is left for a tick to run on, nor for a screen's hooks: the
    // window's last messages (its close and destruction) come after the
    // screens' records are freed with the pools.
    s.tickEnabled = 0;
    s.hooks = ScreenHooks{};
    if (s.soundEvents) {
        soundEventSet(*s.soundEvents, soundQuitEvent);
        if (s.soundThread.joinable())
            s.soundThread.join();
        s.soundEvents.reset();
    }
    soundShutdown();
    netCleanup(s.resources.net.socket);
    displayRelease();
    resourcesFree();
    netTimersExit(s.resources.net);
    editSubclassState().targets[EditMainWindow] = EditKeyTarget{};
    return 1;
}

void appTick()
{
    ShellState& s = shell();
    // A modal loop inside a step (a message box, a save dialog) delivers the
    // timer message again: that tick must not run inside the first.
    if (!s.tickEnabled)
        return;
    s.tickEnabled = 0;
    answerWakeRequest();
    mousePoll(s.mainMouse);
    packetKeepAlive(s.resources.net);
    runScreen();
    // The close state's WM_CLOSE may have shut everything down.
    if (s.destroyed)
        return;
    demoAfterTick();
    s.tickEnabled = 1;
}

int clientStart(int argc, char** argv, const ClientProfile& profile)
{
    ShellState& s = shell();
    s.profile = &profile;
    s.commandLine = launchLineFromArgv(argc, argv);
    // The line holds the password: the process's own copy goes at once.
    wipeProcessArguments(argc, argv);
    s.demo = demoOptionsFromEnvironment();

    auto instance = std::make_unique<plat::SingleInstance>(singleInstanceName);
    if (!instance->acquired() || plat::findWindow(mainWindowClass)) {
        if (!instance->acquired())
            instance->knock("wake", false);
        s.commandLine.assign(s.commandLine.size(), '\0');
        s.commandLine.clear();
        plat::messageBox(0, plat::cp949("Velkor 게임이 이미 실행 중입니다"), plat::cp949("경고"), plat::MB_OK);
        return 0;
    }
    s.singleInstance = std::move(instance);

    if (!createMainWindow(0, plat::SW_SHOWNORMAL, mainWindowClass, mainClientWidth, mainClientHeight)) {
        s.singleInstance.reset();
        return 0;
    }
    if (!appInit()) {
        appShutdown();
        s.commandLine.assign(s.commandLine.size(), '\0');
        s.commandLine.clear();
        stopTick(s.mainWindow);
        plat::destroyWindow(s.mainWindow);
        s.singleInstance.reset();
        return 0;
    }
    return 1;
}

void clientStop()
{
    ShellState& s = shell();
    if (s.mainWindow && !s.destroyed && plat::isWindow(s.mainWindow)) {
        stopTick(s.mainWindow);
        if (s.tickEnabled || s.soundEvents)
            appShutdown();
        plat::destroyWindow(s.mainWindow);
    }
    s.singleInstance.reset();
}

int clientMain(int argc, char** argv, const ClientProfile& profile)
{
    // The toolkit sees the program name only: the launch line is ours.
    static char* toolkitArgv[2] = {argc > 0 ? argv[0] : nullptr, nullptr};
    plat::applicationInit(argc > 0 ? 1 : 0, argc > 0 ? toolkitArgv : nullptr);
    // A timed demo run must never wait on a box that nobody answers: its
    // boxes go to standard error.
    if (demoOptionsFromEnvironment().exitAfterMs == 0)
        plat::installDialogs();
    if (!clientStart(argc, argv, profile))
        return 0;
    int code = plat::runMessageLoop();
    shell().singleInstance.reset();
    return code;
}

} // namespace fw2d
