/*
 * Reads fields from a line with one position that the word and number branches both move forward.
 * A number that does not match leaves the position where it was and ends the reading, so the
 * caller learns how far the line matched from the size of the result.
 */
#include "launcher/launch/scan_fields.h"

#include <limits>

namespace launcher {
namespace {

// Spelled out so that neither the locale nor a negative char changes the result.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads a signed number at `at`; false when no digit follows the sign.
bool readNumber(std::string_view s, size_t& at, int64_t& out)
{
    size_t i = at;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return false;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int digit = s[i] - '0';
        // The limit is tested before the multiplication, so the value cannot overflow; once
        // clamped, further digits keep it there. A clamped negative number ends at -max.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    out = negative ? -value : value;
    at = i;
    return true;
}

} // namespace

std::vector<ScannedField> scanFields(std::string_view line, std::string_view layout)
{
    std::vector<ScannedField> fields;
    size_t at = 0;
    for (char kind : layout) {
        while (at < line.size() && isSpace(line[at]))
            ++at;
        if (at >= line.size())
            break;
        ScannedField f;
        if (kind == 's') {
            size_t start = at;
            while (at < line.size() && !isSpace(line[at]))
                ++at;
            f.word.assign(line.substr(start, at - start));
        } else if (!readNumber(line, at, f.number)) {
            break;
        }
        fields.push_back(std::move(f));
    }
    return fields;
}

int64_t leadingNumber(std::string_view word)
{
    size_t at = 0;
    while (at < word.size() && isSpace(word[at]))
        ++at;
    int64_t n = 0;
    return readNumber(word, at, n) ? n : 0;
}

} // namespace launcher
