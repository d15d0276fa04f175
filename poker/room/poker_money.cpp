#include "poker/room/poker_money.h"

#include <limits>

namespace poker {

uint64_t moneyAdd(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t moneySub(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

int64_t moneyDifference(uint64_t a, uint64_t b)
{
    constexpr uint64_t maxPositive = uint64_t(std::numeric_limits<int64_t>::max());
    if (a >= b) {
        uint64_t d = a - b;
        return d > maxPositive ? std::numeric_limits<int64_t>::max() : int64_t(d);
    }
    uint64_t d = b - a;
    return d > maxPositive ? std::numeric_limits<int64_t>::min() : -int64_t(d);
}

uint64_t moneyNonNegative(int64_t difference) { return difference > 0 ? uint64_t(difference) : 0; }

std::string shownMoney(uint64_t count)
{
    std::string digits = std::to_string(count);
    if (count != 0)
        digits += "00";
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace poker
