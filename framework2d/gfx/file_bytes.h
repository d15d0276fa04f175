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


} // namespace fw2d
