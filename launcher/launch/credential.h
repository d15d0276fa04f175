#pragma once
// The decoding of the login id that the portal's pages hand the launcher in
// an encoded form: groups of 7 base-36 digits, each group's value with its
// bits moved by the bit-position table and the key subtracted, written out
// as 4 little-endian bytes; the id is the text up to the first zero byte.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace launcher {

// Entry p names the position that bit p of a group value moves to.
using BitTable = std::array<uint8_t, 32>;
BitTable identityBitTable();
// True when every position 0 to 31 appears once.
bool isPermutation(const BitTable& table);

// The value of the 7 characters at `text` (which must hold 7): the first
// character least significant; "0"-"9" are 0-9, every other character its
// code minus 55 ("A"-"Z" are 10-35; others fall outside, unchecked); the
// sum wraps modulo 2^32.
uint32_t base36Value(const char* text);
// Moves each set bit p of the value to table[p].
uint32_t scrambleBits(uint32_t value, const BitTable& table);
// The decoded text. Only whole groups are decoded (the caller refuses a text
// whose length is not a multiple of 7); at most 1024 bytes come out.
std::string decodeCredential(std::string_view encoded, int32_t key, const BitTable& table);

} // namespace launcher
