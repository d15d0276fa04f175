// The result of a game by kind: the box's texts and flags, money, wins,
// hands and the chat lines.
#include "gostop/room/tests/room_fixture.h"

namespace gostop::testing {
namespace {

using peer::GostopResultSeat;

// Plays results into a room where a game is already under way, with the own player at seat 0,
// "left" at seat 1 and "top" at seat 2. A test takes the three blocks, changes what matters to it,
// sends them with a winner's seat and a kind, and reads the box, the seats and the chat. The
// blocks go round from the winner: winner 1 means seats 1, 2, 0, and winner 2 means seats 2, 0, 1.
class GostopResultTest : public GostopRoomTest {
protected:
    // The base set-up must come first, since it creates the room and the player record used here.
    // The wins are read before any result, so that a test can compare against them.
    void SetUp() override
    {
        GostopRoomTest::SetUp();
        enterRoom(0);
        dealAndPlay({0x02, 0x10, 0x33, 0x41, 0x62, 0x70, 0x91}, {0x20, 0x21, 0x60, 0x81, 0xA0, 0xB1}, 0);
        gamesBefore = me().games;
        winsBefore = me().wins;
        // Everyone has captured something, unless a test says otherwise.
        for (int s = 0; s < 3; ++s)
            seat(s).shownPiCount = 1;
    }
    // Blocks of the winner, the next seat and the one after it.
    static std::array<GostopResultSeat, 3> blocks(uint64_t winnerMoney = 200000)
    {
        GostopResultSeat w;
        w.score = 7;
        w.money = winnerMoney;
        // Amounts are in hundreds of won: 2500 shows as 250,000, and the losers' 1000 and 1500 add
        // up to it.
        w.amount = 2500;
        w.hand = {0x92, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
        GostopResultSeat a;
        a.score = 3;
        a.money = 4000;
        a.amount = 1000;
        a.hand = {0x53, 0x43, 0x33, 0x23, 0xFF, 0xFF};
        GostopResultSeat b;
        b.score = 1;
        b.money = 98500;
        b.amount = 1500;
        b.hand = {0x7F, 0x71, 0xFF, 0xFF, 0xFF, 0xFF};
        return {w, a, b};
    }
    uint32_t gamesBefore = 0, winsBefore = 0;
};

// Each doubling multiplies by two: a go count of 3 gives one, 4 gives two, and each set flag of
// the winner one more. The first case has two from the goes and two from the flags, so 2 x 2 x 2 x
// 2 = 16. A count of 2 gives none and leaves the text empty.
TEST_F(GostopResultTest, AWinDoublesByFlagsAndGoes)
{
    struct Case {
        const char* what;
        std::array<uint16_t, 3> flags;
        uint16_t goCount;
        const char* multiplier;
    };
    const Case cases[] = {
        {"go count 4 and the first and third flags", {1, 0, 1}, 4, "16배"},
        {"go count 3 alone", {0, 0, 0}, 3, "2배"},
        {"the second flag alone", {0, 1, 0}, 0, "2배"},
        {"no doubling shows nothing", {0, 0, 0}, 2, ""},
    };
    for (const Case& c : cases) {
        // A result is taken only while a game runs, as the last test shows, so each case marks one
        // running again.
        room().gameRunning = 1;
        std::array<GostopResultSeat, 3> b = blocks();
        b[0].flags = c.flags;
        receive(peer::gostopResult(1, ResultWin, c.goCount, 0x91, b));
        EXPECT_EQ(std::string(box().winner.multiplierText), plat::cp949(c.multiplier)) << c.what;
        EXPECT_EQ(box().winner.flags[WinnerFlagGoCount], c.goCount) << c.what;
        EXPECT_EQ(box().winner.flags[WinnerFlagFirst], c.flags[0]) << c.what;
        EXPECT_EQ(box().winner.flags[WinnerFlagSecond], c.flags[1]) << c.what;
        EXPECT_EQ(box().winner.flags[WinnerFlagThird], c.flags[2]) << c.what;
    }
}

// The new balances come from the blocks and are not worked out from the amounts: the own seat goes
// from 100,000 to the 98,500 sent, though its line shows -150,000.
TEST_F(GostopResultTest, AWinSettlesMoneyShowsHandsAndWritesTheLines)
{
    std::array<GostopResultSeat, 3> b = blocks();
    b[1].flags = {0, 0, 1};  // seat 2 pays for seat 0 too
    b[2].flags = {1, 1, 0};
    // Seat 2 keeps this count, so its hand reads as four sorted cards and one empty place.
    seat(2).handCount = 5;
    receive(peer::gostopResult(1, ResultWin, 1, 0x91, b));
    EXPECT_EQ(box().shown, 1);
    EXPECT_EQ(box().shownTime, clock.now());
    EXPECT_EQ(std::string(box().title), plat::cp949("left님 승리"));
    EXPECT_EQ(std::string(box().winner.scoreText), plat::cp949("점수 7점"));
    EXPECT_EQ(std::string(box().winner.moneyText), plat::cp949("+250,000원"));
    EXPECT_EQ(std::string(box().others[0].nameText), plat::cp949("top님"));
    // The third flag adds the other loser's score, 3 and then 1, while the money below stays this
    // seat's own 100,000.
    EXPECT_EQ(std::string(box().others[0].scoreText), plat::cp949("점수 -3 -1점"));
    EXPECT_EQ(std::string(box().others[0].moneyText), plat::cp949("-100,000원"));
    EXPECT_EQ(std::string(box().others[1].scoreText), plat::cp949("점수 -1점"));
    EXPECT_EQ(std::string(box().others[1].multiplierText), plat::cp949("4배"));
    EXPECT_EQ(box().winnerAvatar[0], seat(1).sex);
    EXPECT_EQ(seat(1).money, 200000u);
    EXPECT_EQ(seat(2).money, 4000u);
    EXPECT_EQ(seat(0).money, 98500u);
    EXPECT_EQ(me().money, 98500u);
    EXPECT_EQ(me().wins, winsBefore) << "another seat won";
    EXPECT_EQ(room().resultCard, 0x91);
    EXPECT_EQ(room().showAllHands, 1);
    EXPECT_EQ(hand(2), (std::vector<uint8_t>{0x23, 0x33, 0x43, 0x53, 0xFF}));
    EXPECT_EQ(seat(0).hand[0], 0x71) << "sorted; a code that names no card is none";
    // This seat was dealt seven cards, but a block carries six.
    EXPECT_EQ(seat(0).handCount, 6);
    EXPECT_EQ(seat(1).hand[6], noCard);
    EXPECT_TRUE(chatHas("<<< left님 승리 >>>"));
    EXPECT_TRUE(chatHas("left 님 : 점수 7점"));
    EXPECT_TRUE(chatHas("left    : +250,000원"));
    EXPECT_TRUE(chatHas("tester    : -150,000원"));
    EXPECT_EQ(context->soundLog.back(), SoundWin);
    EXPECT_EQ(timer().kind, DecisionNone);
}

// Winner seat 0 puts seat 1 in others[0] and seat 2 in others[1]. Seat 2 has no shown pi, which
// sets its mark and leaves its multiplier empty. The card value 0xFFFF is stored as noResultCard.
TEST_F(GostopResultTest, ALoserWithoutCapturesGetsTheMarkInsteadOfAMultiplier)
{
    std::array<GostopResultSeat, 3> b = blocks();
    b[1].flags = {1, 0, 0};
    seat(2).shownPiCount = 0;
    receive(peer::gostopResult(0, ResultWin, 0, 0xFFFF, b));
    EXPECT_EQ(box().others[0].flags[OtherFlagNoCapture], 0);
    EXPECT_EQ(std::string(box().others[0].multiplierText), plat::cp949("2배"));
    EXPECT_EQ(box().others[1].flags[OtherFlagNoCapture], 1);
    EXPECT_EQ(box().others[1].multiplierText[0], '\0');
    EXPECT_EQ(me().wins, winsBefore + 1);
    EXPECT_EQ(room().resultCard, noResultCard);
}

// The winner's balance is set as in a plain win, but the hands stay hidden and the card 0x10 in
// the message is not kept.
TEST_F(GostopResultTest, ThreeBbukWinsWithoutShowingHands)
{
    receive(peer::gostopResult(2, ResultThreeBbuk, 0, 0x10, blocks()));
    EXPECT_EQ(std::string(box().title), plat::cp949("top님 3번 싼걸로 승"));
    EXPECT_TRUE(chatHas("<<< top님 3번 싼걸로 승 >>>"));
    EXPECT_EQ(room().showAllHands, 0);
    EXPECT_EQ(room().resultCard, noResultCard);
    EXPECT_EQ(seat(2).money, 200000u);
}

// For this kind the flags carry other things: the first tells whether a loser's seat holds four of
// a month too, and the second is the code its four cards start from, so 0x40 puts 0x43 in the
// fourth place. A next seat that also holds shares the win; when all three hold, the own win count
// and balance stay as they are.
TEST_F(GostopResultTest, ChongtongByNumberOfHolders)
{
    struct Case {
        const char* what;
        uint16_t nextHolds, thirdHolds;
        const char* title;
        const char* banner;
        uint32_t ownWins;  // the own seat 0 is the winner's next seat
        bool moneySet;
    };
    const Case cases[] = {
        {"one winner", 0, 0, "top님 총통으로 승", "<<< top님 총통 승 >>>", 0, true},
        {"two winners", 1, 0, "top님 총통으로 승", "<<< top,tester님 총통 승 >>>", 1, true},
        {"everyone", 1, 1, "전부 총통으로 게임이 끝남", "<<< 모든 플레이어가 총통 >>>", 0, false},
    };
    for (const Case& c : cases) {
        room().gameRunning = 1;
        const uint32_t wins = me().wins;
        // Put back each time, so that an untouched balance can be told from the block's 4000.
        seat(0).money = 100000;
        std::array<GostopResultSeat, 3> b = blocks();
        b[0].flags = {0, 0x40, 0};  // the winner's month 4
        b[1].flags = {c.nextHolds, 0x90, 0};
        b[2].flags = {c.thirdHolds, 0xB0, 0};
        receive(peer::gostopResult(2, ResultChongtong, 0, 0xFFFF, b));
        EXPECT_EQ(std::string(box().title), plat::cp949(c.title)) << c.what;
        EXPECT_TRUE(chatHas(c.banner)) << c.what;
        EXPECT_EQ(box().winner.flags[WinnerFlagChongtong], 1) << c.what;
        EXPECT_EQ(box().winner.multiplierText[0], '\0') << c.what;
        EXPECT_EQ(me().wins - wins, c.ownWins) << c.what;
        EXPECT_EQ(seat(0).money, c.moneySet ? 4000u : 100000u) << c.what;
        EXPECT_EQ(reveal().state, 2) << c.what;
        EXPECT_EQ(reveal().seatShown[2], 1) << c.what;
        EXPECT_EQ(reveal().fourCards[2][3], 0x43) << c.what;
        EXPECT_EQ(reveal().seatShown[0], int(c.nextHolds)) << c.what;
        EXPECT_EQ(reveal().seatShown[1], int(c.thirdHolds)) << c.what;
    }
    EXPECT_EQ(context->soundLog.back(), SoundChongtong);
}

// The nagari message carries a go count and full blocks, yet the texts stay empty and the own
// balance stays put. In the disconnection, winner seat 2 makes the own seat others[0], which wins
// too, and seat 1 others[1], the one marked as disconnected.
TEST_F(GostopResultTest, NagariChangesNothingAndDisconnectionHasTwoWinners)
{
    receive(peer::gostopResult(1, ResultNagari, 3, 0x10, blocks()));
    EXPECT_EQ(std::string(box().title), plat::cp949("점수가 나지 않았습니다"));
    EXPECT_EQ(box().winner.scoreText[0], '\0');
    EXPECT_EQ(box().others[1].moneyText[0], '\0');
    EXPECT_EQ(box().winner.flags[WinnerFlagGoCount], 0);
    EXPECT_EQ(me().money, 100000u);
    EXPECT_EQ(context->soundLog.back(), SoundNagari);

    room().gameRunning = 1;
    receive(peer::gostopResult(2, ResultDisconnection, 0, 0xFFFF, blocks()));
    EXPECT_EQ(std::string(box().title), plat::cp949("top,tester님 접속 끊김 승리"));
    EXPECT_EQ(std::string(box().others[0].moneyText), plat::cp949("+100,000원"));
    EXPECT_EQ(std::string(box().others[1].scoreText), plat::cp949("점수 -1점"));
    EXPECT_EQ(box().others[1].flags[OtherFlagDisconnected], 1);
    EXPECT_EQ(me().wins, winsBefore + 1);
    EXPECT_EQ(me().money, 4000u);
    EXPECT_TRUE(chatHas("<<< top,tester님 게임 종료 승 >>>"));
    EXPECT_EQ(context->soundLog.back(), SoundDrop);
}

// Kind 9 still opens the box with the winner's avatar, but the title stays empty and seat 1 keeps
// the 5000 it entered with.
TEST_F(GostopResultTest, AnUnknownKindShowsTheWinnerOnlyAndNoGameNoResult)
{
    receive(peer::gostopResult(1, 9, 0, 0x10, blocks()));
    EXPECT_EQ(box().shown, 1);
    EXPECT_EQ(box().winnerAvatar[2], seat(1).face);
    EXPECT_EQ(box().title[0], '\0');
    EXPECT_EQ(seat(1).money, 5000u);

    // Closed by hand, so that a box opened by the second result would be noticed.
    box().shown = 0;
    room().gameRunning = 0;
    receive(peer::gostopResult(1, ResultWin, 0, 0x10, blocks()));
    EXPECT_EQ(box().shown, 0);
    EXPECT_EQ(seat(1).money, 5000u);
}

} // namespace
} // namespace gostop::testing
