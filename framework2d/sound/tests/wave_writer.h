#pragma once
// Small WAVE images for the sound tests, built byte by byte so that each
// field can be made to lie.
#include "platform/encoding/little_endian.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fw2d::test {

struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint32_t formatSize = 16;          // 14, 16 or 18 and more (extra bytes zero)
    std::vector<uint8_t> samples = std::vector<uint8_t>(64, 0x11);
    bool withFormat = true;
    bool withData = true;
    std::vector<std::string> chunksBefore;   // extra chunks ahead of fmt, each "id" + odd payload
    std::optional<uint32_t> riffSize;        // a lying RIFF size
    std::optional<uint32_t> dataSize;        // a lying data chunk size
    std::optional<uint32_t> formatChunkSize; // a lying format chunk size
    std::vector<uint8_t> trailing;           // bytes after the RIFF end
};

inline void putId(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(id[i]));
}

inline std::vector<uint8_t> makeWave(const WaveSpec& spec)
{
    std::vector<uint8_t> out;
    putId(out, "RIFF");
    plat::appendLe32(out, 0);
    putId(out, "WAVE");
    for (const std::string& chunk : spec.chunksBefore) {
        putId(out, chunk.substr(0, 4).c_str());
        uint32_t n = uint32_t(chunk.size() - 4);
        plat::appendLe32(out, n);
        out.insert(out.end(), chunk.begin() + 4, chunk.end());
        if (n & 1)
            out.push_back(0);
    }
    if (spec.withFormat) {
        putId(out, "fmt ");
        plat::appendLe32(out, spec.formatChunkSize.value_or(spec.formatSize));
        uint16_t align = uint16_t(spec.channels * (spec.bits / 8));
        std::vector<uint8_t> f;
        plat::appendLe16(f, spec.formatTag);
        plat::appendLe16(f, spec.channels);
        plat::appendLe32(f, spec.rate);
        plat::appendLe32(f, spec.rate * align);
        plat::appendLe16(f, align);
        plat::appendLe16(f, spec.bits);
        f.resize(spec.formatSize, 0);
        out.insert(out.end(), f.begin(), f.end());
        if (spec.formatSize & 1)
            out.push_back(0);
    }
    if (spec.withData) {
        putId(out, "data");
        plat::appendLe32(out, spec.dataSize.value_or(uint32_t(spec.samples.size())));
        out.insert(out.end(), spec.samples.begin(), spec.samples.end());
        if (spec.samples.size() & 1)
            out.push_back(0);
    }
    uint32_t riff = spec.riffSize.value_or(uint32_t(out.size() - 8));
    std::memcpy(out.data() + 4, &riff, 4);  // little-endian hosts only, as the suite
    out.insert(out.end(), spec.trailing.begin(), spec.trailing.end());
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace fw2d::test
