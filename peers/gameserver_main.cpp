// fake-gameserver: the scripted fake game server of the 2D clients on the
// command line. It serves one client on 127.0.0.1 with a script read from a
// file and exits 0 when the script ran through, 1 when it failed. In demo
// mode it serves one client after another with the demo world (login,
// channel list, entering a sub-channel, the waiting room, poker in five- and
// six-seat rooms, the puzzle clients' rooms of 2, 4 and 6 against bots,
// Go-Stop in three-seat rooms for a Go-Stop client) until it is stopped; a
// client that comes while another is served (a second user) is told at once
// that the server is full ("사용자가 많습니다." on its login screen)
// instead of waiting unanswered. Either way the first line on stdout is
// "listening on 127.0.0.1:PORT"; port 0 (the default) picks a free port. In
// demo mode a client that enters no sub-channel within 3 seconds is taken
// into the waiting room, and one that sits there 1.5 seconds without going
// into a room is taken into room 1 and dealt in (the tour, so that an
// unattended run shows them); --no-tour leaves it where it is. The table
// waits 30 seconds for a silent player, longer than the client's own turn
// timer, so that a person decides every step, and the puzzle bots' master
// waits for the player's word before the next game; --quick-answers, for
// unattended runs, answers for the player after 2 seconds and has quicker
// puzzle bots whose master starts the next game by itself.
//
//   fake-gameserver --settings 2d-client.ini [--port N] [--script FILE]
//   fake-gameserver --settings 2d-client.ini --demo [--no-tour] [--quick-answers] [--port N]
#include "peers/gameserver/demo_world.h"
#include "peers/gameserver/game_server.h"

#include "framework2d/net/message_codes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// One client after another on the same port; the world (user counts) lives
// across them.
constexpr uint32_t kTourAfterMs = 3000;
constexpr uint32_t kRoomTourAfterMs = 1500;

int serveDemo(const fw2d::NetSettings& settings, uint16_t port, bool tour, bool quickAnswers)
{
    peer::DemoWorld world;
    world.setTourAfterMs(tour ? kTourAfterMs : 0);
    world.setPlaysPoker(true, quickAnswers ? peer::DemoTableTiming::quickAnswers() : peer::DemoTableTiming{});
    world.setPlaysPuzzle(true, quickAnswers ? peer::DemoPuzzleTiming::unattended() : peer::DemoPuzzleTiming{});
    world.setLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    world.setRoomEntryAfterMs(tour ? kRoomTourAfterMs : 0);
    bool first = true;
    for (;;) {
        peer::GameServer server(settings);
        if (!server.listen(port)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
            return 2;
        }
        port = server.port();
        if (first)
            std::printf("listening on 127.0.0.1:%u\n", port);
        else
            std::printf("ready for the next client\n");
        std::fflush(stdout);
        first = false;
        world.serve(server);
        server.start();
        while (!server.clientClosed())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.stop();
        std::printf("client left after %zu messages\n", server.received().size());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string settingsPath = fw2d::kNetSettingsFile;
    std::string scriptPath;
    unsigned long port = 0;
    bool demo = false;
    bool tour = true;
    bool quickAnswers = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--settings" && i + 1 < argc) {
            settingsPath = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--no-tour") {
            tour = false;
        } else if (arg == "--quick-answers") {
            quickAnswers = true;
        } else if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || port > 65535) {
                std::fprintf(stderr, "bad port\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: %s --settings FILE [--port N] [--script FILE | --demo [--no-tour] [--quick-answers]]\n",
                         argv[0]);
            return 2;
        }
    }

    fw2d::NetSettings settings;
    if (!fw2d::loadNetSettings(settingsPath, settings)) {
        std::fprintf(stderr, "cannot read the [Network] settings of %s\n", settingsPath.c_str());
        return 2;
    }
    if (demo && !scriptPath.empty()) {
        std::fprintf(stderr, "--demo takes no script\n");
        return 2;
    }
    if (demo)
        return serveDemo(settings, static_cast<uint16_t>(port), tour, quickAnswers);
    peer::Script script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!peer::parseScript(text.str(), settings.clientStamp, script, error)) {
            std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    peer::GameServer server(settings);
    if (!server.listen(static_cast<uint16_t>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%lu\n", port);
        return 2;
    }
    server.ignore(fw2d::MsgKeepAlive);
    server.setScript(std::move(script));
    std::printf("listening on 127.0.0.1:%u\n", server.port());
    std::fflush(stdout);
    server.start();
    while (!server.waitScriptDone(1000)) {
    }
    std::string failure = server.failure();
    // Stay for the client's last messages until it leaves.
    while (failure.empty() && !server.clientClosed())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    for (const auto& m : server.received())
        std::printf("received 0x%02X, %zu bytes\n", m.code, m.bytes.size());
    if (!failure.empty()) {
        std::printf("script failed: %s\n", failure.c_str());
        return 1;
    }
    std::printf("script done\n");
    return 0;
}
