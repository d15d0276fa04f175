#pragma once
// The portal messages' handlers by id (the dispatch table).
#include "launcher/protocol/portal_packet.h"

#include <cstdint>

namespace launcher {

class CLauncherDlg;
using PortalHandler = void (CLauncherDlg::*)(CPortalPacket&);

// The handler of the id, or null for an id the launcher ignores.
PortalHandler portalHandler(uint16_t id);

} // namespace launcher
