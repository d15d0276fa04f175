// The billiards client's road with the real program under X: the fake
// launcher starts Tovacue against the demo server; handshake, login, the
// waiting room, the tour into a room and a game against the robot, the
// robot's shots drawn and finished by the client's own physics (each report
// bit for bit what shotrun says), the quit, the exit code and WM_PIPE_CLOSED
// at the launcher. Variants: a launcher that closes before writing or gives
// no pipes, a server of another version, a server that goes away.
#include "billiards/app/tests/shotrun_outcomes.h"
#include "billiards/physics/shot_text.h"
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace billiards {
namespace {

namespace fs = std::filesystem;

const std::string kGameFolder = std::string(SUITE_BUILD_DIR) + "/games/billiards";
const std::string kProgram = kGameFolder + "/Tovacue";

class TovacueRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(plat::applicationInit());
        // The child answers its own boxes and plays without a sound device.
        setenv("SUITE_AUTO_ANSWER", "ok", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display: the program runs under Xvfb";
        ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    }

    peer::FakeLaunch launch(int port)
    {
        peer::FakeLaunch l;
        l.program = kProgram;
        l.folder = kGameFolder;
        l.userId = "road";
        l.port = port;
        l.handshakeMs = 20000;
        return l;
    }

    // A demo world that walks the idle client into a game at once.
    static peer::DemoOptions quickDemo()
    {
        peer::DemoOptions options;
        options.gameType = GameThreeBall;
        options.tourAfterMs = 300;
        options.tourStartAfterMs = 300;
        options.robotPauseMs = 100;
        return options;
    }

    // Pumps the launcher's loop until `done` holds, the game ends or the time is up.
    static bool waitUntil(peer::FakeLauncher& launcher, const std::function<bool()>& done, int seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < until)
            if (launcher.waitForExit(50))
                return done();
        return done();
    }

    static std::vector<int32_t> codes(const std::vector<peer::ReceivedBlock>& got)
    {
        std::vector<int32_t> out;
        for (const peer::ReceivedBlock& b : got)
            out.push_back(b.code);
        return out;
    }
};

TEST_F(TovacueRoadTest, FromTheHandshakeThroughTheRobotsShotsToWmPipeClosed)
{
    peer::BilliardsServer server;
    ASSERT_TRUE(server.listenInBand(GameThreeBall));
    peer::DemoWorld world(quickDemo());
    server.setWorld(&world);
    server.start();

    peer::FakeLauncher launcher(launch(server.port()));
    ASSERT_TRUE(launcher.start()) << launcher.failure();
    EXPECT_NE(launcher.gameWindow(), 0u);

    // The tour takes the idle client into a game; the robot shoots first and
    // the client runs each of its shots to the end on its table.
    const auto finishedShots = [&] {
        int n = 0;
        for (const peer::DemoWorld::ShotLog& log : world.shotLog())
            for (const auto& end : log.ends)
                n += end.first == "road";
        return n;
    };
    ASSERT_TRUE(waitUntil(launcher, [&] { return finishedShots() >= 1; }, 90)) << "no shot was finished";

    // The launcher's cancel: CM_QUIT, the session's end, the exit code 1.
    ASSERT_TRUE(launcher.postCloseToGame());
    ASSERT_TRUE(launcher.waitForExit(20000));
    EXPECT_EQ(launcher.exitCode(), 1u);
    EXPECT_EQ(launcher.pipeClosedHeard(), 1);
    server.stop();

    std::vector<peer::ReceivedBlock> got = server.received();
    ASSERT_FALSE(got.empty());
    LoginRequest login;
    decode(got.front().block, login);
    EXPECT_EQ(got.front().code, CM_LOGIN);
    EXPECT_EQ(login, (LoginRequest{"road", GameThreeBall}));
    EXPECT_EQ(got.back().code, CM_QUIT);

    // Each shot the client finished, against shotrun.
    expectShotReportsAsShotrun(world, "road", 1);
}

// A player's road by real input under X (the frame sits at the screen's
// corner in the bare X server, so view points are screen points): the
// login's notice answered, a room made through the new-room dialog, the game
// asked for and started by the table buttons with the cursor freed by Esc,
// then, on the own turn, a stroke with Ctrl held: the mouse pulled back and
// pushed forward past the ball sends CM_SHOT, the echo runs it and the
// client's report of it is shotrun's; giving up (with the room's give-up
// mode on) ends the game, the room is left and the program quits.
TEST_F(TovacueRoadTest, ARoomMadeByClicksAGameStartedByItsButtonsAndAnOwnStroke)
{
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "no xdotool";
    peer::BilliardsServer server;
    ASSERT_TRUE(server.listenInBand(GameThreeBall));
    peer::DemoOptions options = quickDemo();
    options.tourAfterMs = 0;
    options.targetPoints = 50;  // the robot misses before it wins
    peer::DemoWorld world(options);
    server.setWorld(&world);
    server.start();
    peer::FakeLauncher launcher(launch(server.port()));
    ASSERT_TRUE(launcher.start()) << launcher.failure();

    const auto xdo = [&](const std::string& args) {
        EXPECT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
        launcher.waitForExit(300);
    };
    const auto sent = [&](int32_t code) {
        for (const peer::ReceivedBlock& b : server.received())
            if (b.code == code)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_LOGIN); }, 20));
    launcher.waitForExit(2500);  // the start-up ends full screen

    xdo("mousemove 282 110 click 1");  // the notice's button
    xdo("mousemove 120 90 click 1");   // the empty room 1: the new-room dialog
    launcher.waitForExit(1000);
    xdo("mousemove 400 195 click 1");  // its title
    xdo("type --delay 30 road");
    xdo("mousemove 452 329 click 1");  // create
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_CREATE_ROOM); }, 10)) << "no room was made";
    launcher.waitForExit(2000);  // the robot joins and asks for the game

    xdo("key Escape");                      // the cursor is free for the buttons
    xdo("mousemove 764 541 click 1");       // ask for the game
    launcher.waitForExit(1500);
    xdo("mousemove 760 545 mousemove 764 541 click 1");  // start it
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_GAME_START); }, 10)) << "the game was not started";

    ASSERT_TRUE(waitUntil(launcher, [&] { return world.shooterName() == "road"; }, 90)) << "no own turn came";
    launcher.waitForExit(1000);
    // The game's start captured the cursor again: a stroke with Ctrl held.
    xdo("keydown ctrl");
    for (int y : {400, 410, 425, 440, 455})
        xdo("mousemove 400 " + std::to_string(y));
    xdo("mousemove 400 380");
    xdo("keyup ctrl");
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_SHOT); }, 10)) << "the stroke sent no shot";
    ShotMessage shot;
    for (const peer::ReceivedBlock& b : server.received())
        if (b.code == CM_SHOT)
            decode(b.block, shot);
    EXPECT_GT(shot.power, 0);
    // The shot comes back from the server and the client reports where it ended.
    const auto ownShotFinished = [&] {
        for (const peer::DemoWorld::ShotLog& log : world.shotLog())
            if (log.shooter == "road" && !log.ends.empty())
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(launcher, ownShotFinished, 30)) << "the own shot was not finished";

    // Giving up, once the room allows it, ends the game (the winner and the
    // money); then the room is left.
    launcher.waitForExit(1000);
    xdo("key Escape");
    xdo("mousemove 760 575 mousemove 765 580 click 1");
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_GIVEUP_MODE); }, 10)) << "no give-up mode";
    launcher.waitForExit(1000);
    xdo("mousemove 760 545 mousemove 764 541 click 1");
    ASSERT_TRUE(waitUntil(launcher, [&] { return world.gamesFinished() == 1; }, 15))
        << "giving up did not end the game; sent: " << ::testing::PrintToString(codes(server.received()));
    launcher.waitForExit(1500);
    xdo("mousemove 760 575 mousemove 765 580 click 1");
    ASSERT_TRUE(waitUntil(launcher, [&] { return sent(CM_LEAVE); }, 10)) << "the room was not left";
    launcher.waitForExit(1000);

    ASSERT_TRUE(launcher.postCloseToGame());
    ASSERT_TRUE(launcher.waitForExit(20000));
    EXPECT_EQ(launcher.exitCode(), 1u);
    EXPECT_EQ(launcher.pipeClosedHeard(), 1);
    server.stop();
    EXPECT_EQ(codes(server.received()).back(), CM_QUIT);
    expectShotReportsAsShotrun(world, "road", 2);
}

TEST_F(TovacueRoadTest, ALauncherThatClosesBeforeWritingEndsTheGameWithoutAWord)
{
    for (auto variant : {peer::FakeLaunch::Variant::CloseBeforeWriting, peer::FakeLaunch::Variant::NoPipes}) {
        peer::FakeLaunch l = launch(7100);
        l.variant = variant;
        peer::FakeLauncher launcher(l);
        EXPECT_FALSE(launcher.start());
        ASSERT_TRUE(launcher.waitForExit(15000));
        EXPECT_EQ(launcher.exitCode(), 0u);
        EXPECT_EQ(launcher.pipeClosedHeard(), 0) << "no launcher window, nothing posted";
    }
}

// A server of another version refuses the login: the client says so, shuts
// down and ends by itself.
TEST_F(TovacueRoadTest, AnotherVersionEndsTheClientAfterItsLogin)
{
    peer::BilliardsServer server;
    ASSERT_TRUE(server.listenInBand(GameThreeBall));
    peer::DemoOptions options = quickDemo();
    options.version = "0.99.000";
    peer::DemoWorld world(options);
    server.setWorld(&world);
    server.start();
    peer::FakeLauncher launcher(launch(server.port()));
    ASSERT_TRUE(launcher.start()) << launcher.failure();
    ASSERT_TRUE(launcher.waitForExit(20000)) << "the client did not end";
    EXPECT_EQ(launcher.exitCode(), 1u);
    EXPECT_EQ(launcher.pipeClosedHeard(), 1);
    server.stop();
    EXPECT_EQ(codes(server.received()).front(), CM_LOGIN);
}

// The server goes away: the client stays up without a connection ("서버 접속
// 해제" on its screen) and the launcher's close then ends it at once.
TEST_F(TovacueRoadTest, AServerThatGoesAwayLeavesTheClientToBeClosed)
{
    auto server = std::make_unique<peer::BilliardsServer>();
    ASSERT_TRUE(server->listenInBand(GameThreeBall));
    peer::DemoOptions options = quickDemo();
    options.tourAfterMs = 0;
    peer::DemoWorld world(options);
    server->setWorld(&world);
    server->start();
    peer::FakeLauncher launcher(launch(server->port()));
    ASSERT_TRUE(launcher.start()) << launcher.failure();
    ASSERT_TRUE(server->waitFor([](const std::vector<peer::ReceivedBlock>& got) { return !got.empty(); }, 20000));
    // A moment in the waiting room, then the server closes every connection.
    EXPECT_FALSE(launcher.waitForExit(1000));
    server->stop();
    server.reset();
    EXPECT_FALSE(launcher.waitForExit(1500)) << "the client ended by itself";
    ASSERT_TRUE(launcher.postCloseToGame());
    ASSERT_TRUE(launcher.waitForExit(10000));
    EXPECT_EQ(launcher.exitCode(), 1u);
    EXPECT_EQ(launcher.pipeClosedHeard(), 1);
}

} // namespace
} // namespace billiards
