/*
 * Checks the form of a resident number, looks for blanks in an ID and formats dates in local time,
 * keeping no state between calls; the year limit is a parameter, so the number check does not
 * depend on the clock.
 */
#include "launcher/launch/account_checks.h"

#include <ctime>

namespace launcher {
namespace {

bool allDigits(std::string_view s)
{
    // An empty text passes, so callers must check the length themselves.
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int pairAt(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

} // namespace

bool validResidentNumber(std::string_view part1, std::string_view part2, int currentYear)
{
    // The lengths and digits come first because pairAt reads without a bounds check.
    if (part1.size() != 6 || part2.size() != 7 || !allDigits(part1) || !allDigits(part2))
        return false;
    static constexpr int daysOf[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int yy = pairAt(part1, 0), mm = pairAt(part1, 2), dd = pairAt(part1, 4);
    // With 1998 as the current year, 98 passes and 99 is refused.
    if (yy < 1 || 1900 + yy > currentYear)
        return false;
    if (mm < 1 || mm > 12 || dd < 1 || dd > daysOf[mm - 1])
        return false;
    return part2[0] == '1' || part2[0] == '2';
}

int currentLocalYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

bool hasBlank(std::string_view userId)
{
    return userId.find_first_of(" \t\n\r") != std::string_view::npos;
}

std::string formatLocalDate(uint32_t seconds, const std::string& pattern)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Our own pattern; each of its places makes at most four characters.
    char out[256];
    size_t n = std::strftime(out, sizeof out, pattern.c_str(), &local);
    // strftime returns 0 when the text does not fit, which gives an empty string.
    return std::string(out, n);
}

} // namespace launcher
