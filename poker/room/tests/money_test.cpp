// The room's money: sums stop at the largest count, deductions at 0,
// differences stay within a signed count, and a shown amount is the count's
// digits with "00" appended, so that counts near 2^64 reach the screen whole.
#include "poker/room/poker_money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace poker {
namespace {

constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
constexpr uint64_t half = uint64_t(1) << 63;
constexpr int64_t mostSigned = std::numeric_limits<int64_t>::max();
constexpr int64_t leastSigned = std::numeric_limits<int64_t>::min();

TEST(PokerMoney, SumsAndDeductionsSaturate)
{
    struct Case {
        uint64_t a, b, sum, deducted;
    } cases[] = {
        {1, 2, 3, 0},
        {most - 1, 1, most, most - 2},
        {most, 1, most, most - 1},
        {half, half, most, 0},
        {most, most, most, 0},
        {3, 5, 8, 0},  // a loss larger than the money leaves 0
        {0, most, most, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(moneyAdd(c.a, c.b), c.sum);
        EXPECT_EQ(moneySub(c.a, c.b), c.deducted);
    }
}

TEST(PokerMoney, DifferencesStayWithinASignedCount)
{
    struct Case {
        uint64_t a, b;
        int64_t difference;
        uint64_t nonNegative;
    } cases[] = {
        {7, 5, 2, 2},
        {5, 7, -2, 0},  // a loss larger than the gain shows as none
        {most, 0, mostSigned, uint64_t(mostSigned)},
        {0, most, leastSigned, 0},
        {half, 0, mostSigned, uint64_t(mostSigned)},
        {0, half, leastSigned, 0},
        {half - 1, 0, mostSigned, uint64_t(mostSigned)},
        {most, most - 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " - " + std::to_string(c.b));
        EXPECT_EQ(moneyDifference(c.a, c.b), c.difference);
        EXPECT_EQ(moneyNonNegative(moneyDifference(c.a, c.b)), c.nonNegative);
    }
}

TEST(PokerMoney, ShownAmountsAppendTwoZerosAndGroupTheDigits)
{
    struct Case {
        uint64_t count;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {1, "100"},
        {9, "900"},
        {10, "1,000"},
        {12345, "1,234,500"},
        {99999999999ull, "9,999,999,999,900"},
        {most, "1,844,674,407,370,955,161,500"},
    };
    for (const Case& c : cases) {
        char text[shownMoneySize];
        EXPECT_EQ(formatShownMoney(c.count, text), std::string(c.shown).size()) << c.count;
        EXPECT_STREQ(text, c.shown);
        EXPECT_EQ(shownMoney(c.count), c.shown);
    }
}

} // namespace
} // namespace poker
