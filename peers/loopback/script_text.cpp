/*
 * Turns single words of a script into a number or into bytes, refusing a word that has anything
 * left over.
 */
#include "peers/loopback/script_text.h"

#include <cstdlib>

namespace peer {

bool parseNumber(const std::string& word, uint32_t& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x10" gives 16, "10" gives 10 and "010", read as octal,
    // gives 8.
    unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || v > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// An empty word adds nothing and succeeds. Pairs ahead of a bad one stay in `out`, so a caller
// drops it on false.
bool parseHexPairs(const std::string& word, std::vector<uint8_t>& out)
{
    if (word.size() % 2)
        return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        char pair[3] = {word[i], word[i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(pair, &end, 16);
        if (*end != '\0')
            return false;
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

} // namespace peer
