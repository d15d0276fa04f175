/*
 * Makes zeroed messages with their header set and copies text into and out of fixed-size fields,
 * so other builders store only what differs from 0.
 */
#include "peers/gameserver/message_fields.h"

#include "framework2d/net/wire.h"

#include <algorithm>
#include <cstring>

namespace peer {

std::vector<uint8_t> zeroMessage(uint16_t code, size_t length)
{
    std::vector<uint8_t> m(length);
    fw2d::storeHeader(m.data(), static_cast<uint16_t>(length), code);
    return m;
}

std::vector<uint8_t> oneU16(uint16_t code, uint16_t value)
{
    // The header's 6 bytes and the 2-byte value at 6 make 8.
    std::vector<uint8_t> m = zeroMessage(code, 8);
    fw2d::storeU16(m.data() + 6, value);
    return m;
}

void putField(uint8_t* at, size_t size, std::string_view text) { std::memcpy(at, text.data(), std::min(size, text.size())); }

std::string fieldText(const fw2d::MessageReader& r, size_t offset, size_t size)
{
    char buf[64];
    r.text(offset, size, buf, sizeof buf);
    return buf;
}

} // namespace peer
