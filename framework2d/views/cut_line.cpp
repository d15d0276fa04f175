#include "framework2d/views/cut_line.h"

#include "platform/encoding/cp949.h"

#include <algorithm>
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

const char* cutLineKeepingNumbers(char* destination, const char* text, int32_t limit)
{
    const char* rest = cutLineDbcs(destination, text, limit);
    if (!rest || rest == text || rest[0] == ' ')
        return rest;
    const std::size_t piece = std::size_t(rest - text);
    if (text[piece - 1] == ' ')
        return rest;
    // The word the cut falls in: from after the last blank of the piece to
    // the next blank of the text.
    std::size_t start = piece;
    while (start > 0 && text[start - 1] != ' ')
        --start;
    std::size_t end = piece;
    while (text[end] != '\0' && text[end] != ' ')
        ++end;
    const bool hasDigit = std::any_of(text + start, text + end, [](char c) { return c >= '0' && c <= '9'; });
    if (start == 0 || !hasDigit || end - start > std::size_t(limit))
        return rest;
    destination[start] = '\0';
    return text + start;
}

} // namespace fw2d
