#pragma once
// The fake portal server's demo: the answers that take a launcher from its
// hello to a running game. It names one game and its version, checks the
// login's password value against the launcher's settings, and on CL_PROCEED
// 1 tells the launcher to start the game in the INET form against the game
// server named on the command line. An install or upgrade is not answered
// (the demo has no files to offer): the launcher waits until it is closed.
#include "launcher/launch/launcher_settings.h"
#include "peers/portal/portal_server.h"

#include <cstdint>
#include <string>

namespace peer {

struct DemoPortalOptions {
    launcher::LauncherSettings settings;
    std::string title = "당구";   // UTF-8; sent as code page 949
    std::string gameCode = "BILLIARD";
    uint16_t version = 1;
    uint8_t paidFlag = 0;
    std::string gameHost = "127.0.0.1";
    uint16_t gamePort = 7110;
};

// Installs the demo's handlers on the server.
void serveDemoPortal(PortalServer& server, const DemoPortalOptions& options);

} // namespace peer
