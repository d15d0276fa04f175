/*
 * Sorts money into classes by powers of ten and names each class. Each client's profile is built
 * once, on first use, and then lives until exit, so references and name pointers into it stay
 * valid.
 */
#include "framework2d/player/money_class.h"

#include "platform/encoding/cp949.h"

#include <string_view>

namespace fw2d {
namespace {

using LevelNamesUtf8 = std::array<std::string_view, moneyClassCount>;

MoneyClassProfile makeProfile(uint64_t firstBound, const LevelNamesUtf8& namesUtf8)
{
    MoneyClassProfile p;
    // Working one above the bound keeps it a power of ten: 99 gives 100, 1,000, 10,000 and so the
    // bounds 99, 999, 9,999.
    uint64_t bound = firstBound + 1;
    for (uint64_t& b : p.bounds) {
        b = bound - 1;
        bound *= 10;
    }
    int i = 0;
    for (std::string_view name : namesUtf8)
        plat::cp949CopyField(p.levelNames[i++].data(), levelNameSize, plat::cp949(name));
    return p;
}

constexpr LevelNamesUtf8 frameworkNames = {"바보", "하수", "평민", "중수", "고수", "도제", "도왕", "지존", "도신"};

} // namespace

const MoneyClassProfile& pokerMoneyClasses()
{
    static const MoneyClassProfile profile = makeProfile(9'999, frameworkNames);
    return profile;
}

const MoneyClassProfile& goStopMoneyClasses()
{
    static const MoneyClassProfile profile = makeProfile(99, frameworkNames);
    return profile;
}

const MoneyClassProfile& puzzleMoneyClasses()
{
    static const MoneyClassProfile profile =
        makeProfile(99, LevelNamesUtf8{"바보", "하수", "평민", "중수", "고수", "영웅", "초인", "지존", "겜신"});
    return profile;
}

uint16_t moneyClassOf(const MoneyClassProfile& profile, uint64_t money)
{
    // Tested first, since 0 would otherwise fall under the first bound and become class 1. With
    // the Go-Stop bounds, 99 is class 1 and 100 is class 2.
    if (money == 0)
        return 0;
    for (std::size_t k = 0; k < profile.bounds.size(); ++k)
        if (money <= profile.bounds[k])
            return static_cast<uint16_t>(k + 1);
    return moneyClassCount - 1;
}

const char* levelNameOf(const MoneyClassProfile& profile, int moneyClass)
{
    if (moneyClass < 0 || moneyClass >= moneyClassCount)
        return "";
    return profile.levelNames[moneyClass].data();
}

} // namespace fw2d
