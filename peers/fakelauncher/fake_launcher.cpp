/*
 * Starts a game process with two pipes, trades window handles with it over them, then waits for
 * its end. start() reads the game's handle before it writes the launcher's own, and it leaves a
 * reason in failure_ when a step fails. Once the handles are known, messages from the game reach
 * the receiver's callback while waitForExit() pumps the event loop. The destructor stops a game
 * that still runs.
 */
#include "peers/fakelauncher/fake_launcher.h"

#include "platform/window/messages.h"

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <thread>

namespace peer {

namespace {

// The pipes' sizes as the launcher asks for them.
constexpr size_t kToGameBytes = 131072;
constexpr size_t kFromGameBytes = 32768;

} // namespace

FakeLauncher::FakeLauncher(FakeLaunch launch) : launch_(std::move(launch))
{
    // The callback holds a bare this, which stays valid because the deleted copy operations also
    // rule out moving the object. Until start() has read the game's handle, a message is counted
    // but not answered.
    window_ = std::make_unique<plat::CrossProcessReceiver>([this](const plat::CrossProcessMessage& m) {
        if (m.msg != plat::WM_PIPE_CLOSED || m.senderPid != game_.pid())
            return;  // only the game it started is heard
        ++pipeClosed_;
        if (gameWindow_)
            plat::postCrossProcessMessage(gameWindow_, plat::WM_PIPE_CLOSED, 0, 0);
    });
}

FakeLauncher::~FakeLauncher()
{
    plat::closePipe(toGame_);
    plat::closePipe(fromGame_);
    if (game_.started()) {
        uint32_t code = 0;
        // A game that ended by itself is left alone; one still running has two seconds to obey
        // terminate() before kill().
        if (game_.exitCode(code) && code == plat::STILL_ACTIVE) {
            game_.terminate();
            if (!game_.waitForExit(2000))
                game_.kill();
        }
    }
}

uint32_t FakeLauncher::ownWindow() const { return window_->handle(); }

bool FakeLauncher::start()
{
    plat::ProcessStart spec;
    spec.argv = {launch_.program, "INET", launch_.userId, launch_.gameArgument};
    const bool pipes = launch_.variant != FakeLaunch::Variant::NoPipes;
    if (pipes) {
        if (!plat::createPipe(toGame_, kToGameBytes) || !plat::createPipe(fromGame_, kFromGameBytes)) {
            failure_ = "the pipes could not be made";
            return false;
        }
        // The game gets its own two ends as decimal text, the one it reads from first.
        // handedDescriptors must name the same two.
        spec.argv.push_back(std::to_string(toGame_.readEnd));
        spec.argv.push_back(std::to_string(fromGame_.writeEnd));
        spec.handedDescriptors = {toGame_.readEnd, fromGame_.writeEnd};
    } else {
        spec.argv.push_back("0");
        spec.argv.push_back("0");
    }
    spec.argv.push_back("0");
    spec.argv.push_back(launch_.host);
    spec.argv.push_back(std::to_string(launch_.port));
    spec.workingFolder = launch_.folder;
    int error = 0;
    if (!game_.start(spec, &error)) {
        failure_ = "the game could not be started: " + std::string(std::strerror(error));
        return false;
    }
    // Without pipes there is no handshake to wait for, so this returns false with no reason set
    // although the game runs; gameStarted() tells the cases apart.
    if (!pipes)
        return false;
    // The game's ends belong to the game now.
    plat::closeDescriptor(toGame_.readEnd);
    // If the launcher kept this write end open, a game that died early would give the read below
    // no end of file, and it would wait out handshakeMs.
    plat::closeDescriptor(fromGame_.writeEnd);

    uint8_t in[4] = {};
    if (plat::pipeReadExact(fromGame_.readEnd, in, 4, launch_.handshakeMs) != 4) {
        failure_ = "the game never wrote its window";
        return false;
    }
    // Lowest byte first: 34 12 00 00 in hex gives 0x1234. The handle is kept even if the handshake
    // fails later, so postCloseToGame() still works then.
    gameWindow_ = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    if (launch_.variant == FakeLaunch::Variant::CloseBeforeWriting) {
        plat::closeDescriptor(toGame_.writeEnd);
        failure_ = "closed before writing (as asked)";
        return false;
    }
    const uint32_t own = window_->handle();
    const uint8_t out[4] = {uint8_t(own), uint8_t(own >> 8), uint8_t(own >> 16), uint8_t(own >> 24)};
    if (plat::pipeWriteExact(toGame_.writeEnd, out, 4, launch_.handshakeMs) != 4) {
        failure_ = "the game's read pipe took no window";
        return false;
    }
    handshakeDone_ = true;
    return true;
}

bool FakeLauncher::postCloseToGame()
{
    return gameWindow_ && plat::postCrossProcessMessage(gameWindow_, plat::WM_CLOSE, 0, 0);
}

uint32_t FakeLauncher::exitCode()
{
    // Preset to still running, so that a query which sets nothing is not taken for an exit.
    uint32_t code = plat::STILL_ACTIVE;
    game_.exitCode(code);
    return code;
}

bool FakeLauncher::waitForExit(uint32_t ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (exitCode() != plat::STILL_ACTIVE) {
            // The game's last message may still be on its way.
            const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            // Ends at the first WM_PIPE_CLOSED, and is skipped when one was heard already.
            while (std::chrono::steady_clock::now() < settle && pipeClosed_ == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return true;
        }
        // Tested after the pump and the exit check, so even with ms at 0 a finished game is
        // noticed.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace peer
