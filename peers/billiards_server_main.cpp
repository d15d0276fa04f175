// fake-billiards-server: the demo billiards game server on the command line.
// It serves any number of clients on 127.0.0.1 until SIGINT or SIGTERM stops
// it (it closes its clients and then ends by that signal): the waiting room,
// rooms, and whole games against the robot (demo_world.h).
// The first line on stdout is "listening on 127.0.0.1:PORT". The port is the
// first free one of the game type's band (7100.. for three-ball carom, the
// default), or the one given; then a line for each thing that happens. A
// client that sits 3 seconds in the waiting room is taken into a room with
// the robot and the game starts for it (the tour, so that an unattended run
// shows a game); --no-tour leaves it where it is.
//
//   fake-billiards-server --demo [--game-type 0|1|4|5] [--port N] [--target POINTS] [--no-tour]
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The signal that asked the server to stop, 0 until one came.
volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int signal) { stopSignal = signal; }

bool number(const char* text, long min, long max, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return *text && *end == '\0' && out >= min && out <= max;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s --demo [--game-type 0|1|4|5] [--port N] [--target POINTS] [--no-tour]\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool demo = false;
    bool tour = true;
    long gameType = 0;
    long port = -1;
    long target = 2;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--demo") {
            demo = true;
        } else if (arg == "--no-tour") {
            tour = false;
        } else if (arg == "--game-type" && i + 1 < argc) {
            if (!number(argv[++i], 0, 5, gameType))
                return usage(argv[0]);
        } else if (arg == "--port" && i + 1 < argc) {
            if (!number(argv[++i], 0, 65535, port))
                return usage(argv[0]);
        } else if (arg == "--target" && i + 1 < argc) {
            if (!number(argv[++i], 1, 99, target))
                return usage(argv[0]);
        } else {
            return usage(argv[0]);
        }
    }
    if (!demo)
        return usage(argv[0]);

    peer::BilliardsServer server;
    const bool listening = port >= 0 ? server.listen(static_cast<uint16_t>(port))
                                     : server.listenInBand(static_cast<int>(gameType));
    if (!listening) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1 (%s)\n",
                     port >= 0 ? std::to_string(port).c_str() : "the game type's band");
        return 2;
    }
    // A port of a band says the game type; another port keeps the one given.
    const int bandType = peer::gameTypeOfPort(server.port());
    peer::DemoOptions options;
    options.gameType = bandType >= 0 ? bandType : static_cast<int>(gameType);
    options.targetPoints = static_cast<int>(target);
    options.tourAfterMs = tour ? 3000 : 0;
    peer::DemoWorld world(options);
    world.setLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    server.setWorld(&world);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("listening on 127.0.0.1:%u\n", server.port());
    std::fflush(stdout);
    server.start();
    while (!stopSignal)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    std::printf("stopped after %d games\n", world.gamesFinished());
    std::fflush(stdout);
    // The server ends by the signal it was stopped with, once its clients
    // are closed, so that what started it sees how it ended.
    const int signal = stopSignal;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
}
