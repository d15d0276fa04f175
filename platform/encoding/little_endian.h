#pragma once
// Little-endian integers appended to a byte buffer: how the suite's file
// formats and messages store their 16- and 32-bit fields.
#include <cstdint>
#include <vector>

namespace plat {

// The low 16 bits of v, low byte first.
inline void appendLe16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void appendLe32(std::vector<uint8_t>& out, uint32_t v)
{
    appendLe16(out, v & 0xFFFF);
    appendLe16(out, v >> 16);
}

} // namespace plat
