#include "framework2d/views/cut_line.h"

#include "platform/encoding/cp949.h"

#include <cstring>

namespace fw2d {

const char* cutLineDbcs(char* destination, const char* text, int32_t limit)
{
    if (limit <= 2) {
        if (destination && limit >= 0)
            destination[0] = '\0';
        return text;
    }
    if (!text) {
        destination[0] = '\0';
        return nullptr;
    }
    // One byte more than the limit is looked at, so that a lead byte in the
    // last place is seen together with its trail byte and left for the next piece.
    std::size_t n = plat::cp949FitLength(text, std::size_t(limit) + 1, std::size_t(limit));
    std::memcpy(destination, text, n);
    destination[n] = '\0';
    return text[n] != '\0' ? text + n : nullptr;
}

} // namespace fw2d
