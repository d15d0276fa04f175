// The texts of the user information window that come from numbers: the
// money and record since login and the guild line.
#include "framework2d/windows/user_info_window.h"
#include "framework2d/windows/user_actions.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

namespace fw2d {
namespace {

// Turns CP949 results back into UTF-8 so they compare with the literals here.
std::string utf8(const std::string& cp949) { return plat::cp949ToUtf8(cp949); }

TEST(InfoText, MoneySinceLoginHasItsSign)
{
    // Amounts count hundreds: 100 down to 85 is 15 units, shown as 1,500 with a minus.
    EXPECT_EQ(utf8(moneySinceLoginText(100, 85)), "-1,500원");
    EXPECT_EQ(utf8(moneySinceLoginText(85, 100)), "+1,500원");
    EXPECT_EQ(utf8(moneySinceLoginText(100, 100)), "0원");
    // The largest 64-bit count times 100 no longer fits 64 bits, so this line guards the formatter
    // against overflow.
    EXPECT_EQ(utf8(moneySinceLoginText(0, UINT64_MAX)), "+1,844,674,407,370,955,161,500원");
}

TEST(InfoText, RecordAndGuildLines)
{
    EXPECT_EQ(utf8(recordText(0, 0)), "0전 0승 0%");
    // 1 * 100 / 3 is cut to 33, not rounded.
    EXPECT_EQ(utf8(recordText(3, 1)), "3전 1승 33%");
    // Ranks 0 and 1 mean no guild, even when a name is passed.
    EXPECT_EQ(utf8(guildLineText(1, "abc")), "길드: 없음");
    EXPECT_EQ(utf8(guildLineText(0, "abc")), "길드: 없음");
    EXPECT_EQ(utf8(guildLineText(3, "abc")), "길드: abc ");
    EXPECT_EQ(utf8(guildLineText(8, "abc")), "길드: abc (부길마)");
    EXPECT_EQ(utf8(guildLineText(9, "abc")), "길드: abc (길마)");
}

TEST(PlaceText, RoomNumbersAreOneDigitAndABlankOrTwoDigits)
{
    EXPECT_EQ(placeRoomNumber("3 x"), 3);
    EXPECT_EQ(placeRoomNumber("10x"), 10);
    EXPECT_EQ(placeRoomNumber("3x"), 0);
    EXPECT_EQ(placeRoomNumber(plat::cp949("대기실").c_str()), 0);
    EXPECT_EQ(placeRoomNumber(""), 0);
    EXPECT_EQ(placeRoomNumber(nullptr), 0);
}

TEST(ChatGuard, SameLineWaitsTwoSecondsAnotherOne)
{
    EXPECT_FALSE(chatFloodGuardPasses(1999, 0, "a", "a"));
    EXPECT_TRUE(chatFloodGuardPasses(2000, 0, "a", "a"));
    EXPECT_FALSE(chatFloodGuardPasses(999, 0, "a", "b"));
    EXPECT_TRUE(chatFloodGuardPasses(1000, 0, "a", "b"));
    // 0xFFFFFE00 lies 512 ms before the wrap, so 500 is 1012 ms later.
    EXPECT_TRUE(chatFloodGuardPasses(500, 0xFFFFFE00u, "a", "b"));  // across the clock's wrap
}

} // namespace
} // namespace fw2d
