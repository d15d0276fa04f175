// fake-launcher: starts a game as the portal launcher does (pipes, the INET
// launch line, the handshake) and keeps it company until it ends; prints
// what happened: the handshake, each WM_PIPE_CLOSED and the exit code.
//
//   fake-launcher PROGRAM --port N [--host H] [--user ID] [--close-before-writing | --no-pipes]
//                 [--seconds S]   (then asks the game to close)
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    if (shaken && seconds > 0) {
        if (!launcher.waitForExit(static_cast<uint32_t>(seconds * 1000))) {
            launcher.postCloseToGame();
            std::printf("asked the game to close\n");
        }
    }
    launcher.waitForExit(600000);
    std::printf("WM_PIPE_CLOSED %d\nexit code %u\n", launcher.pipeClosedHeard(), launcher.exitCode());
    return 0;
}
