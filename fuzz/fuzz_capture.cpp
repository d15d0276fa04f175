// Capture files come from anywhere a user saves them: any bytes must either
// read into a picture of the board's size without touching memory outside
// it, or be refused. The first two bytes choose the board's size.
#include "framework2d/capture/capture_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t width = 1 + data[0] % 64;
    const int32_t height = 1 + data[1] % 32;
    data += 2;
    size -= 2;
    fw2d::CaptureHeader header;
    if (fw2d::captureReadHeader(data, size, 0x5A, header)) {
        if (strnlen(header.userId, sizeof header.userId) == sizeof header.userId ||
            strnlen(header.boardPath, sizeof header.boardPath) == sizeof header.boardPath ||
            strnlen(header.time, sizeof header.time) == sizeof header.time)
            std::abort();
    }
    std::vector<uint16_t> picture(size_t(width) * height + 1, 0);
    picture.back() = 0xBEEF;  // a guard after the picture
    fw2d::captureApplyPicture(data, size, picture.data(), width, height);
    if (picture.back() != 0xBEEF)
        std::abort();
    return 0;
}
