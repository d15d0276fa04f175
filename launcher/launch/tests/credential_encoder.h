#pragma once
// The portal's side of the credential code, for tests only: the id's bytes
// in groups of 4 (little-endian, zero-padded), the key added, the bits moved
// back, written as 7 base-36 digits with the least significant first.
#include "launcher/launch/credential.h"

#include <string>

namespace launcher::testing {

inline std::string encodeCredential(const std::string& id, int32_t key, const BitTable& table)
{
    BitTable inverse{};
    for (uint8_t p = 0; p < 32; ++p)
        inverse[table[p]] = p;
    std::string out;
    for (size_t i = 0; i < id.size(); i += 4) {
        uint32_t r = 0;
        for (size_t b = 0; b < 4 && i + b < id.size(); ++b)
            r |= static_cast<uint32_t>(static_cast<unsigned char>(id[i + b])) << (8 * b);
        uint32_t s = r + static_cast<uint32_t>(key);
        uint32_t g = scrambleBits(s, inverse);
        for (int d = 0; d < 7; ++d) {
            uint32_t digit = g % 36;
            g /= 36;
            out.push_back(static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
        }
    }
    return out;
}

// A fixed permutation that moves every bit, for the tests.
inline BitTable reversedBitTable()
{
    BitTable t{};
    for (uint8_t p = 0; p < 32; ++p)
        t[p] = static_cast<uint8_t>(31 - p);
    return t;
}

} // namespace launcher::testing
