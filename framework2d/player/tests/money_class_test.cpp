#include "framework2d/player/money_class.h"

#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <limits>

namespace fw2d {
namespace {

constexpr uint64_t maxMoney = std::numeric_limits<uint64_t>::max();

TEST(MoneyClassTest, PokerBoundsRunFrom9999To9999999999)
{
    struct Case { uint64_t money; uint16_t cls; };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {9'999, 1},
        {10'000, 2},
        {99'999, 2},
        {100'000, 3},
        {999'999, 3},
        {1'000'000, 4},
        {9'999'999, 4},
        {10'000'000, 5},
        {99'999'999, 5},
        {100'000'000, 6},
        {999'999'999, 6},
        {1'000'000'000, 7},
        {4'294'967'296, 7},  // past 32 bits, still compared whole
        {9'999'999'999, 7},
        {10'000'000'000, 8},
        {maxMoney, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyClassOf(pokerMoneyClasses(), c.money), c.cls) << c.money;
}

TEST(MoneyClassTest, GoStopAndPuzzleBoundsRunFrom99To99999999)
{
    struct Case { uint64_t money; uint16_t cls; };
    const Case cases[] = {
        {0, 0},          {99, 1},          {100, 2},          {999, 2},         {1'000, 3},
        {9'999, 3},      {10'000, 4},      {999'999, 5},      {1'000'000, 6},   {99'999'999, 7},
        {100'000'000, 8}, {4'294'967'296, 8}, {maxMoney, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moneyClassOf(goStopMoneyClasses(), c.money), c.cls) << c.money;
        EXPECT_EQ(moneyClassOf(puzzleMoneyClasses(), c.money), c.cls) << c.money;
    }
}

TEST(MoneyClassTest, LevelNamesAreEightByteCp949EntriesPerClient)
{
    struct Case { const MoneyClassProfile* profile; int cls; const char* utf8; };
    const Case cases[] = {
        {&pokerMoneyClasses(), 0, "바보"},  {&pokerMoneyClasses(), 5, "도제"},
        {&pokerMoneyClasses(), 8, "도신"},  {&goStopMoneyClasses(), 6, "도왕"},
        {&puzzleMoneyClasses(), 5, "영웅"}, {&puzzleMoneyClasses(), 6, "초인"},
        {&puzzleMoneyClasses(), 8, "겜신"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(levelNameOf(*c.profile, c.cls)), plat::cp949(c.utf8)) << c.utf8;
        EXPECT_LT(std::string(levelNameOf(*c.profile, c.cls)).size(), std::size_t(levelNameSize));
    }
    EXPECT_STREQ(levelNameOf(pokerMoneyClasses(), -1), "");
    EXPECT_STREQ(levelNameOf(pokerMoneyClasses(), moneyClassCount), "");
}

TEST(MoneyClassTest, SettingMoneyRecomputesTheClassWithTheClientsProfile)
{
    ScopedPlayerContext scoped;
    PlayerRecord record{};
    playerSetMoney(record, 100);
    EXPECT_EQ(record.money, 100u);
    EXPECT_EQ(record.moneyClass, 1);  // poker by default
    EXPECT_STREQ(levelName(record.moneyClass), plat::cp949("하수").c_str());

    scoped->moneyClasses = &goStopMoneyClasses();
    playerSetMoney(record, 100);
    EXPECT_EQ(record.moneyClass, 2);
    playerSetMoney(record, 0);
    EXPECT_EQ(record.moneyClass, 0);
}

} // namespace
} // namespace fw2d
