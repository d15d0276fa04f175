#pragma once
// A fresh connection record over an in-memory stream, for the framing tests.
#include "framework2d/net/memory_channel.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/net/packet.h"
#include "framework2d/net/scrambler.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace fw2d::testing {

// The repository root: from the test environment, else the source tree the
// test was built from.
inline std::string sourceRoot()
{
    if (const char* root = std::getenv("SUITE_SOURCE_DIR"); root && *root)
        return root;
    return SUITE_SOURCE_DIR;
}

// The settings file installed beside the 2D clients, as the repository keeps it.
inline std::string installedSettingsPath() { return sourceRoot() + "/settings/" + kNetSettingsFile; }

struct SessionOverMemory {
    static constexpr uint16_t kSeed = 0x1234;
    static constexpr uint8_t kKey = 0x5A;

    WorkPool pool;
    NetSession session;
    MemoryChannel peer;

    SessionOverMemory()
    {
        poolConstruct(pool);
        poolCreate(pool, 2 * kPacketBufferSize + 64);
        session.settings = {kSeed, kKey, 0xCAFEF00Du};
        packetTemplatesInit(session);
        netTimersInit(session);
        sendBufferInit(session, kPacketBufferSize, pool);
        receiveBufferInit(session, kPacketBufferSize, pool);
        session.socket.channel = &peer;
        session.socket.connected = 1;
    }
    ~SessionOverMemory() { poolFree(pool); }

    // The server's side: a message as it would be scrambled onto the wire.
    void serverSends(const std::vector<uint8_t>& plain)
    {
        std::vector<uint8_t> wire = plain;
        scrambleReceive(wire.data(), wire.size(), kKey);
        peer.deliver(wire);
    }
    // What the client sent, unscrambled as the server does.
    std::vector<uint8_t> sentPlain() const
    {
        std::vector<uint8_t> plain = peer.sent();
        uint16_t counter = kSeed;
        scrambleSend(plain.data(), plain.size(), counter);
        return plain;
    }
};

// A plain message: header and payload.
inline std::vector<uint8_t> makeMessage(uint16_t code, std::vector<uint8_t> payload = {})
{
    std::vector<uint8_t> m(kPacketHeaderSize + payload.size());
    storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    std::copy(payload.begin(), payload.end(), m.begin() + kPacketHeaderSize);
    return m;
}

inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace fw2d::testing
