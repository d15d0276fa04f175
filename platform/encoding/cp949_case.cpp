/*
 * Folds case byte by byte, stepping over double-byte characters, and compares texts by their
 * folded copies.
 */
#include "platform/encoding/cp949_case.h"

#include "platform/encoding/cp949.h"

#include <cstdint>

namespace plat {

std::string foldCp949Case(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<uint8_t>(out[i]);
        // The bytes B0 41 stay as they are, while 41 alone becomes 61. A lead byte at the end has
        // no trail byte to skip.
        if (isCp949LeadByte(b) && i + 1 < out.size())
            ++i;  // the trail byte stays as it is
        else if (b >= 'A' && b <= 'Z')
            out[i] = static_cast<char>(b - 'A' + 'a');
    }
    return out;
}

bool equalsCp949NoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && foldCp949Case(a) == foldCp949Case(b);
}

} // namespace plat
