#pragma once
// The shell of a 2D client: its main window, the tick guard, the screen
// state with every screen's sub-state, the four hooks through which the
// current screen hears input, the quit step and the sound thread, plus the
// start-up resources and the launch arguments. All of it is one record; the
// operations work on the current one, which a test replaces with a fresh
// record (ScopedShell).
#include "framework2d/input/mouse_state.h"
#include "framework2d/shell/client_profile.h"
#include "framework2d/shell/launch_arguments.h"
#include "framework2d/shell/resources.h"
#include "framework2d/sound/sound_events.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace plat {
class SingleInstance;
}

namespace fw2d {

constexpr int32_t mainClientWidth = 788;
constexpr int32_t mainClientHeight = 572;
constexpr uint32_t tickIntervalMs = 71;
constexpr uintptr_t tickTimerId = 0;
// The main window's socket notification (read, connect, close).
constexpr plat::UINT WM_SOCKET_NOTIFY = plat::WM_USER + 1;
// Every 2D client's window class: one of them runs at a time.
inline constexpr const char* mainWindowClass = "VelkorGame";
// The name of the 2D clients' lock and wake-up socket: one name for the
// four clients, so that one of them runs at a time.
inline constexpr const char* singleInstanceName = "velkor-2d-client";

using Hook = void (*)();

struct ScreenHooks {
    Hook clickHook = nullptr;    // after every mouse button message and key press
    Hook moveHook = nullptr;     // mouse moves
    Hook closeHook = nullptr;    // close requests
    Hook messageHook = nullptr;  // the start of every main window message (cursor shape)
};

// Each screen's own sub-state; the shell resets only the login one.
struct ScreenSubStates {
    uint32_t login = 0;    // 0 build, 1 connect, 2 run
    uint32_t channel = 0;  // 0 build, 1 run
    uint32_t lobby = 0;    // 0 first entry, 1 back from a room, 2 run
    uint32_t room = 0;     // 0 build, 3 run
};

enum : uint32_t { QuitSend = 0, QuitWait = 1, QuitDone = 2 };

// Hidden demo option (environment SUITE_SCREENSHOT_DIR, SUITE_EXIT_AFTER_MS):
// the back buffer as PNG files when the screen state changes, and a quit
// through the quit state after the given time.
struct ShellDemoOptions {
    std::string screenshotDir;   // empty: no screenshots
    uint32_t exitAfterMs = 0;    // 0: run until closed
    uint32_t everyMs = 0;        // 0: no shots besides each screen's first and settled one
    bool noteFirstFrame = false; // SUITE_NOTE_FIRST_FRAME: "first frame" on standard error (start-up timing)
};

struct DemoCaptureState {
    uint32_t startTime = 0;
    uint32_t seenState = 0xFFFFFFFFu;  // the state whose shots are being taken
    uint32_t changeTime = 0;
    uint32_t presentsAtChange = 0;
    int firstShotTaken = 0;
    int settledShotTaken = 0;
    int exitAsked = 0;
    int shotCounter = 0;
    uint32_t lastEveryShot = 0;
};

struct ShellState {
    const ClientProfile* profile = nullptr;

    plat::HWND mainWindow = 0;
    uintptr_t instance = 0;
    int32_t clientWidth = mainClientWidth;
    int32_t clientHeight = mainClientHeight;
    int destroyed = 0;       // WM_DESTROY arrived: every later message is answered with 0
    int appActive = 0;       // first parameter of the last WM_ACTIVATEAPP
    int tickEnabled = 0;     // 1 while no tick runs; appInit sets it
    int framePresented = 0;  // a screen presented its first frame

    // The main window's mouse; its key field is the last key (lastKey).
    MouseState mainMouse;
    ScreenHooks hooks;

    uint32_t screenState = 0;
    ScreenSubStates subStates;

    uint32_t quitStep = QuitSend;
    uint32_t quitSentTime = 0;

    // Made by appInit, ended by appShutdown.
    std::unique_ptr<SoundEventTable> soundEvents;
    std::thread soundThread;

    std::string commandLine;  // as rebuilt from argv
    LaunchArguments launch;
    Resources resources;

    std::unique_ptr<plat::SingleInstance> singleInstance;
    uint32_t presentCount = 0;  // frames presented so far
    ShellDemoOptions demo;
    DemoCaptureState demoCapture;

    ShellState();
    ~ShellState();
    ShellState(const ShellState&) = delete;
    ShellState& operator=(const ShellState&) = delete;
};

// The current shell.
ShellState& shell();
// Throws the current shell away for a fresh one (tests).
void shellReset();

// Installs a fresh shell for its lifetime and puts the earlier one back.
class ScopedShell {
public:
    ScopedShell();
    ~ScopedShell();
    ScopedShell(const ScopedShell&) = delete;
    ScopedShell& operator=(const ScopedShell&) = delete;
    ShellState& operator*() const { return *mine_; }
    ShellState* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<ShellState> mine_;
    ShellState* earlier_;
};

// Shortcuts the screens use.
inline MouseState& mainMouse() { return shell().mainMouse; }
inline uint32_t& lastKey() { return shell().mainMouse.key; }
inline ScreenSubStates& screenSubStates() { return shell().subStates; }
inline const ClientProfile& clientProfile() { return *shell().profile; }
inline const ScreenNumbers& screenNumbers() { return shell().profile->states; }
inline LaunchArguments& launchArguments() { return shell().launch; }
// The main window is the window the user works in (the cursor hooks ask
// this, not the application-active flag: a secondary window of the program
// in front keeps the flag set).
inline bool mainWindowInFront()
{
    plat::HWND w = shell().mainWindow;
    return w != 0 && plat::getForegroundWindow() == w;
}

} // namespace fw2d
