/*
 * Decides which PCM formats are playable and trims sample data to whole frames.
 */
#include "platform/sound/wave_format.h"

namespace plat {

bool isPlayablePcm(const WaveFormat& format)
{
    if (format.formatTag != WAVE_FORMAT_PCM)
        return false;
    if (format.channels != 1 && format.channels != 2)
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    // Stereo at 16 bits must state 2 * 2 = 4 bytes.
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8))
        return false;
    return format.samplesPerSec >= soundFrequencyMin && format.samplesPerSec <= soundFrequencyMax;
}

std::size_t wholeFrameBytes(const WaveFormat& format, std::size_t size)
{
    // Avoids a division by zero below, where 63 bytes in 4-byte frames give 60.
    if (format.blockAlign == 0)
        return 0;
    return size - size % format.blockAlign;
}

} // namespace plat
