#pragma once
// Names matched without regard to case where only the letters A to Z fold:
// file names on disk (UTF-8, whose multi-byte characters lie above 0x7F),
// settings keys and texture names. Names kept as CP949 bytes whose trail
// bytes must keep their value are compared by cp949_case.h instead.
#include <string_view>

namespace plat {

// The byte with A to Z made lower case; every other byte as it is.
constexpr char foldAsciiCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the two texts are equal once A to Z are folded.
constexpr bool equalsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAsciiCase(a[i]) != foldAsciiCase(b[i]))
            return false;
    return true;
}

} // namespace plat
