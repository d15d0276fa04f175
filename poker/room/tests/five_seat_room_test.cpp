// The five-seat room: its places (none at the lower left), the help and
// result lines in the info panel while the chat pane keeps the vote and
// countdown lines, at most five result rows, and the "log.txt" lines of an
// information reply about another player.
#include "framework2d/net/messages_lobby.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/poker_room_messages.h"
#include "poker/room/poker_room_input.h"
#include "poker/room/tests/room_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace poker::testing {
namespace {

using peer::PokerPlayer;

PokerPlayer seated(uint16_t seatNo, const char* id, uint64_t money = 5000)
{
    PokerPlayer p;
    p.seat = seatNo;
    p.id = id;
    p.name = id;
    p.money = money;
    return p;
}

class FiveSeatRoomTest : public RoomTest {
protected:
    FiveSeatRoomTest() { roomConfig = &fiveSeatConfig(); }

    // Own seat 3; alice at 4, bob at 0, carol at 1, dave at 2.
    void enterFull(uint16_t voteRunning = 0)
    {
        receive(peer::pokerRoomEntered(
            {0, 0, 100, 3, noSeat, voteRunning},
            {seated(4, "alice"), seated(0, "bob"), seated(1, "carol"), seated(2, "dave")}));
    }
};

bool sameRect(const shared2d::RoomRect& a, const shared2d::RoomRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(FiveSeatRoomTest, FivePlacesClockwiseFromTheOwnSeatAndNoneAtTheLowerLeft)
{
    enterFull();
    const PokerLayout& l = *context->layout;
    EXPECT_EQ(pokerSeatCount(), 5);
    // Seat -> place counted from the own seat 3, modulo 5.
    const int places[5] = {2, 3, 4, 0, 1};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(pokerPlaceOfSeat(s), places[s]) << s;
    EXPECT_TRUE(sameRect(l.idBox[0], shared2d::RoomRect{404, 368, 501, 381}));
    EXPECT_TRUE(sameRect(l.seatArea[1], shared2d::RoomRect{9, 59, 189, 276}));  // the six-seat table's place 2
    EXPECT_TRUE(sameRect(l.cardBox[1][0], shared2d::RoomRect{13, 139, 83, 234}));
    EXPECT_TRUE(sameRect(l.cardBox[4][6], shared2d::RoomRect{702, 115, 772, 210}));
    EXPECT_TRUE(sameRect(l.moneyBox[4], shared2d::RoomRect{677, 102, 774, 115}));
    // Nothing of the table lies where the six-seat room has its lower-left
    // seat (9,302)-(189,519): the info panel is there.
    const shared2d::RoomRect lowerLeft{9, 302, 189, 519};
    auto overlaps = [&](const shared2d::RoomRect& r) {
        return r.left < lowerLeft.right && lowerLeft.left < r.right && r.top < lowerLeft.bottom &&
               lowerLeft.top < r.bottom;
    };
    for (int p = 0; p < maxSeats; ++p) {
        EXPECT_FALSE(overlaps(l.seatArea[p])) << p;
        EXPECT_FALSE(overlaps(l.idBox[p])) << p;
        EXPECT_FALSE(overlaps(l.cardBox[p][0])) << p;
    }
}

TEST_F(FiveSeatRoomTest, EntryHelpGoesToTheInfoPanelAndTheVoteLineToTheChat)
{
    enterFull(1);
    EXPECT_TRUE(infoHas("포커게임은 자동으로 시작 합니다."));
    EXPECT_TRUE(infoHas("마지막 히든카드를 보여주는 단축 키는'↑,↓'입니다."));
    EXPECT_FALSE(chatHas("포커게임은 자동으로 시작 합니다."));
    EXPECT_TRUE(chatHas("추방 투표 중입니다."));
    EXPECT_FALSE(infoHas("추방 투표 중입니다."));
    // Seats beyond the fifth are outside the room.
    receive(peer::pokerPlayerEntered(6, seated(5, "ghost")));
    EXPECT_FALSE(pokerSeatOccupied(5));
}

TEST_F(FiveSeatRoomTest, ResultLinesOnlyInTheInfoPanelCountdownInTheChat)
{
    enterFull();
    receive(peer::pokerNewDeal(3, {0x30, 0x21, 0x3C}));
    for (int i = 0; i < 400 && deal().active; ++i)
        pokerDealAnimStep();
    // The opening choice runs out: the countdown lines are chat lines.
    clock.set(timer().startTime + 16000);
    pokerTurnTimerTick();
    const size_t chatBefore = chat().size();
    EXPECT_GT(chatBefore, 0u);

    // Six entries: one names a seat the room does not have; the counts are
    // clamped to five rows.
    receive(peer::pokerResult(3, ResultForfeit,
                              {{3, 0xFF, 0xFF, 0xFF, 400, 100400, 0},
                               {4, 0, 0, 0, 100, 4900, 0},
                               {0, 0, 0, 0, 100, 4900, 0},
                               {1, 0, 0, 0, 100, 4900, 0},
                               {2, 0, 0, 0, 100, 4900, 0},
                               {5, 0, 0, 0, 100, 4900, 0}}));
    EXPECT_TRUE(infoHas("<<<   tester 님 기권승   >>>"));
    EXPECT_TRUE(infoHas("dave 님 : -10,000원"));
    EXPECT_EQ(chat().size(), chatBefore);
    EXPECT_FALSE(chatHas("기권승"));
    EXPECT_EQ(box().rowCount, 5);
    EXPECT_STREQ(box().rows[4], plat::cp949("dave님 : (기권) -10,000원").c_str());
}

// Runs in a folder of its own: the room writes "log.txt" into the current
// folder.
class UserInfoLogTest : public RoomTest {
protected:
    std::filesystem::path earlier = std::filesystem::current_path();
    std::filesystem::path folder;
    uint16_t shownSeat = noSeat;
    std::string shownId;

    void SetUp() override
    {
        RoomTest::SetUp();
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("room-log-") + t->test_suite_name() + "-" + t->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        shared2d::RoomWindowLinks& w = shared2d::roomWindows();
        w.userInfoShownId = [this]() { return shownId.c_str(); };
        w.userInfoShownSeat = [this]() { return shownSeat; };
        receive(peer::pokerRoomEntered({0, 0, 100, 3, noSeat, 0},
                                       {seated(4, "alice"), seated(0, "bob"), seated(1, "carol")}));
    }
    void TearDown() override
    {
        std::filesystem::current_path(earlier);
        std::filesystem::remove_all(folder);
        RoomTest::TearDown();
    }
    void replyAbout(const char* id, uint16_t seatNo)
    {
        shownId = id;
        shownSeat = seatNo;
        fw2d::popupShow(popup(), PokerPageReceivingPlayer);
        peer::UserInfoEntry info;
        info.age = 30;
        info.name = id;
        receive(peer::userInfoReply(info));
    }
    bool logExists() const { return std::filesystem::exists(folder / userInfoLogFile); }
    std::string log() const
    {
        std::ifstream in(folder / userInfoLogFile, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

class FiveSeatLogTest : public UserInfoLogTest {
protected:
    FiveSeatLogTest() { roomConfig = &fiveSeatConfig(); }
};
using SixSeatLogTest = UserInfoLogTest;

TEST_F(FiveSeatLogTest, EachReplyAboutAnotherPlayerAddsItsLines)
{
    replyAbout("tester", 3);  // the player: nothing
    EXPECT_FALSE(logExists());
    replyAbout("alice", 4);
    EXPECT_EQ(log(), "4 0\r\n4 0\r\n");  // seat in hex and the vote; players and game
    replyAbout("zed", noSeat);  // not seated: the second line is left out
    EXPECT_EQ(log(), "4 0\r\n4 0\r\nFFFF 0\r\n");
    room().voteRunning = 1;
    replyAbout("bob", 0);  // a vote runs: only the first line
    EXPECT_EQ(log(), "4 0\r\n4 0\r\nFFFF 0\r\n0 1\r\n");
    room().voteRunning = 0;
    room().gameRunning = 1;
    replyAbout("carol", 1);
    EXPECT_EQ(log(), "4 0\r\n4 0\r\nFFFF 0\r\n0 1\r\n1 0\r\n4 1\r\n");
}

TEST_F(SixSeatLogTest, TheSixSeatRoomWritesNoLogAndKeepsItsLinesInTheChat)
{
    replyAbout("alice", 4);
    EXPECT_FALSE(logExists());
    EXPECT_TRUE(chatHas("포커게임은 자동으로 시작 합니다."));
}

} // namespace
} // namespace poker::testing
