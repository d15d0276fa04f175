#pragma once
// The data of [Main Registry] value lines and the `%EXEPATH%` replacement.
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// 0-15 for '0'-'9', 'A'-'F' and 'a'-'f'; 255 for any other character.
uint8_t hexDigitValue(char c);

// Type 0: the leading decimal digits as an unsigned 32-bit number (none: 0),
// 4,294,967,295 for anything larger.
uint32_t dwordFromDecimal(std::string_view data);

// Type 2: pairs of hex digits, high digit first, up to the first character
// that is not a hex digit; a single digit left over is dropped.
std::string bytesFromHexPairs(std::string_view data);

// Every `%EXEPATH%` (exactly these nine characters) replaced by the install
// folder. The result is kept whole, however long.
std::string expandExePath(std::string_view text, std::string_view installFolder);

} // namespace setup
