/*
 * Renders a sine sample by sample under a gain that rises and falls linearly at the ends.
 */
#include "tools/mkassets/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace mkassets {

std::vector<int16_t> synthesiseTone(int hz, int ms, int sampleRate)
{
    const int count = static_cast<int>(std::max<int64_t>(0, int64_t(sampleRate) * ms / 1000));
    // At least 1 because gain divides by it; 22050 Hz gives 110 samples.
    const int fade = std::max(1, sampleRate * 5 / 1000);
    const double pi = 3.14159265358979323846;
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double gain = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        double v = 0.5 * gain * std::sin(2.0 * pi * hz * i / sampleRate);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

} // namespace mkassets
