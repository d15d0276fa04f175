/*
 * Looks up display names for hand categories and card ranks in constant tables indexed by number.
 * The UTF-8 literals are the single source: the CP949 forms are converted from them in one go on
 * the first request and kept in a static object, so the views handed out stay valid while the
 * program runs. An index outside its table gives an empty view.
 */
#include "poker/hand/hand_category.h"

#include <array>
#include <string>

#include "platform/encoding/cp949.h"

namespace poker {
namespace {

// Indexed by HandCategory, so the order must follow the enum. Entries 10 and 11 repeat the names
// at 4 and 5, because the flush word is added separately.
constexpr std::array<std::string_view, handCategoryCount> namesUtf8 = {
    "탑",
    "원페어",
    "투페어",
    "트리풀",
    "스트레이트",
    "백 스트레이트",
    "마운틴",
    "플러시",
    "풀 하우스",
    "포 카드",
    "스트레이트",
    "백 스트레이트",
    "로얄 스트레이트",
};

constexpr std::string_view flushUtf8 = "플러시";

constexpr std::array<std::string_view, 13> rankNames = {
    "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K",
};

// Converted once: the names are drawn every frame while the own seat plays.
// Constant after the first call, so nothing here needs resetting between tests.
struct Cp949Names {
    std::array<std::string, handCategoryCount> names;
    std::string flush;

    Cp949Names()
    {
        for (int i = 0; i < handCategoryCount; ++i)
            names[i] = plat::cp949(namesUtf8[i]);
        flush = plat::cp949(flushUtf8);
    }
};

const Cp949Names& cp949Names()
{
    static const Cp949Names names;
    return names;
}

bool validCategory(int category) { return category >= 0 && category < handCategoryCount; }

} // namespace

std::string_view handCategoryNameUtf8(int category)
{
    return validCategory(category) ? namesUtf8[category] : std::string_view{};
}

std::string_view handCategoryName(int category)
{
    return validCategory(category) ? std::string_view(cp949Names().names[category]) : std::string_view{};
}

std::string_view flushWordUtf8() { return flushUtf8; }

std::string_view flushWord() { return cp949Names().flush; }

std::string_view cardRankName(int rank)
{
    return rank >= 0 && rank < static_cast<int>(rankNames.size()) ? rankNames[rank] : std::string_view{};
}

} // namespace poker
