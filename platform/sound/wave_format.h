#pragma once
// The format record that travels with PCM sample data between the programs'
// WAVE reader and the sound backend, laid out field for field as a WAVE
// file's format chunk.
#include <cstddef>
#include <cstdint>

namespace plat {

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// The rates a buffer accepts, as the programs' sound buffers did.
constexpr uint32_t soundFrequencyMin = 100;
constexpr uint32_t soundFrequencyMax = 200000;

// True for the sample layouts every backend plays: integer PCM, mono or
// stereo, 8 or 16 bits, a block size that matches, a rate in range.
bool isPlayablePcm(const WaveFormat& format);

// The number of bytes of `size` that form whole sample frames.
std::size_t wholeFrameBytes(const WaveFormat& format, std::size_t size);

} // namespace plat
