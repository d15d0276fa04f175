#pragma once
// Whole-file reads and little-endian fields for the asset loaders.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw2d {

// Largest asset file the loaders read; anything bigger is treated as damaged.
constexpr std::size_t assetFileMax = 256u << 20;

// Reads the whole file (program path, backslashes and any case) into `out`
// and closes it; false when it cannot be opened or read or is too big.
bool readAssetFile(const char* fileName, std::vector<uint8_t>& out);

inline uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace fw2d
