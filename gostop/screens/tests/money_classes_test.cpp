// The Go-Stop money classes: ten times finer than the poker client's, the
// poker client's level names.
#include "framework2d/player/money_class.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gostop {
namespace {

// A class starts at a power of ten, and the class is the exponent from 100 up: 9,999 is still
// class 3, 10,000 is class 4. Below that, 1 to 99 share class 1 and 0 has class 0.
TEST(GostopMoneyClasses, EachPowerOfTenStartsAClassUpToTheEighth)
{
    struct Case {
        uint64_t money;
        uint16_t moneyClass;
    };
    // The 2^32 row catches a cut to 32 bits, which would turn it into 0 and class 0.
    const Case cases[] = {
        {0, 0},         {1, 1},         {99, 1},         {100, 2},         {9'999, 3},
        {10'000, 4},    {99'999'999, 7}, {100'000'000, 8}, {uint64_t(1) << 32, 8}, {UINT64_MAX, 8},
    };
    const fw2d::MoneyClassProfile& classes = fw2d::goStopMoneyClasses();
    for (const Case& c : cases)
        EXPECT_EQ(fw2d::moneyClassOf(classes, c.money), c.moneyClass) << c.money;
}

TEST(GostopMoneyClasses, TheLevelNamesAreThePokerClientsNames)
{
    const fw2d::MoneyClassProfile& classes = fw2d::goStopMoneyClasses();
    for (int k = 0; k < fw2d::moneyClassCount; ++k)
        EXPECT_STREQ(fw2d::levelNameOf(classes, k), fw2d::levelNameOf(fw2d::pokerMoneyClasses(), k)) << k;
    // A fixed name anchors the comparison: the loop alone would pass if both tables held the same
    // wrong text.
    EXPECT_STREQ(fw2d::levelNameOf(classes, 2), plat::cp949("평민").c_str());
}

} // namespace
} // namespace gostop
