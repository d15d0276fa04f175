#pragma once
// The words a script's text is made of, read the same way by every fake
// server's command-line front.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A whole word as a number, decimal or 0x hex, up to 0xFFFFFFFF.
bool parseNumber(const std::string& word, uint32_t& out);
// A word of hex digit pairs ("0A1b"), appended to `out` as bytes.
bool parseHexPairs(const std::string& word, std::vector<uint8_t>& out);

} // namespace peer
