#pragma once
// The PCM format of the sound tests' buffers: channels, rate and sample size,
// the rest derived as a wave file's header states it.
#include "platform/sound/wave_format.h"

#include <cstdint>

namespace plat::testing {

inline WaveFormat pcmFormat(uint16_t channels, uint32_t rate, uint16_t bitsPerSample)
{
    WaveFormat f;
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bitsPerSample;
    f.blockAlign = uint16_t(channels * bitsPerSample / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

} // namespace plat::testing
