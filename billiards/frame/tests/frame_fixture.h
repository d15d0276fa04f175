#pragma once
// A main frame with the recording view, on real pipes and real loopback
// sockets, the way the launcher and a game server meet it; message boxes and
// quits recorded. The launcher's side of the pipes runs on a thread.
#include "billiards/double/recording_view.h"
#include "billiards/frame/main_frame.h"
#include "peers/billiards/billiards_server.h"
#include "platform/crossprocess/cross_process.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/pipe/pipe.h"
#include "platform/window/window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace billiards::testing {

inline std::string k(const char* utf8) { return plat::cp949(utf8); }

// The launcher's ends of the two pipes and what it does with them.
struct LauncherPipes {
    plat::PipeEnds toGame;    // the launcher writes, the game reads
    plat::PipeEnds fromGame;  // the game writes, the launcher reads
    uint32_t gameWindow = 0;  // what the game wrote

    LauncherPipes()
    {
        EXPECT_TRUE(plat::createPipe(toGame, 4096));
        EXPECT_TRUE(plat::createPipe(fromGame, 4096));
    }
    ~LauncherPipes()
    {
        plat::closePipe(toGame);
        plat::closePipe(fromGame);
    }
    // The launcher reads first, then answers with its own window (unless
    // told to close or to stay silent).
    std::thread answer(uint32_t launcherWindow, bool closeInstead = false, bool silent = false)
    {
        return std::thread([this, launcherWindow, closeInstead, silent] {
            uint8_t in[4] = {};
            if (plat::pipeReadExact(fromGame.readEnd, in, 4, 5000) == 4)
                gameWindow = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
            if (closeInstead) {
                plat::closeDescriptor(toGame.writeEnd);
                return;
            }
            if (silent)
                return;
            const uint8_t out[4] = {uint8_t(launcherWindow), uint8_t(launcherWindow >> 8),
                                    uint8_t(launcherWindow >> 16), uint8_t(launcherWindow >> 24)};
            plat::pipeWriteExact(toGame.writeEnd, out, 4, 5000);
        });
    }
};

class FrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(plat::applicationInit()); }

    plat::MessageBoxRecorder boxes;
    std::vector<int32_t> quits;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<RecordingView> view;
    uint32_t gameHandle = 0;  // what the game told the launcher in the handshake

    // A frame for this launch line, with the view; not yet created.
    void makeFrame(LaunchLine line, uint32_t handshakeMs = 2000)
    {
        BilliardsSettings settings;
        settings.handshakeTimeoutMs = handshakeMs;
        settings.portalWebHost = "http://portal.example";
        frame = std::make_unique<CMainFrame>(std::move(line), settings);
        view = std::make_unique<RecordingView>(*frame);
        view->quit = [this](int32_t code) { quits.push_back(code); };
        frame->setView(view.get(), nullptr);
        frame->setQuit([this](int32_t code) { quits.push_back(code); });
    }

    // A frame that did its handshake with a launcher thread.
    void makeShakenFrame(LaunchLine line = {})
    {
        LauncherPipes pipes;
        line.launchForm = "INET";
        line.userId = line.userId.empty() ? "me" : line.userId;
        line.readPipe = pipes.toGame.readEnd;
        line.writePipe = pipes.fromGame.writeEnd;
        makeFrame(line);
        std::thread launcher = pipes.answer(0x1234);
        ASSERT_NE(frame->create(), 0u);
        launcher.join();
        gameHandle = pipes.gameWindow;
        ASSERT_EQ(frame->frameHandshakeDone(), 1);
        view->fields().m_userRecord.userId = frame->frameUserId();
        view->fields().m_userId = frame->frameUserId();
    }

    // Pumps the event loop until `done` or a few seconds passed.
    bool pumpUntil(const std::function<bool()>& done, int ms = 5000)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void TearDown() override
    {
        if (frame)
            frame->destroy();
        plat::processPendingMessages();
        frame.reset();
        view.reset();
    }
};

} // namespace billiards::testing
