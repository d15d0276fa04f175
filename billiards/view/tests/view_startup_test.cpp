// The start-up after the handshake, its failures, and the end of the program.
#include "billiards/view/tests/view_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace billiards::testing {
namespace {

// Runs the view's start-up with the handshake, connection, 3D devices, desktop size or data folder
// altered, and checks what the user and the frame would notice. A test sets the fixture's fakes
// first and then calls started(), since the start-up reads them while it runs. The results are
// read back from the logs of boxes, timers, quits, close requests and sounds. Later tests fire the
// view's timers by hand, so no real time passes.
class ViewStartupTest : public ViewTest {};

TEST_F(ViewStartupTest, ThePortGivesTheGameTypeVariantAndBallCount)
{
    // The last row is a port outside the 7000s: 6000 comes out as four ball, variant 0, just as
    // 7250 does.
    const struct {
        int32_t port, gameType, variant, balls;
    } cases[] = {{7010, GameThreeBallGamble, 1, 3}, {7100, GameThreeBall, 0, 3}, {7250, GameFourBall, 0, 4},
                 {7310, GameFreePocket, 1, 16}, {6000, GameFourBall, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // The framework sets the fixture up once per test, so each row rebuilds it by hand;
        // otherwise it would start on the previous port's view.
        TearDown();
        SetUp();
        started(c.port);
        EXPECT_EQ(f().m_gameType, c.gameType);
        EXPECT_EQ(f().m_roomData.gameType, c.gameType);
        EXPECT_EQ(f().tnVariant, c.variant);
        EXPECT_EQ(f().m_ballCount, c.balls);
        EXPECT_EQ(f().m_ready, 1);
        EXPECT_TRUE(boxes.boxes().empty()) << (boxTexts().empty() ? "" : boxTexts().front());
    }
}

TEST_F(ViewStartupTest, AStartedViewIsConnectedWaitsForTheAnswerAndShowsTheWaitingRoomFullScreen)
{
    frame.userId = "demo";
    started(7100);
    EXPECT_TRUE(frame.connected);
    // Timer 5 is the wait for the server's answer; it must be running as soon as the view is
    // connected.
    EXPECT_EQ(view->m_timers.at(5), 15000u);
    EXPECT_EQ(f().m_screen, 0);
    EXPECT_EQ(f().m_userId, "demo");
    EXPECT_EQ(f().m_userRecord.userId, "demo");
    EXPECT_EQ(f().m_whisperTarget, k("  --모두에게--"));
    EXPECT_EQ(f().m_freeCursor, 1);
    EXPECT_TRUE(view->titleBarIsMaximized());
    ASSERT_EQ(frameMoves.size(), 1u);
    EXPECT_EQ(frameMoves[0], std::make_pair(112, 84));
    EXPECT_EQ(log3d->frameworksCreated, 1);
}

TEST_F(ViewStartupTest, ANarrowDesktopPlacesTheFrameAtZero)
{
    // The view is 800 pixels wide, more than this desktop, so centring it would give a negative
    // position.
    desktop = {640, 480};
    started();
    ASSERT_EQ(frameMoves.size(), 1u);
    EXPECT_EQ(frameMoves[0], std::make_pair(0, 0));
}

TEST_F(ViewStartupTest, WithoutAHandshakeNothingHappens)
{
    frame.handshakeDone = 0;
    started();
    EXPECT_EQ(frame.connects, 0);
    EXPECT_TRUE(view->m_timers.empty());
    EXPECT_TRUE(view->m_quits.empty());
}

TEST_F(ViewStartupTest, NoConnectionEndsWithExitCodeOneAndNoBoxOfItsOwn)
{
    frame.connectResult = 0;
    started();
    EXPECT_EQ(view->m_quits, std::vector<int32_t>{1});
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(f().m_ready, 0);
    // With no answer timer left running, nothing can quit a second time later.
    EXPECT_TRUE(view->m_timers.empty());
}

// Each failure of the 3D start ends in its box and a close command to the
// frame (which quits the session with the server); the client is never left
// connected and half built.
TEST_F(ViewStartupTest, AFailing3DStartEndsInItsBoxAndAClose)
{
    const struct {
        const char* name;
        bool failEnumeration;
        bool noWindowedDevice;
        bool failAllDevices;
    } cases[] = {{"enumeration", true, false, false},
                 {"no device renders in a window", false, true, false},
                 {"initialisation", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boxes.clear();
        // Each row starts from the usual script, so that its own failure is the only one present.
        script3d = usualScript();
        script3d.failEnumeration = c.failEnumeration;
        if (c.noWindowedDevice)
            for (auto& d : script3d.devices)
                d.canRenderWindowed = false;
        // The devices stay listed and only their ids are marked as failing, so the enumeration
        // succeeds and the failure comes later.
        if (c.failAllDevices)
            for (const auto& d : script3d.devices)
                script3d.failingDevices.push_back(d.deviceId);
        started();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"3D 초기화 실패"});
        EXPECT_EQ(view->m_closeRequests, 1);
        EXPECT_EQ(f().m_ready, 0);
        EXPECT_EQ(f().m_freeCursor, 1);
    }
}

TEST_F(ViewStartupTest, AMissingOrIncompleteInfoFileEndsInItsBoxAndAClose)
{
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("billiards_view_info_" + std::to_string(::getpid()));
    // A null content leaves the file out altogether. The cast gives both entries one type, which
    // the braced list needs.
    for (const char* content : {static_cast<const char*>(nullptr), "1;3;0,"}) {
        SCOPED_TRACE(content ? "incomplete" : "missing");
        fs::remove_all(copy);
        fs::copy(placeholderFolder(), copy, fs::copy_options::recursive);
        fs::remove(copy / "Info.inf");
        if (content)
            std::ofstream(copy / "Info.inf") << content;
        // Needed on each pass: the folder was deleted and made anew, so the directory entered on
        // the pass before is gone.
        fs::current_path(copy);
        boxes.clear();
        started();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Info파일 로드 실패"});
        EXPECT_EQ(view->m_closeRequests, 1);
        // The info file is checked before any 3D object is made.
        EXPECT_EQ(log3d->frameworksCreated, 0);
        view.reset();
    }
    // The working directory belongs to the whole process, so it is put back before the copy is
    // deleted, for the tests that follow.
    fs::current_path(placeholderFolder());
    fs::remove_all(copy);
}

TEST_F(ViewStartupTest, AMissingPictureSaysSoAndTheStartGoesOn)
{
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("billiards_view_pictures_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(placeholderFolder(), copy, fs::copy_options::recursive);
    fs::remove(copy / "3dhelp.pvk");
    fs::remove(copy / "power.pvk");
    fs::current_path(copy);
    started();
    // The comparison is exact: one box for each missing picture, in this order, and none for the
    // others.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"3dhelp 파일 로드 실패", "power.pvk 파일 로드 실패"}));
    EXPECT_EQ(f().m_ready, 1);
    view.reset();
    fs::current_path(placeholderFolder());
    fs::remove_all(copy);
}

TEST_F(ViewStartupTest, NoAnswerWithinFifteenSecondsDisconnectsAndQuits)
{
    started();
    view->OnTimer(5);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"서버로부터 응답이 없습니다."});
    EXPECT_FALSE(frame.connected);
    EXPECT_EQ(view->m_quits, std::vector<int32_t>{1});
    // The start-up had made the view full screen; quitting has to undo that.
    EXPECT_FALSE(view->titleBarIsMaximized());
    EXPECT_EQ(view->m_timers.count(5), 0u);
}

TEST_F(ViewStartupTest, TheSessionsEndShutsDownAndQuits)
{
    started();
    view->viewSetTimer(6, 1500);
    view->OnTimer(6);
    EXPECT_EQ(view->m_quits, std::vector<int32_t>{1});
    EXPECT_EQ(f().m_ready, 0);
    EXPECT_EQ(view->m_timers.count(6), 0u);
    // Shut down once: a second call and the destructor find nothing to release.
    view->viewShutdown();
}

TEST_F(ViewStartupTest, EffectsOffLeavesOnlyTheMusic)
{
    started();
    view->viewPlaySound(5, 100);
    f().m_effectsOn = 0;
    view->viewPlaySound(5, 100);
    view->viewPlaySound(6, 40);
    // Three calls leave two entries: the first effect at 100 and the music (sound 6) at 40. The
    // effect asked for after the switch went off is not logged.
    EXPECT_EQ(view->m_soundLog, (std::vector<std::pair<int32_t, int32_t>>{{5, 100}, {6, 40}}));
}

TEST_F(ViewStartupTest, NoSoundBeforeTheStartUpIsDone)
{
    // The view is made here without started(), so the request comes before any start-up has run.
    make().viewPlaySound(5, 100);
    EXPECT_TRUE(view->m_soundLog.empty());
}

} // namespace
} // namespace billiards::testing
