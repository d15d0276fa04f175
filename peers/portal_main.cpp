// fake-portal: the scripted fake portal server of the launcher on the
// command line. It listens on 127.0.0.1 and prints "listening on
// 127.0.0.1:PORT" first (port 0, the default, picks a free one), then a line
// for each message the launcher sends: its name and length, never its
// content. With --skip K it listens on PORT + K, leaving the K ports below
// closed, so that a launcher's port rotation has something to rotate past.
//
// With --script FILE it runs the script against the launcher's connections
// and exits 0 when it ran through, 1 when it failed. With --demo it serves
// launchers until it is stopped: it names the demo game (--game CODE,
// --title TEXT, --version N, --paid 0|1) in answer to CL_HELLO, checks the
// login's password value against the settings, and answers CL_PROCEED 1
// with the start of the game against --game-server HOST:PORT (default
// 127.0.0.1:7110). With --upgrade-list FILE (an upgrade set's
// portal-list.txt) the demo also serves an upgrade: the go-ahead, the
// download server's parameters (127.0.0.1, --ftp-base PATH, --ftp-user NAME
// and the password read from --ftp-password-file FILE), and the list.
//
//   fake-portal --settings launcher.ini [--port N] [--skip K] --script FILE
//   fake-portal --settings launcher.ini [--port N] [--skip K] --demo [options]
// With --serial the stream both ways is coded as on a dial-up serial link.
#include "launcher/launch/launcher_settings.h"
#include "launcher/protocol/portal_catalogue.h"
#include "peers/portal/demo_portal.h"
#include "peers/portal/portal_server.h"
#include "peers/portal/upgrade_portal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void logLine(const peer::RecordedPortalMessage& m)
{
    if (m.id == 0) {
        std::printf("raw %zu bytes\n", m.bytes.size());
    } else {
        std::printf("%s 0x%04X, %zu bytes\n", launcher::portalMessageName(m.id, launcher::PortalDirection::toServer),
                    m.id, m.bytes.size() - launcher::kPortalHeaderSize);
    }
    std::fflush(stdout);
}

bool parseNumber(const char* text, unsigned long max, unsigned long& out)
{
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return *text != '\0' && *end == '\0' && out <= max;
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s --settings FILE [--port N] [--skip K] [--serial] (--script FILE | --demo [--game CODE] "
                 "[--title TEXT] [--version N] [--paid 0|1] [--game-server HOST:PORT] [--upgrade-list FILE --ftp-base PATH "
                 "--ftp-user NAME --ftp-password-file FILE])\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string settingsPath = launcher::kLauncherSettingsFile;
    std::string scriptPath;
    std::string upgradeListPath;
    peer::UpgradeSetOptions upgrade;
    unsigned long port = 0, skip = 0;
    bool demo = false;
    bool serial = false;
    peer::DemoPortalOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        unsigned long n = 0;
        bool more = i + 1 < argc;
        if (arg == "--settings" && more) {
            settingsPath = argv[++i];
        } else if (arg == "--script" && more) {
            scriptPath = argv[++i];
        } else if (arg == "--serial") {
            serial = true;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--port" && more && parseNumber(argv[i + 1], 65535, port)) {
            ++i;
        } else if (arg == "--skip" && more && parseNumber(argv[i + 1], 16, skip)) {
            ++i;
        } else if (arg == "--game" && more) {
            options.gameCode = argv[++i];
        } else if (arg == "--title" && more) {
            options.title = argv[++i];
        } else if (arg == "--version" && more && parseNumber(argv[i + 1], 65535, n)) {
            options.version = static_cast<uint16_t>(n);
            ++i;
        } else if (arg == "--paid" && more && parseNumber(argv[i + 1], 1, n)) {
            options.paidFlag = static_cast<uint8_t>(n);
            ++i;
        } else if (arg == "--upgrade-list" && more) {
            upgradeListPath = argv[++i];
        } else if (arg == "--ftp-base" && more) {
            upgrade.ftpBasePath = argv[++i];
        } else if (arg == "--ftp-user" && more) {
            upgrade.ftpUser = argv[++i];
        } else if (arg == "--ftp-password-file" && more) {
            std::ifstream in(argv[++i]);
            if (!std::getline(in, upgrade.ftpPassword)) {
                std::fprintf(stderr, "cannot read the download server's password\n");
                return 2;
            }
        } else if (arg == "--game-server" && more) {
            std::string hostPort = argv[++i];
            size_t colon = hostPort.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !parseNumber(hostPort.c_str() + colon + 1, 65535, n) || n == 0)
                return usage(argv[0]);
            options.gameHost = hostPort.substr(0, colon);
            options.gamePort = static_cast<uint16_t>(n);
        } else {
            return usage(argv[0]);
        }
    }
    if (demo == !scriptPath.empty())
        return usage(argv[0]);
    std::string error;
    if (!launcher::loadLauncherSettings(settingsPath, options.settings, error)) {
        std::fprintf(stderr, "cannot read the settings: %s\n", error.c_str());
        return 2;
    }
    if (port != 0 && port + skip > 65535) {
        std::fprintf(stderr, "bad port\n");
        return 2;
    }

    peer::PortalServer server;
    server.setSerialMode(serial);
    if (!server.listen(static_cast<uint16_t>(port == 0 ? 0 : port + skip))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%lu\n", port + skip);
        return 2;
    }
    server.setLog(logLine);
    if (demo) {
        peer::serveDemoPortal(server, options);
        if (!upgradeListPath.empty()) {
            std::ifstream in(upgradeListPath);
            std::stringstream text;
            text << in.rdbuf();
            if (!in || !peer::readPortalList(text.str(), upgrade.files, error)) {
                std::fprintf(stderr, "%s: %s\n", upgradeListPath.c_str(), in ? error.c_str() : "cannot read");
                return 2;
            }
            upgrade.transferMode = 10;
            upgrade.manifestName = options.settings.upgradeManifest;
            peer::serveUpgradeSet(server, upgrade);
        }
    } else {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        peer::PortalScript script;
        if (!peer::parsePortalScript(text.str(), script, error)) {
            std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
        server.setScript(std::move(script));
    }
    std::printf("listening on 127.0.0.1:%u\n", server.port());
    if (skip > 0)
        std::printf("ports %u to %u left closed\n", server.port() - static_cast<unsigned>(skip), server.port() - 1);
    std::fflush(stdout);
    std::signal(SIGTERM, [](int) { stopAsked = 1; });
    std::signal(SIGINT, [](int) { stopAsked = 1; });
    server.start();
    if (demo) {
        while (!stopAsked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.stop();
        return 0;
    }
    while (!stopAsked && !server.waitScriptDone(200)) {
    }
    server.stop();
    std::string failure = server.failure();
    if (!failure.empty() || !server.scriptDone()) {
        std::printf("script failed: %s\n", failure.empty() ? "stopped" : failure.c_str());
        return 1;
    }
    std::printf("script done\n");
    return 0;
}
