// WAVE files come from the programs' folders: any bytes must either give
// chunks that lie inside the image or be refused.
#include "framework2d/sound/wave_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    fw2d::WaveChunks chunks;
    if (!fw2d::waveFindChunks(data, static_cast<uint32_t>(size), chunks))
        return 0;
    const uint8_t* end = data + size;
    if (chunks.format < data || chunks.format + chunks.formatSize > end || chunks.formatSize < 14)
        std::abort();
    if (chunks.data < data || chunks.data + chunks.dataSize > end)
        std::abort();
    plat::WaveFormat format;
    if (fw2d::waveReadFormat(chunks.format, chunks.formatSize, format) && !plat::isPlayablePcm(format))
        std::abort();
    // Touch every sample byte the reader hands out, as a buffer copy would.
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < chunks.dataSize; ++i)
        sum = sum + chunks.data[i];
    return 0;
}
