/*
 * Builds and reads one message inside a fixed buffer that holds header and payload together, so
 * the finished bytes can be sent as they lie. The put functions go through append, which checks
 * the room, copies and updates the length in the header. The integer getters go through read,
 * which checks against that length; strings search for their zero byte themselves. Writing and
 * reading keep separate positions, so a packet just built can be read from its start. A refused
 * append is remembered until packetBegin.
 */
#include "launcher/protocol/portal_packet.h"

#include "platform/encoding/little_endian.h"

#include <algorithm>
#include <cstring>

namespace launcher {
namespace {

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void putU16At(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

CPortalPacket::CPortalPacket() { std::memset(buffer_, 0, sizeof buffer_); }

// The length kept is the smaller of what the header declares and what arrived: 10 bytes declaring
// 100 leave a payload of 6, and the header is rewritten to 6. Fewer than 4 bytes leave an empty
// payload.
CPortalPacket::CPortalPacket(const uint8_t* message, size_t size) : CPortalPacket()
{
    size_t n = std::min({size, kPortalMessageMax});
    if (n > 0)
        std::memcpy(buffer_, message, n);
    size_t declared = n >= kPortalHeaderSize ? u16At(buffer_ + 2) : 0;
    size_t payload = std::min(declared, n >= kPortalHeaderSize ? n - kPortalHeaderSize : 0);
    writePos_ = static_cast<uint16_t>(payload);
    putU16At(buffer_ + 2, writePos_);
}

CPortalPacket::CPortalPacket(const CPortalPacket& other) { *this = other; }

// The copy starts reading at the front, wherever the source had got to, while its write position
// continues after the copied payload.
CPortalPacket& CPortalPacket::operator=(const CPortalPacket& other)
{
    if (this != &other) {
        std::memcpy(buffer_, other.buffer_, sizeof buffer_);
        writePos_ = other.writePos_;
        refused_ = other.refused_;
        readPos_ = 0;
    }
    return *this;
}

CPortalPacket& CPortalPacket::packetBegin(uint16_t id)
{
    putU16At(buffer_, id);
    putU16At(buffer_ + 2, 0);
    readPos_ = writePos_ = 0;
    refused_ = false;
    return *this;
}

uint16_t CPortalPacket::messageId() const { return u16At(buffer_); }

uint16_t CPortalPacket::payloadLength() const { return u16At(buffer_ + 2); }

// The header's length stays, so the payload can be read again; the next append starts at the front
// and sets a new length.
void CPortalPacket::resetPositions() { readPos_ = writePos_ = 0; }

// All or nothing: when the bytes do not fit, neither buffer nor length changes. A later, shorter
// append may still go in, but refused_ stays set.
bool CPortalPacket::append(const void* bytes, size_t n)
{
    // Leaving here keeps a null pointer with size 0 away from memcpy.
    if (n == 0)
        return true;
    if (writePos_ + n > kPortalPayloadMax) {
        refused_ = true;
        return false;
    }
    std::memcpy(buffer_ + kPortalHeaderSize + writePos_, bytes, n);
    writePos_ = static_cast<uint16_t>(writePos_ + n);
    putU16At(buffer_ + 2, writePos_);
    return true;
}

// The position moves only on success, so a failed read can be followed by a smaller one at the
// same place.
bool CPortalPacket::read(void* out, size_t n)
{
    if (readPos_ + n > payloadLength())
        return false;
    std::memcpy(out, buffer_ + kPortalHeaderSize + readPos_, n);
    readPos_ = static_cast<uint16_t>(readPos_ + n);
    return true;
}

CPortalPacket& CPortalPacket::packetPutU8(uint8_t v)
{
    append(&v, 1);
    return *this;
}

CPortalPacket& CPortalPacket::packetPutU16(uint16_t v)
{
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    append(b, 2);
    return *this;
}

CPortalPacket& CPortalPacket::packetPutU32(uint32_t v)
{
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    append(b, 4);
    return *this;
}

CPortalPacket& CPortalPacket::packetPutLong(int32_t v) { return packetPutU32(static_cast<uint32_t>(v)); }

CPortalPacket& CPortalPacket::packetPutString(const std::string& text)
{
    // The text up to its first zero, then one zero byte, in one append.
    size_t n = std::min(text.size(), std::strlen(text.c_str()));
    // Text and zero are checked together, so a text never goes in without its end. In an empty
    // packet 8187 characters fit and 8188 are refused.
    if (writePos_ + n + 1 > kPortalPayloadMax) {
        refused_ = true;
        return *this;
    }
    append(text.data(), n);
    uint8_t zero = 0;
    append(&zero, 1);
    return *this;
}

CPortalPacket& CPortalPacket::packetPutBytes(const void* bytes, size_t n)
{
    append(bytes, n);
    return *this;
}

CPortalPacket& CPortalPacket::packetGetU8(uint8_t& v)
{
    read(&v, 1);
    return *this;
}

CPortalPacket& CPortalPacket::packetGetU16(uint16_t& v)
{
    uint8_t b[2];
    if (read(b, 2))
        v = u16At(b);
    return *this;
}

CPortalPacket& CPortalPacket::packetGetU32(uint32_t& v)
{
    uint8_t b[4];
    if (read(b, 4))
        v = plat::loadU32(b);
    return *this;
}

CPortalPacket& CPortalPacket::packetGetLong(int32_t& v)
{
    // Starting from the old value makes a failed read hand it back unchanged.
    uint32_t u = static_cast<uint32_t>(v);
    packetGetU32(u);
    v = static_cast<int32_t>(u);
    return *this;
}

CPortalPacket& CPortalPacket::packetGetString(std::string& text)
{
    const uint8_t* start = buffer_ + kPortalHeaderSize + readPos_;
    // The search stops at the payload's end, so older bytes further on in the buffer cannot end
    // the string.
    size_t left = payloadLength() - readPos_;
    const void* zero = std::memchr(start, 0, left);
    if (!zero) {
        text.clear();
        return *this;
    }
    size_t n = static_cast<size_t>(static_cast<const uint8_t*>(zero) - start);
    text.assign(reinterpret_cast<const char*>(start), n);
    // The zero byte is stepped over too: "ab" moves the position by 3, an empty string by 1.
    readPos_ = static_cast<uint16_t>(readPos_ + n + 1);
    return *this;
}

} // namespace launcher
