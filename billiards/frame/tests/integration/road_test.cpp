// The billiards client's road with the real program: the fake launcher
// starts Tovacue (the frame with the recording stand-in, taking its own
// turns) against the demo server; handshake, login, the tour into a room, a
// whole game against the robot, the quit, the exit code and WM_PIPE_CLOSED at
// the launcher. Every shot the client reports ends where shotrun says, bit
// for bit. The variants end at the handshake.
#include "billiards/physics/shot_text.h"
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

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
const std::string kShotrun = std::string(SUITE_BUILD_DIR) + "/tools/shotrun";

class RoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(plat::applicationInit());
        // The child answers its own boxes and takes its own turns.
        setenv("SUITE_AUTO_ANSWER", "ok", 1);
        setenv("TOVACUE_DOUBLE_AUTOPLAY", "1", 1);
    }

    peer::FakeLaunch launch(int port)
    {
        peer::FakeLaunch l;
        l.program = kProgram;
        l.folder = kGameFolder;
        l.userId = "road";
        l.port = port;
        l.handshakeMs = 10000;
        return l;
    }

    // The final positions shotrun gives for each shot, run over a file of them.
    std::vector<ShotCase> shotrun(const std::vector<ShotCase>& shots)
    {
        const fs::path file = fs::temp_directory_path() / ("road-shots-" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream out(file);
            for (const ShotCase& s : shots)
                out << formatShotCase(s);
        }
        std::string text;
        if (FILE* p = ::popen((kShotrun + " " + file.string()).c_str(), "r")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
                text.append(buf, n);
            ::pclose(p);
        }
        fs::remove(file);
        std::vector<ShotCase> outcomes;
        std::string error;
        EXPECT_TRUE(parseShotText(text, outcomes, error)) << error;
        return outcomes;
    }
};

TEST_F(RoadTest, FromTheHandshakeToWmPipeClosedWithAWholeGame)
{
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    peer::BilliardsServer server;
    ASSERT_TRUE(server.listenInBand(GameThreeBall));
    peer::DemoOptions options;
    options.gameType = GameThreeBall;
    options.tourAfterMs = 200;
    options.tourStartAfterMs = 300;
    options.robotPauseMs = 100;
    peer::DemoWorld world(options);
    server.setWorld(&world);
    server.start();

    peer::FakeLauncher launcher(launch(server.port()));
    ASSERT_TRUE(launcher.start()) << launcher.failure();
    EXPECT_NE(launcher.gameWindow(), 0u);

    // The tour takes the idle client into a game; it plays it to its end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (world.gamesFinished() < 1 && std::chrono::steady_clock::now() < until && !launcher.waitForExit(50)) {
    }
    ASSERT_EQ(world.gamesFinished(), 1) << "the game did not end";

    // The launcher's cancel: CM_QUIT, the session's end, the exit code 1.
    ASSERT_TRUE(launcher.postCloseToGame());
    ASSERT_TRUE(launcher.waitForExit(15000));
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
    std::vector<ShotCase> shots;
    std::vector<ShotEndReport> reports;
    for (const peer::DemoWorld::ShotLog& log : world.shotLog())
        for (const auto& [who, report] : log.ends)
            if (who == "road") {
                shots.push_back(ShotCase{"", log.setup, std::nullopt});
                reports.push_back(report);
            }
    ASSERT_GE(shots.size(), 2u) << "the client finished the robot's shots and its own";
    std::vector<ShotCase> outcomes = shotrun(shots);
    ASSERT_EQ(outcomes.size(), shots.size());
    for (size_t k = 0; k < shots.size(); ++k) {
        ASSERT_TRUE(outcomes[k].expected) << k;
        const ShotExpectation& e = *outcomes[k].expected;
        EXPECT_EQ(reports[k].result, e.result) << "shot " << k;
        for (int i = 0; i < ballCountFor(GameThreeBall); ++i) {
            EXPECT_EQ(reports[k].state[i], e.balls[i].inPlay) << "shot " << k << " ball " << i;
            EXPECT_EQ(reports[k].x[i], static_cast<float>(e.balls[i].x)) << "shot " << k << " ball " << i;
            EXPECT_EQ(reports[k].y[i], static_cast<float>(e.balls[i].y)) << "shot " << k << " ball " << i;
        }
    }
}

TEST_F(RoadTest, ALauncherThatClosesBeforeWritingEndsTheGameWithoutAWord)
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

} // namespace
} // namespace billiards
