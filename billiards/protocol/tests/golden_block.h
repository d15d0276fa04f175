#pragma once
// Golden blocks written by hand from the record tables: a block is all zero
// but for the segments listed, applied in order and separated by '|':
//   "OFFSET: HEX HEX ..."      bytes given as pairs of hex digits
//   "OFFSET: 'text'"           the bytes of the text (no NUL is added)
//   "FIRST-LAST: HEX"          every byte from FIRST to LAST (inclusive)
// Offsets are decimal. A malformed golden fails the test that reads it.
#include "billiards/protocol/game_block.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace billiards::testing {

inline GameBlock goldenBlock(std::string_view spec)
{
    GameBlock b{};
    size_t at = 0;
    while (at < spec.size()) {
        size_t end = spec.find('|', at);
        if (end == std::string_view::npos)
            end = spec.size();
        std::string seg(spec.substr(at, end - at));
        at = end + 1;
        size_t colon = seg.find(':');
        if (colon == std::string::npos) {
            ADD_FAILURE() << "golden segment without ':' in " << spec;
            continue;
        }
        unsigned first = 0, last = 0;
        bool range = std::sscanf(seg.c_str(), " %u-%u", &first, &last) == 2 && seg.find('-') < colon;
        if (!range && std::sscanf(seg.c_str(), " %u", &first) != 1) {
            ADD_FAILURE() << "golden segment without offset: " << seg;
            continue;
        }
        std::string value = seg.substr(colon + 1);
        size_t q = value.find('\'');
        if (q != std::string::npos) {
            size_t q2 = value.rfind('\'');
            if (value.find_first_not_of(' ') != q || value.find_first_not_of(' ', q2 + 1) != std::string::npos)
                ADD_FAILURE() << "golden segment mixing text and bytes: " << seg;
            std::string text = value.substr(q + 1, q2 - q - 1);
            for (size_t i = 0; i < text.size() && first + i < b.size(); ++i)
                b[first + i] = static_cast<uint8_t>(text[i]);
            continue;
        }
        unsigned pos = first;
        for (size_t i = 0; i < value.size();) {
            if (value[i] == ' ') {
                ++i;
                continue;
            }
            unsigned byte = 0;
            if (std::sscanf(value.c_str() + i, "%2x", &byte) != 1) {
                ADD_FAILURE() << "golden segment with a bad byte: " << seg;
                break;
            }
            i += 2;
            if (range) {
                for (unsigned k = first; k <= last && k < b.size(); ++k)
                    b[k] = static_cast<uint8_t>(byte);
                break;
            }
            if (pos < b.size())
                b[pos++] = static_cast<uint8_t>(byte);
        }
    }
    return b;
}

// The differing bytes of two blocks, for failure messages.
inline std::string blockDiff(const GameBlock& actual, const GameBlock& expected)
{
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i] && shown++ < 12) {
            char line[48];
            std::snprintf(line, sizeof line, " [%zu] %02X want %02X;", i, actual[i], expected[i]);
            out += line;
        }
    return out.empty() ? "equal" : out;
}

} // namespace billiards::testing
