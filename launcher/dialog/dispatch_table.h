#pragma once
// The portal messages' handlers by id (the dispatch table).
#include "launcher/protocol/portal_packet.h"

#include <cstddef>
#include <cstdint>

namespace launcher {

class CLauncherDlg;
using PortalHandler = void (CLauncherDlg::*)(CPortalPacket&);

// The handler of the id, or null for an id the launcher ignores and for a
// payload that ends before the message's fixed part.
PortalHandler portalHandler(uint16_t id, const uint8_t* payload, size_t payloadLength);

} // namespace launcher
