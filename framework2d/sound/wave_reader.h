#pragma once
// Reading WAVE images: finding the format and data chunks of a RIFF WAVE
// file read whole into memory, and the sample format of its format chunk.
// The images come from files on disk, so every size in them is checked
// against the bytes really there; a file that lies loads as a failure.
#include "platform/sound/wave_format.h"

#include <cstdint>

namespace fw2d {

// Shortest format chunk taken: the format fields without the sample size.
constexpr uint32_t waveFormatChunkMin = 14;

struct WaveChunks {
    const uint8_t* format = nullptr;  // the format chunk's data
    uint32_t formatSize = 0;
    const uint8_t* data = nullptr;    // the samples
    uint32_t dataSize = 0;
};

// 1 with both chunks found, else 0: not "RIFF" size "WAVE"; a RIFF size
// that runs past the image; a chunk whose size runs past the RIFF end; a
// format chunk shorter than 14 bytes; no format or no data chunk. Chunks are
// walked from byte 12 up to the RIFF end, each padded to an even size; a
// later chunk of the same kind replaces an earlier one.
int waveFindChunks(const uint8_t* image, uint32_t size, WaveChunks& chunks);

// 1 with the fields of a format chunk when they describe samples the sound
// buffers play (integer PCM, mono or stereo, 8 or 16 bits), else 0. A
// 14-byte chunk has no sample size: it follows from the block size.
int waveReadFormat(const uint8_t* format, uint32_t size, plat::WaveFormat& out);

} // namespace fw2d
