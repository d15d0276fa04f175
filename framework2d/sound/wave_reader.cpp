/*
 * Walks the chunks of a WAVE image held in memory and decodes its format chunk. waveFindChunks
 * returns pointers into the caller's image without copying, and its format pointer and size are
 * what waveReadFormat takes next. Both reset their output first and fill it only on success.
 */
#include "framework2d/sound/wave_reader.h"

#include "platform/encoding/little_endian.h"

#include <cstring>

namespace fw2d {
namespace {


} // namespace

int waveFindChunks(const uint8_t* image, uint32_t size, WaveChunks& chunks)
{
    chunks = WaveChunks{};
    if (image == nullptr || size < 12)
        return 0;
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return 0;
    // 64-bit so that no size in the file can wrap a bound.
    uint64_t end = uint64_t(plat::loadU32(image + 4)) + 8;
    if (end > size)
        return 0;
    WaveChunks found;
    uint64_t pos = 12;
    // One to seven bytes left before the end cannot hold a chunk header and are ignored.
    while (pos + 8 <= end) {
        const uint8_t* header = image + pos;
        uint32_t chunkSize = plat::loadU32(header + 4);
        uint64_t dataAt = pos + 8;
        if (dataAt + chunkSize > end)
            return 0;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (chunkSize < waveFormatChunkMin)
                return 0;
            found.format = image + dataAt;
            found.formatSize = chunkSize;
        } else if (std::memcmp(header, "data", 4) == 0) {
            found.data = image + dataAt;
            found.dataSize = chunkSize;
        }
        // The pad byte is not part of the size; if it is missing at the very end, pos passes end
        // by one and the loop stops.
        pos = dataAt + chunkSize + (chunkSize & 1u);
    }
    if (found.format == nullptr || found.data == nullptr)
        return 0;
    chunks = found;
    return 1;
}

int waveReadFormat(const uint8_t* format, uint32_t size, plat::WaveFormat& out)
{
    out = plat::WaveFormat{};
    if (format == nullptr || size < waveFormatChunkMin)
        return 0;
    plat::WaveFormat f;
    f.formatTag = plat::loadU16(format);
    f.channels = plat::loadU16(format + 2);
    f.samplesPerSec = plat::loadU32(format + 4);
    f.avgBytesPerSec = plat::loadU32(format + 8);
    f.blockAlign = plat::loadU16(format + 12);
    // For the short chunk, a block of 4 bytes with 2 channels gives 4 / 2 * 8 = 16 bits.
    if (size >= 16)
        f.bitsPerSample = plat::loadU16(format + 14);
    else if (f.channels != 0)
        f.bitsPerSample = uint16_t(f.blockAlign / f.channels * 8);
    if (!plat::isPlayablePcm(f))
        return 0;
    out = f;
    return 1;
}

} // namespace fw2d
