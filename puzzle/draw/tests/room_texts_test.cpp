// The room's texts: records, money as its count with "00" appended, and the
// two forms of a result's money change.
#include "draw_fixture.h"

#include "platform/encoding/cp949.h"
#include "puzzle/draw/room_texts.h"

#include <cstring>

namespace puzzle::testing {
namespace {

using PuzzleRoomTexts = DrawTest;

TEST_F(PuzzleRoomTexts, RecordShowsGamesAndTheWinPercentage)
{
    struct Case { uint32_t games, wins; const char* shown; };
    // No games at all must give 0%, where a plain division would divide by zero.
    const Case cases[] = {
        {0, 0, "0전(0%)"},
        {3, 1, "3전(33%)"},
        {7, 7, "7전(100%)"},
        {4000000000u, 3000000000u, "4000000000전(75%)"},  // no overflow of wins x 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordText(c.games, c.wins), plat::cp949(c.shown)) << c.shown;
}

TEST_F(PuzzleRoomTexts, MoneyIsTheCountWithTwoZerosAppended)
{
    struct Case { uint64_t count; const char* shown; };
    // The two zeros take part in the comma grouping: 12345 becomes 1234500 and shows as 1,234,500.
    // A count of 0 stays a single 0. Multiplying the largest count by 100 would overflow 64 bits.
    const Case cases[] = {
        {0, "0원"},
        {5, "500원"},
        {12345, "1,234,500원"},
        {18446744073709551615ull, "1,844,674,407,370,955,161,500원"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyText(c.count), plat::cp949(c.shown)) << c.shown;
}

TEST_F(PuzzleRoomTexts, ResultMoneyIsPlusForAWinnerOrARiseElseMinus)
{
    struct Case { uint32_t won, rose; uint64_t change; const char* shown; };
    // The change is unsigned, so the sign comes from the two flags alone: 7 with only moneyRose
    // set is +700, 12 with neither is -1,200.
    const Case cases[] = {
        {1, 1, 250, "+25,000원"},
        {1, 0, 0, "+0원"},  // a winner always shows the plus form
        {0, 1, 7, "+700원"},
        {0, 0, 12, "-1,200원"},
    };
    for (const Case& c : cases) {
        PuzzleSeat seat{};
        seat.resultWon = c.won;
        seat.moneyRose = c.rose;
        seat.moneyChange = c.change;
        EXPECT_EQ(resultMoneyText(seat), plat::cp949(c.shown)) << c.shown;
    }
}

TEST_F(PuzzleRoomTexts, TitleAndClassNameUseThePuzzleClientsNames)
{
    fw2d::PlayerRecord p{};
    p.channelGroup = 3;
    p.channelIndex = 0;
    p.subChannelIndex = 4;
    p.roomNumber = 11;
    // The indexes count from 0 and the text from 1, so 0, 4 and 11 show as 1, 5 and 12.
    EXPECT_EQ(roomTitleText(p), plat::cp949("영웅방 1-5채널 12번방"));
    p.channelGroup = 99;
    // A group without a name leaves the name empty, but the space after it stays.
    EXPECT_EQ(roomTitleText(p), plat::cp949(" 1-5채널 12번방"));

    struct Case { uint64_t money; const char* shown; };
    // The pairs 99 and 100, and 99999999 and 100000000, sit on either side of a class boundary.
    const Case cases[] = {{0, "  바보"}, {99, "  하수"}, {100, "  평민"}, {99999999, "  지존"}, {100000000, "  겜신"}};
    for (const Case& c : cases)
        EXPECT_EQ(classNameText(c.money), plat::cp949(c.shown)) << c.money;
}

} // namespace
} // namespace puzzle::testing
