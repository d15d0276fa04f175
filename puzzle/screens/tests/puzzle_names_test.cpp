// The puzzle clients' own names: level names by the Go-Stop money classes,
// channel class names, and the guild line of the user information window.
#include "framework2d/windows/user_info_window.h"
#include "platform/encoding/cp949.h"
#include "puzzle/screens/puzzle_screens.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace puzzle {
namespace {

TEST(PuzzleNames, LevelNamesFollowTheGoStopMoneyClasses)
{
    struct Case {
        uint64_t money;
        const char* nameUtf8;
    };
    // The amounts sit at the edges of the classes: 99 is still the second name and 100 the third,
    // 99,999 and 100,000 part the same way. The last, 2 to the 40th, would become 0 and get the
    // lowest name if it were cut to 32 bits.
    const Case cases[] = {{0, "바보"},           {99, "하수"},           {100, "평민"},
                          {99'999, "고수"},      {100'000, "영웅"},      {9'999'999, "초인"},
                          {99'999'999, "지존"},  {100'000'000, "겜신"}, {uint64_t(1) << 40, "겜신"}};
    for (const Case& c : cases)
        EXPECT_STREQ(fw2d::levelNameOf(pzLevelNames(), fw2d::moneyClassOf(pzLevelNames(), c.money)),
                     plat::cp949(c.nameUtf8).c_str())
            << c.money;
}

TEST(PuzzleNames, ChannelClassesHaveThePuzzleNames)
{
    const char* namesUtf8[] = {"평민방", "중수방", "고수방", "영웅방", "초인방", "지존방", "겜신방", "자유방"};
    // The id is the index into the expected names, so this list must cover every class.
    for (uint32_t id = 0; id < fw2d::channelClassCount; ++id)
        EXPECT_STREQ(fw2d::channelClassNameIn(pzChannelClassNames(), id), plat::cp949(namesUtf8[id]).c_str()) << id;
    // Eight is the first id past the end and gives null, not an empty name.
    EXPECT_EQ(fw2d::channelClassNameIn(pzChannelClassNames(), 8), nullptr);
}

TEST(PuzzleNames, TheGuildLineNamesTheRankOfAMember)
{
    fw2d::ScopedWindowLinks links;
    // The guild line takes its wording from the linked variant, so this must come before the first
    // call.
    fw2d::windowLinks().userInfo = puzzleUserInfoVariant(beadfallGame());
    struct Case {
        uint32_t rank;
        const char* lineUtf8;
    };
    // Ranks 0 and 1 count as no guild even though a name is passed. Ranks 2 and 3 get the plain
    // member's suffix from puzzleUserInfoVariant, 8 and 9 a title of their own.
    const Case cases[] = {{0, "길드 없음"},          {1, "길드 없음"},          {2, "길드: 용 (길드원)"},
                          {3, "길드: 용 (길드원)"}, {8, "길드: 용 (부길마)"}, {9, "길드: 용 (길마)"}};
    const std::string guild = plat::cp949("용");
    for (const Case& c : cases)
        EXPECT_EQ(plat::cp949ToUtf8(fw2d::guildLineText(c.rank, guild.c_str())), c.lineUtf8) << c.rank;
}

} // namespace
} // namespace puzzle
