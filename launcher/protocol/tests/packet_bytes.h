#pragma once
// A packet's bytes as they go on the wire, and a packet read back from them.
#include "launcher/protocol/portal_packet.h"

#include <cstdint>
#include <vector>

namespace launcher::testing {

inline std::vector<uint8_t> bytesOf(const CPortalPacket& p)
{
    return {p.packetHeaderPtr(), p.packetHeaderPtr() + p.packetTotalSize()};
}

inline CPortalPacket packetOf(const std::vector<uint8_t>& bytes) { return CPortalPacket(bytes.data(), bytes.size()); }

} // namespace launcher::testing
