// fake-launcher: starts a game as the portal launcher does (pipes, the INET
// launch line, the handshake) and keeps it company until it ends, however
// long a person plays; prints what happened: the handshake, each
// WM_PIPE_CLOSED and the exit code.
//
//   fake-launcher PROGRAM --port N [--host H] [--user ID] [--close-before-writing | --no-pipes]
//                 [--seconds S]   (then asks the game to close, and ends it
//                                  when it has not closed a minute later)
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Waits for the game's end: as long as it runs, as the portal's launcher
// does, or `seconds` (above 0), after which the game is asked to close and
// ended by the launcher's own end when it has not closed a minute later.
void keepCompany(peer::FakeLauncher& launcher, long seconds)
{
    if (seconds <= 0) {
        while (!launcher.waitForExit(60000)) {
        }
        return;
    }
    if (launcher.waitForExit(static_cast<uint32_t>(seconds * 1000)))
        return;
    launcher.postCloseToGame();
    std::printf("asked the game to close\n");
    std::fflush(stdout);
    launcher.waitForExit(60000);
}

} // namespace

int main(int argc, char** argv)
{
    peer::FakeLaunch launch;
    long seconds = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc)
            launch.port = std::atoi(argv[++i]);
        else if (arg == "--host" && i + 1 < argc)
            launch.host = argv[++i];
        else if (arg == "--user" && i + 1 < argc)
            launch.userId = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atol(argv[++i]);
        else if (arg == "--close-before-writing")
            launch.variant = peer::FakeLaunch::Variant::CloseBeforeWriting;
        else if (arg == "--no-pipes")
            launch.variant = peer::FakeLaunch::Variant::NoPipes;
        else if (launch.program.empty() && arg[0] != '-')
            launch.program = std::filesystem::absolute(arg).string();
        else {
            std::fprintf(stderr, "usage: %s PROGRAM --port N [--host H] [--user ID] [--seconds S] "
                                 "[--close-before-writing | --no-pipes]\n", argv[0]);
            return 2;
        }
    }
    if (launch.program.empty() || launch.port <= 0) {
        std::fprintf(stderr, "a program and a port are needed\n");
        return 2;
    }
    launch.folder = std::filesystem::path(launch.program).parent_path().string();
    plat::applicationInit(argc, argv);
    peer::FakeLauncher launcher(launch);
    const bool shaken = launcher.start();
    std::printf("handshake %s%s%s\n", shaken ? "done" : "failed", shaken ? "" : ": ", launcher.failure().c_str());
    std::fflush(stdout);
    if (launcher.gameStarted())
        keepCompany(launcher, seconds);
    std::printf("WM_PIPE_CLOSED %d\nexit code %u\n", launcher.pipeClosedHeard(), launcher.exitCode());
    return 0;
}
