#pragma once
// The framing of the game-server stream: every message of both directions
// starts with a 6-byte little-endian header (magic, total length with the
// header, code). Fields are little-endian at fixed offsets.
#include "platform/encoding/little_endian.h"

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

// The wire's fields in the suite's byte order.
using plat::loadU16;
using plat::loadU32;
using plat::loadU64;
using plat::storeU16;
using plat::storeU32;
using plat::storeU64;

// Writes magic, length and code at the start of a message.
inline void storeHeader(uint8_t* message, uint16_t length, uint16_t code)
{
    storeU16(message + kHeaderMagic, kPacketMagic);
    storeU16(message + kHeaderLength, length);
    storeU16(message + kHeaderCode, code);
}

} // namespace fw2d
