/*
 * Decodes an encoded login id with a bit table and a key: decodeCredential runs each 7-character
 * group through base36Value, then scrambleBits, then the subtraction.
 */
#include "launcher/launch/credential.h"

#include <cstring>

namespace launcher {
namespace {

constexpr size_t kGroup = 7;
constexpr size_t kOutputArea = 1024;

} // namespace

BitTable identityBitTable()
{
    BitTable t{};
    for (uint8_t p = 0; p < 32; ++p)
        t[p] = p;
    return t;
}

bool isPermutation(const BitTable& table)
{
    uint32_t seen = 0;
    // 32 entries, all in range and none repeated, must cover every position, so no final
    // comparison is needed.
    for (uint8_t p : table) {
        if (p > 31 || (seen & (1u << p)))
            return false;
        seen |= 1u << p;
    }
    return true;
}

uint32_t base36Value(const char* text)
{
    uint32_t value = 0;
    uint32_t weight = 1;
    for (size_t i = 0; i < kGroup; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        uint32_t digit = (c >= '0' && c <= '9') ? c - 48u : c - 55u;
        // "1000000" gives 1 and "0100000" gives 36.
        value += digit * weight;
        weight *= 36u;
    }
    return value;
}

uint32_t scrambleBits(uint32_t value, const BitTable& table)
{
    uint32_t result = 0;
    // The loop stops once no set bits remain.
    for (size_t p = 0; value != 0 && p < 32; ++p, value >>= 1)
        if (value & 1u)
            result += 1u << (table[p] & 31u);
    return result;
}

std::string decodeCredential(std::string_view encoded, int32_t key, const BitTable& table)
{
    char out[kOutputArea] = {};
    size_t at = 0;
    for (size_t i = 0; i + kGroup <= encoded.size() && at + 4 <= kOutputArea; i += kGroup) {
        // Unsigned arithmetic wraps: 0 minus key 1 gives 0xFFFFFFFF.
        uint32_t r = scrambleBits(base36Value(encoded.data() + i), table) - static_cast<uint32_t>(key);
        for (int b = 0; b < 4; ++b)
            out[at++] = static_cast<char>(r >> (8 * b));
    }
    // strnlen stops at the buffer's end if no zero byte was written.
    return std::string(out, strnlen(out, sizeof out));
}

} // namespace launcher
