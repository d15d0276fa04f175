/*
 * Does the room's money arithmetic, which stops at the limits of its types instead of wrapping
 * round, and turns a count into the text shown on the screen.
 */
#include "poker/room/poker_money.h"

#include <limits>

namespace poker {

uint64_t moneyAdd(uint64_t a, uint64_t b)
{
    // The test subtracts from the maximum because a + b itself could already have wrapped.
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t moneySub(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }

int64_t moneyDifference(uint64_t a, uint64_t b)
{
    constexpr uint64_t maxPositive = uint64_t(std::numeric_limits<int64_t>::max());
    // The smaller count is always taken from the larger, so the unsigned subtraction cannot wrap;
    // the sign is added afterwards.
    if (a >= b) {
        uint64_t d = a - b;
        return d > maxPositive ? std::numeric_limits<int64_t>::max() : int64_t(d);
    }
    uint64_t d = b - a;
    return d > maxPositive ? std::numeric_limits<int64_t>::min() : -int64_t(d);
}

uint64_t moneyNonNegative(int64_t difference) { return difference > 0 ? uint64_t(difference) : 0; }

std::size_t formatShownMoney(uint64_t count, char* out)
{
    // The count's digits, least significant first, after the appended "00".
    char digits[22];
    std::size_t n = 0;
    if (count != 0) {
        digits[n++] = '0';
        digits[n++] = '0';
    }
    // Runs at least once, so that 0 still yields one digit.
    do {
        digits[n++] = char('0' + count % 10);
        count /= 10;
    } while (count != 0);
    std::size_t length = 0;
    for (std::size_t i = n; i-- > 0;) {
        out[length++] = digits[i];
        // i digits are still to come, so a comma belongs wherever that is a multiple of three. A
        // count of 12 is stored as 0, 0, 2, 1; after the 1 there are i = 3 left, which gives
        // "1,200".
        if (i != 0 && i % 3 == 0)
            out[length++] = ',';
    }
    out[length] = '\0';
    return length;
}

std::string shownMoney(uint64_t count)
{
    char text[shownMoneySize];
    return std::string(text, formatShownMoney(count, text));
}

} // namespace poker
