/*
 * Decodes the text data of registry value lines: decimal numbers, hex byte pairs and the install
 * folder marker. The functions keep no state, and bad input shortens or caps the result instead of
 * raising an error.
 */
#include "setup/config/registry_data.h"

namespace setup {

uint8_t hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 255;
}

uint32_t dwordFromDecimal(std::string_view data)
{
    while (!data.empty() && data.front() == ' ')
        data.remove_prefix(1);
    uint64_t n = 0;
    for (char c : data) {
        if (c < '0' || c > '9')
            break;
        // n is at most 4,294,967,295 before each step, because the check below returns otherwise,
        // so the 64-bit product cannot wrap.
        n = n * 10 + static_cast<uint64_t>(c - '0');
        if (n > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(n);
}

std::string bytesFromHexPairs(std::string_view data)
{
    std::string bytes;
    // "0A1b2" gives the bytes 0A 1B; the 2 has no partner and the bound stops before it.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        uint8_t hi = hexDigitValue(data[i]), lo = hexDigitValue(data[i + 1]);
        if (hi == 255 || lo == 255)
            break;
        bytes += static_cast<char>(hi << 4 | lo);
    }
    return bytes;
}

std::string expandExePath(std::string_view text, std::string_view installFolder)
{
    static constexpr std::string_view marker = "%EXEPATH%";
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The inserted folder is not scanned again, and a marker cut off by the end of the text is
        // copied as it stands.
        if (text.substr(pos, marker.size()) == marker) {
            out += installFolder;
            pos += marker.size();
        } else {
            out += text[pos++];
        }
    }
    return out;
}

} // namespace setup
