#pragma once
// A stand-in for the portal launcher's part in starting a game: two pipes,
// the game started in its folder with the INET launch line and its ends of
// the pipes, the launcher's side of the handshake (read the game's window
// first, then answer with its own), then the wait for the game's end:
// WM_PIPE_CLOSED from the game, answered with WM_PIPE_CLOSED as the launcher
// does, and the game's exit code. Variants: the launcher closes its pipe
// before writing its window, or starts the game without pipes (handles 0).
#include "platform/crossprocess/cross_process.h"
#include "platform/pipe/pipe.h"
#include "platform/process/process.h"

#include <cstdint>
#include <memory>
#include <string>

namespace peer {

struct FakeLaunch {
    enum class Variant { Normal, CloseBeforeWriting, NoPipes };
    std::string program;  // the game's program file, full path
    std::string folder;   // its folder, the game's current folder
    std::string userId = "demo";
    std::string gameArgument = "DUMMY";
    std::string host = "127.0.0.1";
    int port = 0;
    Variant variant = Variant::Normal;
    uint32_t handshakeMs = 30000;
};

class FakeLauncher {
public:
    // Needs the toolkit's application object (the launcher's window is a
    // cross-process receiver delivered by its event loop).
    explicit FakeLauncher(FakeLaunch launch);
    ~FakeLauncher();
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    // Starts the game and does the handshake; false when the game could not
    // be started or the handshake failed (the game is then left to end).
    bool start();
    bool handshakeDone() const { return handshakeDone_; }
    // The game's process was started (whatever the handshake gave).
    bool gameStarted() const { return game_.started(); }
    uint32_t gameWindow() const { return gameWindow_; }
    uint32_t ownWindow() const;

    // Asks the game to close, as the launcher's cancel does.
    bool postCloseToGame();
    // Pumps the event loop until the game has ended or `ms` passed (real
    // time); true when it ended.
    bool waitForExit(uint32_t ms);
    // 259 while the game runs, then its exit code.
    uint32_t exitCode();
    int pipeClosedHeard() const { return pipeClosed_; }
    const std::string& failure() const { return failure_; }

private:
    FakeLaunch launch_;
    plat::PipeEnds toGame_;
    plat::PipeEnds fromGame_;
    plat::Process game_;
    std::unique_ptr<plat::CrossProcessReceiver> window_;
    bool handshakeDone_ = false;
    uint32_t gameWindow_ = 0;
    int pipeClosed_ = 0;
    std::string failure_;
};

} // namespace peer
