// The billiards client's WAVE sounds: any bytes must give a format and a
// data block no larger than the file, or a failure with nothing handed out.
#include "billiards/assets/wave_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t got = 0;
    billiards::WaveFormatEx format;
    std::vector<uint8_t> samples;
    const int32_t result = billiards::waveLoadBytes(std::vector<uint8_t>(data, data + size), got, format, samples);
    if (result != billiards::WaveOk) {
        if (got != 0 || !samples.empty() || !format.extra.empty()) {
            std::abort();
        }
        return 0;
    }
    if (samples.size() != got || got > size || format.extra.size() != format.extraSize || format.size() > size) {
        std::abort();
    }
    return 0;
}
