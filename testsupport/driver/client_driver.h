#pragma once
// The headless driver of a whole 2D client for integration tests: a program
// folder with the generated placeholder assets and the settings file, a
// fake game server on 127.0.0.1, the client started in-process with the
// launch line pointing at it, the test clock, and ticks run one by one
// without waiting. Input arrives as window messages; the test reads the
// screen state, the popup page, the back buffer and the message boxes.
#include "framework2d/shell/client_profile.h"
#include "peers/gameserver/game_server.h"
#include "platform/dialogs/message_box.h"
#include "platform/time/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw2d {

struct DriverOptions {
    std::string userId = "tester";
    std::string password = "secret";
    // Asset paths (as the program names them, e.g. "Sound\\ButtonOn.wav") to
    // delete from the generated folder before the start.
    std::vector<std::string> removeFiles;
    // Leave the settings file out of the program folder.
    bool withoutSettings = false;
    // Replaces the whole launch line (the part after the quoted program path).
    std::string launchArgumentsOverride;
    bool useOverride = false;
    // Answer of every message box.
    int boxAnswer = plat::IDOK;
    // Called for every message box while it is "open" (e.g. to pump events).
    std::function<void(const plat::MessageBoxRequest&)> onBox;
    // The server follows the client's test clock in lock step: its script's
    // limits count on that clock, and between ticks tickUntil waits until
    // the server has answered what the client sent instead of waiting real
    // time (see settle).
    bool lockStep = false;
};

class ClientDriver {
public:
    // Makes the program folder and the server (listening, not yet started).
    explicit ClientDriver(ClientProfile profile, DriverOptions options = {});
    ~ClientDriver();
    ClientDriver(const ClientDriver&) = delete;
    ClientDriver& operator=(const ClientDriver&) = delete;

    // Set the script and handlers here before start().
    peer::GameServer& server() { return *server_; }
    const std::filesystem::path& programFolder() const { return folder_; }
    plat::ManualClock& clock() { return clock_; }
    const std::vector<plat::MessageBoxRequest>& boxes() const;
    void clearBoxes();

    // Starts the server, then the client (clientStart); the result of the start.
    int start();
    bool started() const { return started_; }
    // The launch line given to the client (after the quoted program path).
    std::string launchArguments() const;

    // Delivers queued window and socket messages.
    void pump();
    // n ticks: the clock advances 71 ms, messages are pumped, appTick runs.
    void tick(int n = 1);
    // Ticks until the condition holds (checked after each tick), at most
    // maxTicks; between ticks lets the server answer (settle) and pumps, so
    // that the server's bytes arrive. True when it held.
    bool tickUntil(const std::function<bool()>& done, int maxTicks = 400);
    // Lets the server take in what the client has sent: in lock step, pumps
    // the client's waiting messages, then waits until the server has read
    // what was sent, answered it and gone as far as its script goes at the
    // client's time; otherwise a little real time.
    void settle();

    uint32_t screenState() const;
    // The popup's current page key (popupNoPage when none).
    uint32_t popupPage() const;
    // A back buffer pixel (5-5-5); 0 outside.
    uint16_t pixel(int x, int y) const;
    // The main window (0 before the start or once destroyed).
    plat::HWND mainWindow() const;
    bool windowAlive() const;

    // Input as window messages to the main window; the polled pointer is
    // moved there too.
    void click(int x, int y);
    void moveMouse(int x, int y);
    void keyDown(uint32_t vk);
    // WM_CLOSE, as the system menu sends it.
    void closeWindow();
    // Makes the main window, or a window of another program, the one the
    // user works in (the foreground window).
    void bringMainWindowToFront();
    void bringOtherWindowToFront();
    // The pointer's shape over the main window.
    plat::CursorShape cursor() const;

private:
    struct Boxes;
    struct FreshState;
    ClientProfile profile_;
    DriverOptions options_;
    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    std::string previousRuntimeDir_;
    bool hadRuntimeDir_ = false;
    plat::ManualClock clock_{100000};
    // The client's time as the server last saw it, read on the server's thread.
    std::atomic<uint32_t> serverNow_{100000};
    // settle: the count of bytes sent that the server did not get in time.
    std::optional<uint16_t> unarrived_;
    std::unique_ptr<plat::ScopedClock> scopedClock_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<FreshState> fresh_;
    std::unique_ptr<peer::GameServer> server_;
    std::vector<std::string> argStorage_;
    std::vector<char*> argv_;
    bool started_ = false;
    plat::HWND otherWindow_ = 0;
};

} // namespace fw2d
