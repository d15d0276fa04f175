#pragma once
// What the fake game server of a driver has received from the client, for
// the road tests' checks: how many messages of a code, their bytes whole,
// and ticking the client until the server has had enough of them. The
// server records on its own thread; each call reads its record as it
// stands then.
#include "testsupport/driver/client_driver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw2d {

inline size_t receivedCount(ClientDriver& d, uint16_t code) { return d.server().received(code).size(); }

// In the order the server read them.
inline std::vector<std::vector<uint8_t>> receivedBytes(ClientDriver& d, uint16_t code)
{
    std::vector<std::vector<uint8_t>> out;
    for (const peer::RecordedMessage& m : d.server().received(code))
        out.push_back(m.bytes);
    return out;
}

// Ticks the client until the server has received n messages of the code;
// false when it has not after maxTicks ticks.
inline bool tickUntilReceived(ClientDriver& d, uint16_t code, size_t n, int maxTicks = 100)
{
    return d.tickUntil([&] { return receivedCount(d, code) >= n; }, maxTicks);
}

} // namespace fw2d
