#pragma once
// The road of a person at an X display, shared by the display tests: the
// real Tovacue started by the fake launcher against the demo billiards
// server, under a window manager, given input only through the X server
// (xdotool), and judged only by what the server received (with the wall
// time of each block), what the X server says of the window and the
// pointer, and the pixels on the screen.
#include "billiards/app/tests/display/x_server.h"
#include "billiards/protocol/client_records.h"
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace billiards::display {

using WallClock = std::chrono::steady_clock;

// The user the launcher starts the game as.
inline constexpr const char* kPlayer = "road";

// The buttons of the caption bar: their centres on the picture.
inline constexpr int kBarY = 11;
inline constexpr int kHelpX = 682, kMinimiseX = 712, kMaximiseX = 742, kCloseX = 772;

// The aim's direction seen from the cue ball, in degrees. The aim point of
// CM_AIM and CM_SHOT is in the scene's units: 1.6 of them make a table unit.
inline double aimDirection(float aimX, float aimY, float ballX, float ballY)
{
    return std::atan2(double(aimY) * 1.6 - ballY, double(aimX) * 1.6 - ballX) * 180.0 / M_PI;
}

// How far the aim turned from one direction to another, in degrees.
inline double turnBetween(double from, double to)
{
    const double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

// A pixel of the hand's move across turns the aim by 1/500 of a radian.
inline constexpr double kPixelTurn = 180.0 / M_PI / 500.0;

// The demo world as the test watches it: the wall time at which each block
// reached the server and at which the turn went to the player, and, when
// asked, a CM_QUIT that is never answered.
class WatchedWorld final : public peer::ServerWorld {
public:
    explicit WatchedWorld(const peer::DemoOptions& options);

    peer::DemoWorld& demo() { return demo_; }
    const peer::DemoWorld& demo() const { return demo_; }
    void leaveQuitUnanswered() { answerQuit_ = false; }
    // The answer to the next leave reservation waits until the test lets it
    // go (any thread): the test chooses the moment the picture changes.
    void holdLeaveReserveAnswer();
    void answerLeaveReserve() { answerHeld_ = true; }

    struct Arrival {
        int32_t code = 0;
        GameBlock block{};
        WallClock::time_point at;
    };
    // Every block of the player's client, in order (any thread).
    std::vector<Arrival> arrivals() const;
    // When the turn last went to the player (any thread).
    std::optional<WallClock::time_point> playerTurnAt() const;

    void onConnect(peer::BilliardsServer& server, int client) override;
    void onBlock(peer::BilliardsServer& server, int client, const peer::ReceivedBlock& block) override;
    void onDisconnect(peer::BilliardsServer& server, int client) override;
    void onTick(peer::BilliardsServer& server, uint32_t nowMs) override;

private:
    void noteTurn();

    peer::DemoWorld demo_;
    bool answerQuit_ = true;
    std::atomic<bool> holdLeaveReserve_{false};
    std::atomic<bool> answerHeld_{false};
    std::optional<std::pair<int, peer::ReceivedBlock>> heldLeaveReserve_;  // the server's thread only
    bool playerShoots_ = false;
    mutable std::mutex mutex_;
    std::vector<Arrival> arrivals_;
    std::optional<WallClock::time_point> playerTurnAt_;
};

// A window manager on the display for the time of a test program, unless
// one runs already: full screen, minimised and restored are its states.
class WindowManagerOnDisplay {
public:
    // Empty when it runs; otherwise why not.
    std::string ensure();
    void stop();

private:
    plat::Process manager_;
};

// An X server of the test's own with a second screen, large enough for the
// picture at a scale of 2 (2048 x 1536), on which the program then plays:
// while it runs, DISPLAY names that screen (":N.1"), for the program, the
// window manager, xdotool and the test's own look at the screen alike.
class SecondScreenServer {
public:
    static constexpr int kScreen = 1;
    // Empty when it runs; otherwise why not.
    std::string start();
    // DISPLAY back as it was.
    void stop();

private:
    plat::Process server_;
    std::string displayBefore_;
};

class TovacueAtDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A demo world that takes no tour, with a robot that joins a made room
    // at once and misses its shots, so that the turn comes to the player.
    static peer::DemoOptions demoOptions();
    // The server with `options`, the game started through the launcher,
    // logged in and full screen after its start-up; its window found.
    void startTovacue(const peer::DemoOptions& options);

    // The launcher's loop runs while the test waits (real time).
    void pump(int ms);
    bool waitUntil(const std::function<bool()>& done, int ms);
    // Still running after `ms`, or ended.
    bool gameEnded(int ms = 0);

    // Where the program's 800 x 600 picture sits on the screen: centred in
    // its window, as the X server places the window now (pictureScale
    // device pixels to a pixel of the picture).
    ScreenPoint pictureOrigin();
    ScreenPoint screenPoint(int pictureX, int pictureY);

    // A person's hand, through the X server.
    void xdo(const std::vector<std::string>& args);
    void moveTo(int pictureX, int pictureY);
    void clickAt(int pictureX, int pictureY, int button = 1);
    // A click of the left button without a move, its press held `pressMs`:
    // with 0 the press and the release reach the X server together, as a
    // touchpad's tap brings them.
    void tapAt(int pictureX, int pictureY, int pressMs);
    void moveBy(int dx, int dy);
    void typeText(const std::string& text);
    void pressKey(const std::string& key);

    // What the server received from the player's client.
    std::vector<WatchedWorld::Arrival> arrivals(int32_t code) const;
    bool sent(int32_t code) const { return !arrivals(code).empty(); }
    std::vector<int32_t> codesSent() const;
    // The server received this chat line from the player within ms.
    bool chatArrived(const std::string& text, int ms = 5000);

    // The road's first steps, as a person takes them.
    void dismissNotice();
    void makeRoom(const std::string& title);
    // The cursor freed (Esc), the game asked for and started by the table's
    // buttons; the robot's first shot runs; true once the turn is the player's.
    bool startGameAndWaitForTurn();

    // The picture as the screen shows it, saved as build/screens/display/NAME.png.
    void screenshot(const std::string& name);
    // A rectangle of the picture as the screen shows it now.
    ScreenPixels pictureArea(int pictureX, int pictureY, int width, int height);

    // The first aim the client reports once `after` has passed (within 3 s).
    std::optional<AimRequest> aimReportedAfter(WallClock::time_point after);
    // Where the player's cue ball rests after the robot's last shot
    // (each player of three-ball has a cue ball of their own); false before.
    bool playerCueBallAfterTheRobot(int& cue, float& x, float& y);

    XServer x;
    // Device pixels to a pixel of the picture: the program's scale factor.
    int pictureScale = 1;
    // The screen of the display the pointer is put on by absolute moves
    // (xdotool's own default is the first).
    int screenNumber = 0;
    unsigned long window = 0;
    std::unique_ptr<peer::BilliardsServer> server;
    std::unique_ptr<WatchedWorld> world;
    std::unique_ptr<peer::FakeLauncher> launcher;
};

} // namespace billiards::display
