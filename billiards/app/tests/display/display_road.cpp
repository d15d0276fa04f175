/*
 * Runs the real game program against a demo server on an X display and gives display tests the
 * means to act on it and look at it. startTovacue brings up the server, the watched world and the
 * launcher in that order, and TearDown takes them down from the launcher back to the world. Input
 * goes out through xdotool processes at picture coordinates that are turned into screen
 * coordinates from the window's present place. The server's thread records arriving blocks and
 * turn changes under a mutex, and the test's thread polls copies of them through waitUntil, which
 * keeps the launcher's loop running meanwhile. A window manager must run before the game starts,
 * since the start-up is expected to end full screen.
 */
#include "billiards/app/tests/display/display_road.h"

#include "billiards/physics/game_type.h"
#include "platform/window/window.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace billiards::display {
namespace {

// These strings are built at start-up in the order they stand here; kProgram reads kGameFolder, so
// it must stay below it.
const std::string kGameFolder = std::string(SUITE_BUILD_DIR) + "/games/billiards";
const std::string kProgram = kGameFolder + "/Tovacue";
const std::string kScreens = std::string(SUITE_BUILD_DIR) + "/screens/display";
// The size in the picture's own pixels; pictureOrigin and screenshot multiply it by pictureScale
// to get device pixels.
constexpr int kPictureWidth = 800, kPictureHeight = 600;

// One window manager for the whole test program (each CTest test is one
// program run).
WindowManagerOnDisplay& sharedManager()
{
    // Made at the first call and kept until the program ends, so that SetUpTestSuite and
    // TearDownTestSuite work on the same manager process.
    static WindowManagerOnDisplay manager;
    return manager;
}

// Runs a tool from PATH with its arguments as they are (no shell); its exit
// code, or -1 when it could not run or took too long.
int runTool(const std::vector<std::string>& argv, uint32_t ms = 10000)
{
    plat::ProcessStart spec;
    spec.argv = argv;
    spec.searchPath = true;
    plat::Process p;
    if (!p.start(spec))
        return -1;
    // A tool that hangs is killed at the time limit, so that one stuck xdotool call fails its step
    // and does not hold up the whole test.
    if (!p.waitForExit(ms)) {
        p.kill();
        return -1;
    }
    uint32_t code = 0;
    p.exitCode(code);
    return static_cast<int>(code);
}

} // namespace

// ---- the watched world ----

WatchedWorld::WatchedWorld(const peer::DemoOptions& options) : demo_(options) {}

std::vector<WatchedWorld::Arrival> WatchedWorld::arrivals() const
{
    // The server's thread may append at this moment, so the list is copied under the lock and the
    // caller searches its own copy.
    std::lock_guard lock(mutex_);
    return arrivals_;
}

std::optional<WallClock::time_point> WatchedWorld::playerTurnAt() const
{
    std::lock_guard lock(mutex_);
    return playerTurnAt_;
}

void WatchedWorld::onConnect(peer::BilliardsServer& server, int client) { demo_.onConnect(server, client); }

void WatchedWorld::onBlock(peer::BilliardsServer& server, int client, const peer::ReceivedBlock& block)
{
    {
        // The block is recorded before it is answered, so a CM_QUIT left unanswered or a held
        // CM_LEAVE_RESERVE still counts as sent. The lock ends with this scope because noteTurn
        // below may take the same mutex, which cannot be locked twice by one thread.
        std::lock_guard lock(mutex_);
        arrivals_.push_back(Arrival{block.code, block.block, WallClock::now()});
    }
    if (block.code == CM_QUIT && !answerQuit_)
        return;
    // Clearing the flag here makes one request hold one answer; a later CM_LEAVE_RESERVE passes
    // straight on unless the test asks again. The client's number is kept with the block because
    // onTick hands both to the demo world later.
    if (block.code == CM_LEAVE_RESERVE && holdLeaveReserve_) {
        holdLeaveReserve_ = false;
        heldLeaveReserve_ = std::make_pair(client, block);
        return;
    }
    demo_.onBlock(server, client, block);
    noteTurn();
}

void WatchedWorld::onDisconnect(peer::BilliardsServer& server, int client) { demo_.onDisconnect(server, client); }

void WatchedWorld::holdLeaveReserveAnswer()
{
    // The old release is cleared before the hold is set. In the other order, a release left from
    // an earlier hold could let the new answer go at the next tick.
    answerHeld_ = false;
    holdLeaveReserve_ = true;
}

void WatchedWorld::onTick(peer::BilliardsServer& server, uint32_t nowMs)
{
    // The release flag is set from the test's thread, but the held block is answered here, on the
    // server's tick, so the demo world gets it from the same thread as its other blocks. A release
    // given before the request arrives stays set, and the answer then goes out at the first tick
    // after it.
    if (heldLeaveReserve_ && answerHeld_) {
        const auto [client, block] = *heldLeaveReserve_;
        heldLeaveReserve_.reset();
        demo_.onBlock(server, client, block);
    }
    demo_.onTick(server, nowMs);
    noteTurn();
}

void WatchedWorld::noteTurn()
{
    // Right after the call that sent the turn message.
    const bool shoots = demo_.shooterName() == kPlayer;
    // The time is taken on the change from another shooter to the player. While the player goes on
    // shooting, the calls that follow leave it alone, so playerTurnAt gives the start of the run
    // of shots and not the latest tick.
    if (shoots && !playerShoots_) {
        std::lock_guard lock(mutex_);
        playerTurnAt_ = WallClock::now();
    }
    playerShoots_ = shoots;
}

// ---- the window manager ----

std::string WindowManagerOnDisplay::ensure()
{
    // This connection stays open until the manager runs: an X server that
    // resets when its last client goes (the previous test program's) refuses
    // a client that connects meanwhile.
    XServer x;
    if (!x.open())
        return "no X display";
    // A manager that runs already is used as it is; manager_ is then not started, and stop()
    // leaves that foreign process alone.
    if (x.windowManagerRunning())
        return {};
    plat::ProcessStart spec;
    spec.argv = {"openbox", "--sm-disable"};
    spec.searchPath = true;
    if (!manager_.start(spec))
        return "openbox could not be started (scripts/bootstrap installs it)";
    // Starting the process does not mean it manages windows yet, so its announcement is polled:
    // 100 rounds of 50 ms, about 5 seconds at most.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (x.windowManagerRunning())
            return {};
    }
    return "openbox did not announce itself on the display";
}

void WindowManagerOnDisplay::stop()
{
    if (!manager_.started())
        return;
    // The manager is asked to end and has 3 seconds for it before it is killed.
    manager_.terminate();
    if (!manager_.waitForExit(3000))
        manager_.kill();
}

// ---- an X server of the test's own ----

std::string SecondScreenServer::start()
{
    // The server picks a free display number and writes it to the pipe.
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe for the X server's display number";
    plat::ProcessStart spec;
    // With -noreset the server keeps its state when its last client leaves, which happens between
    // one short xdotool run and the next if nothing else is connected. The second screen holds the
    // 1600 x 1200 device pixels of a picture at scale 2.
    spec.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset",
                 "-screen", "0", "640x480x24", "-screen", std::to_string(kScreen), "2048x1536x24"};
    spec.searchPath = true;
    // The child writes to this descriptor by its number, so it has to be handed over open under
    // the same number that stands in the arguments.
    spec.handedDescriptors = {fds[1]};
    const bool started = server_.start(spec);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    // Reads byte by byte up to the newline. The test's own write end is closed by now, so if the
    // server dies without a word the read meets the end of the pipe and the loop stops instead of
    // waiting for ever.
    while (started && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (!started || number.empty())
        return "Xvfb with a second screen could not be started (scripts/bootstrap installs it)";
    if (const char* before = std::getenv("DISPLAY"))
        displayBefore_ = before;
    // For display number 7 this gives ":7.1". It has to be set before the game, the window manager
    // or xdotool starts, because they take the display from the environment they inherit.
    setenv("DISPLAY", (":" + number + "." + std::to_string(kScreen)).c_str(), 1);
    return {};
}

void SecondScreenServer::stop()
{
    if (!server_.started())
        return;
    server_.terminate();
    if (!server_.waitForExit(3000))
        server_.kill();
    setenv("DISPLAY", displayBefore_.c_str(), 1);
}

// ---- the fixture ----

void TovacueAtDisplay::SetUpTestSuite()
{
    ASSERT_TRUE(plat::applicationInit());
    // The child answers its own system boxes and plays without a sound
    // device; the painted boxes of the view are answered by clicks.
    setenv("SUITE_AUTO_ANSWER", "ok", 1);
    // Set in the test's own environment before the launcher starts, so that the game inherits it.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Without a display no manager is started and the suite does not fail here; SetUp then skips
    // its tests one by one.
    if (std::getenv("DISPLAY") != nullptr) {
        const std::string why = sharedManager().ensure();
        ASSERT_TRUE(why.empty()) << why;
    }
}

void TovacueAtDisplay::TearDownTestSuite() { sharedManager().stop(); }

void TovacueAtDisplay::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display: the display tests run under Xvfb";
    ASSERT_TRUE(x.open());
    // Running the tool once shows that it can be found and started, so a missing xdotool is
    // reported here and not as a row of failed clicks later.
    ASSERT_EQ(runTool({"xdotool", "version"}), 0) << "xdotool is missing (scripts/bootstrap installs it)";
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
}

void TovacueAtDisplay::TearDown()
{
    // Taken first, while the game still runs and its window can still be grabbed.
    if (HasFailure() && window)
        screenshot(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-at-failure");
    // The close is posted while the server still runs, so the game can still exchange blocks with
    // it on its way out. The game gets 8 seconds before the launcher is dropped.
    if (launcher && launcher->exitCode() == plat::STILL_ACTIVE) {
        launcher->postCloseToGame();
        launcher->waitForExit(8000);
    }
    launcher.reset();
    // The server holds a bare pointer to the world, so it is stopped and destroyed before the
    // world goes.
    if (server)
        server->stop();
    server.reset();
    world.reset();
}

peer::DemoOptions TovacueAtDisplay::demoOptions()
{
    peer::DemoOptions options;
    options.gameType = GameThreeBall;
    options.tourAfterMs = 0;
    options.robotPauseMs = 100;
    options.robotMisses = true;
    options.targetPoints = 50;
    return options;
}

void TovacueAtDisplay::startTovacue(const peer::DemoOptions& options)
{
    server = std::make_unique<peer::BilliardsServer>();
    // Listening comes first because the launcher below needs the port, and the world is set before
    // start() so that the first client already finds it. An ASSERT here leaves just this function,
    // so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(server->listenInBand(options.gameType));
    world = std::make_unique<WatchedWorld>(options);
    server->setWorld(world.get());
    server->start();

    peer::FakeLaunch l;
    l.program = kProgram;
    l.folder = kGameFolder;
    l.userId = kPlayer;
    l.port = server->port();
    l.handshakeMs = 20000;
    launcher = std::make_unique<peer::FakeLauncher>(l);
    ASSERT_TRUE(launcher->start()) << launcher->failure();
    ASSERT_TRUE(waitUntil([&] { return sent(CM_LOGIN); }, 20000)) << "no login";
    // The start-up ends in full screen; its window is then the one to find.
    waitUntil(
        [&] {
            window = x.findWindow("Tovacue");
            return window && x.viewable(window) && x.netWmState(window).count("_NET_WM_STATE_FULLSCREEN");
        },
        8000);
    ASSERT_NE(window, 0u) << "no window titled Tovacue on the display";
    pump(1000);
}

void TovacueAtDisplay::pump(int ms)
{
    // Waiting through the launcher keeps its loop served; a plain sleep is enough while there is
    // no launcher yet.
    if (launcher)
        launcher->waitForExit(static_cast<uint32_t>(ms));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TovacueAtDisplay::waitUntil(const std::function<bool()>& done, int ms)
{
    const auto until = WallClock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the clock, so one that holds already returns true without a
    // wait, even with ms at 0. A slow condition can overrun the limit, since the clock is read
    // between two tests of it.
    while (!done()) {
        if (WallClock::now() >= until)
            return false;
        pump(20);
    }
    return true;
}

bool TovacueAtDisplay::gameEnded(int ms)
{
    return launcher && launcher->waitForExit(static_cast<uint32_t>(ms));
}

ScreenPoint TovacueAtDisplay::pictureOrigin()
{
    // The place is asked for anew at each call, so points stay right after the window is dragged
    // or restored. A full-screen window of 2048 x 1536 at scale 2 gives (2048 - 1600) / 2 = 224
    // and (1536 - 1200) / 2 = 168; an 800 x 600 window at scale 1 gives its own corner.
    const ScreenRect r = x.placeOf(window);
    return {r.x + (r.width - kPictureWidth * pictureScale) / 2, r.y + (r.height - kPictureHeight * pictureScale) / 2};
}

ScreenPoint TovacueAtDisplay::screenPoint(int pictureX, int pictureY)
{
    const ScreenPoint o = pictureOrigin();
    return {o.x + pictureX * pictureScale, o.y + pictureY * pictureScale};
}

void TovacueAtDisplay::xdo(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string line;
    for (const std::string& a : args)
        line += " " + a;
    // A failed tool marks the test as failed but lets it go on, so the checks after it still
    // report what they see.
    EXPECT_EQ(runTool(argv), 0) << "xdotool" << line;
}

void TovacueAtDisplay::moveTo(int pictureX, int pictureY)
{
    const ScreenPoint p = screenPoint(pictureX, pictureY);
    xdo({"mousemove", "--screen", std::to_string(screenNumber), std::to_string(p.x), std::to_string(p.y)});
    pump(60);
}

void TovacueAtDisplay::clickAt(int pictureX, int pictureY, int button)
{
    // As a hand does it: onto the spot, a rest, press, a rest, release.
    moveTo(pictureX - 3, pictureY - 2);
    // Coming from 3 pixels left and 2 up makes the pointer really move, even when it rested on the
    // spot before.
    moveTo(pictureX, pictureY);
    xdo({"mousedown", std::to_string(button)});
    pump(80);
    xdo({"mouseup", std::to_string(button)});
    pump(250);
}

void TovacueAtDisplay::tapAt(int pictureX, int pictureY, int pressMs)
{
    moveTo(pictureX, pictureY);
    // Press, sleep and release go to one xdotool run, so the time to start a second process does
    // not lengthen the press. Its sleep counts in seconds: 80 ms becomes 0.080000.
    if (pressMs > 0)
        xdo({"mousedown", "1", "sleep", std::to_string(pressMs / 1000.0), "mouseup", "1"});
    else
        xdo({"mousedown", "1", "mouseup", "1"});
    pump(100);
}

void TovacueAtDisplay::moveBy(int dx, int dy)
{
    // The "--" ends the options, so that a negative distance is not read as one. The distance is
    // in device pixels, without pictureScale.
    xdo({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
    pump(60);
}

void TovacueAtDisplay::typeText(const std::string& text)
{
    xdo({"type", "--delay", "40", text});
    pump(150);
}

void TovacueAtDisplay::pressKey(const std::string& key)
{
    xdo({"key", key});
    pump(200);
}

std::vector<WatchedWorld::Arrival> TovacueAtDisplay::arrivals(int32_t code) const
{
    std::vector<WatchedWorld::Arrival> out;
    // Before startTovacue has made the world nothing has arrived, so sent() is simply false.
    if (!world)
        return out;
    for (const WatchedWorld::Arrival& a : world->arrivals())
        if (a.code == code)
            out.push_back(a);
    return out;
}

bool TovacueAtDisplay::chatArrived(const std::string& text, int ms)
{
    return waitUntil(
        [&] {
            // The search covers the chat since the start of the game, so a test that sends the
            // same line twice finds the first one again.
            for (const WatchedWorld::Arrival& a : arrivals(CM_CHAT)) {
                ChatRequest r;
                decode(a.block, r);
                if (r.text == text)
                    return true;
            }
            return false;
        },
        ms);
}

std::vector<int32_t> TovacueAtDisplay::codesSent() const
{
    std::vector<int32_t> out;
    if (world)
        for (const WatchedWorld::Arrival& a : world->arrivals())
            out.push_back(a.code);
    return out;
}

void TovacueAtDisplay::dismissNotice()
{
    // The notice after the login covers the waiting room; its one button.
    clickAt(282, 110);
    pump(300);
}

void TovacueAtDisplay::makeRoom(const std::string& title)
{
    clickAt(120, 90);  // the empty room 1: the new-room dialog
    pump(800);
    clickAt(400, 195);  // its title
    typeText(title);
    clickAt(452, 329);  // create
    ASSERT_TRUE(waitUntil([&] { return sent(CM_CREATE_ROOM); }, 10000))
        << "no room was made; sent: " << ::testing::PrintToString(codesSent());
    pump(1500);  // the robot joins and asks for the game
}

bool TovacueAtDisplay::startGameAndWaitForTurn()
{
    pressKey("Escape");  // the cursor is free for the table's buttons
    // The table's button at (744, 521) starts the game once the robot has
    // asked for it; a click that finds it not ready is made again.
    for (int click = 0; click < 3 && !sent(CM_GAME_START); ++click) {
        // Up to three clicks with 1.5 seconds after each; the loop looks at what was sent before
        // it clicks again, so a start that went through is not followed by another click.
        clickAt(764, 541);
        waitUntil([&] { return sent(CM_GAME_START); }, 1500);
    }
    if (!sent(CM_GAME_START)) {
        ADD_FAILURE() << "the game was not started; sent: " << ::testing::PrintToString(codesSent());
        return false;
    }
    // The robot's shot runs to its end on the client's table.
    if (!waitUntil([&] { return world->playerTurnAt().has_value(); }, 40000)) {
        ADD_FAILURE() << "the turn never came to the player";
        return false;
    }
    return true;
}

ScreenPixels TovacueAtDisplay::pictureArea(int pictureX, int pictureY, int width, int height)
{
    const ScreenPoint p = screenPoint(pictureX, pictureY);
    return x.grab({p.x, p.y, width, height});
}

std::optional<AimRequest> TovacueAtDisplay::aimReportedAfter(WallClock::time_point after)
{
    std::optional<AimRequest> found;
    waitUntil(
        [&] {
            for (const WatchedWorld::Arrival& a : arrivals(CM_AIM))
                if (a.at >= after) {
                    // The search ends at the first report in time, even if it cannot be decoded;
                    // the result is then empty, as it is after 3 seconds without a report.
                    AimRequest r;
                    if (decode(a.block, r))
                        found = r;
                    return true;
                }
            return false;
        },
        3000);
    return found;
}

bool TovacueAtDisplay::playerCueBallAfterTheRobot(int& cue, float& bx, float& by)
{
    bool found = false;
    // The loop runs to the end of the log, so the last finished shot of the other player wins.
    // With two cue balls numbered 0 and 1, 1 - cueBall is the player's own. Without such a shot
    // the three outputs stay as they were.
    for (const peer::DemoWorld::ShotLog& log : world->demo().shotLog())
        if (log.shooter != kPlayer && !log.ends.empty()) {
            cue = 1 - log.setup.cueBall;
            bx = log.ends.front().second.x[cue];
            by = log.ends.front().second.y[cue];
            found = true;
        }
    return found;
}

void TovacueAtDisplay::screenshot(const std::string& name)
{
    const ScreenPoint o = pictureOrigin();
    // The corner is kept on the screen when the window hangs over its left or top edge: an origin
    // of (-20, 30) is grabbed from (0, 30).
    const ScreenRect area{std::max(o.x, 0), std::max(o.y, 0), kPictureWidth * pictureScale,
                          kPictureHeight * pictureScale};
    const ScreenPixels pixels = x.grab(area);
    // A grab that gave nothing leaves no file, and the test's result is not touched by it.
    if (pixels.rgb.empty())
        return;
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y)
        for (int px = 0; px < pixels.width; ++px)
            image.setPixel(px, y, 0xff000000u | pixels.at(px, y));
    std::filesystem::create_directories(kScreens);
    image.save(QString::fromStdString(kScreens + "/" + name + ".png"));
}

} // namespace billiards::display
