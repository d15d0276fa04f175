#pragma once
// The framing of the game-server stream: every message of both directions
// starts with a 6-byte little-endian header (magic, total length with the
// header, code). Fields are little-endian at fixed offsets.
#include <cstddef>
#include <cstdint>

namespace fw2d {

constexpr uint16_t kPacketMagic = 0x2F1F;
constexpr uint32_t kPacketHeaderSize = 6;
constexpr uint32_t kPacketMaxLength = 65535;

// PacketHeader field offsets.
constexpr size_t kHeaderMagic = 0;
constexpr size_t kHeaderLength = 2;
constexpr size_t kHeaderCode = 4;

inline uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t loadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t loadU64(const uint8_t* p) { return uint64_t(loadU32(p)) | uint64_t(loadU32(p + 4)) << 32; }

inline void storeU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeU32(uint8_t* p, uint32_t v)
{
    storeU16(p, static_cast<uint16_t>(v));
    storeU16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline void storeU64(uint8_t* p, uint64_t v)
{
    storeU32(p, static_cast<uint32_t>(v));
    storeU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Writes magic, length and code at the start of a message.
inline void storeHeader(uint8_t* message, uint16_t length, uint16_t code)
{
    storeU16(message + kHeaderMagic, kPacketMagic);
    storeU16(message + kHeaderLength, length);
    storeU16(message + kHeaderCode, code);
}

} // namespace fw2d
