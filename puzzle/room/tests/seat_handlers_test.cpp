// Entering the room, players coming and going, the expel vote and the chat
// lines they leave, for both clients.
#include "puzzle/room/tests/room_fixture.h"

#include "framework2d/shell/screen_state.h"
#include "framework2d/windows/window_records.h"
#include "peers/gameserver/puzzle_room_messages.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

class PuzzleSeatHandlers : public RoomTest {};

// The id doubles as the name, and the look and money are the same for each player, so a test
// states just what it varies. The face of 11 turns up again in avatarCodes[1] when the arriving
// player is checked.
peer::PuzzlePlayer seated(uint16_t seat, uint16_t state, const char* id, uint8_t team = 0)
{
    peer::PuzzlePlayer p;
    p.seat = seat;
    p.state = state;
    p.id = id;
    p.name = id;
    p.level = 3;
    p.sex = 1;
    p.body = 2;
    p.face = 11;
    p.money = 5000;
    p.games = 4;
    p.wins = 1;
    p.team = team;
    return p;
}

TEST_F(PuzzleSeatHandlers, EnteringARunningGameTakesTheSeatsAndTheBoardsOfThoseInIt)
{
    // One board holds two planes in a row: the colours from index 0 and the items from index 112,
    // so entries 0 and 112 describe the same cell.
    peer::PuzzleBoard playing{};
    playing[0] = 3;
    playing[112] = 5;  // a marker on that cell
    // The message gives this cell colour 4 and item 7, yet the seat is topped out: the room has to
    // store it as a dead cell without an item, and mark the rows dead.
    peer::PuzzleBoard topped{};
    topped[cellIndex(2, 6)] = 4;
    topped[112 + cellIndex(2, 6)] = 7;
    topped[1] = 200;  // no such cell code: stored as empty
    peer::PuzzleRoomState s;
    s.gameRunning = 1;
    s.itemPlay = 1;
    s.ownSeat = 1;
    s.masterSeat = 4;
    s.voteRunning = 1;
    // Boards follow in the order of the entries that have one: the first is alice's, the second
    // carol's. Bob watches and stands between them, so a reader that counted him in would give
    // carol's board to the wrong seat.
    receive(peer::puzzleRoomEntered(
        s, {seated(2, SeatPlaying, "alice", 2), seated(4, SeatWatching, "bob"), seated(5, SeatToppedOut, "carol")},
        {playing, topped}));
    PuzzleRoom& r = room();
    EXPECT_EQ(r.gameRunning, 1);
    EXPECT_EQ(r.itemPlay, 1);
    EXPECT_EQ(r.ownSeat, 1);
    EXPECT_EQ(r.masterSeat, 4);
    // Three entries plus the player's own seat make four. The own seat is not among the entries
    // and is filled from the local player instead.
    EXPECT_EQ(r.playerCount, 4u);
    // Bob is counted although he watches; the own seat is not.
    EXPECT_EQ(r.playersInGame, 3u) << "every entry counts while a game runs";
    EXPECT_STREQ(seat(1).id, "tester");
    EXPECT_EQ(seat(1).state, SeatWatching);
    EXPECT_EQ(seat(1).money, 100000u);
    EXPECT_STREQ(seat(2).id, "alice");
    EXPECT_EQ(seat(2).team, 2);
    EXPECT_EQ(seat(2).grid.colourPlane[0], 3);
    EXPECT_EQ(seat(2).grid.itemPlane[0], 5);
    EXPECT_EQ(seat(4).grid.colourPlane[0], CellEmpty) << "a watcher has no board in the message";
    EXPECT_EQ(seat(5).grid.colourPlane[cellIndex(2, 6)], CellDead);
    EXPECT_EQ(seat(5).grid.itemPlane[cellIndex(2, 6)], ItemNone);
    EXPECT_EQ(seat(5).grid.colourPlane[1], CellEmpty);
    EXPECT_EQ(seat(5).deadRows, allRowsDead);
    EXPECT_TRUE(chatHas("채팅을 하실때는 'Enter'를 치세요."));
    EXPECT_TRUE(chatHas("아템을 자기자신에게 사용하는 키는 '한자'키 입니다."));
    EXPECT_TRUE(chatHas("추방 투표 중입니다."));
    EXPECT_EQ(r.expelRequestsLeft, 1);
}

TEST_F(PuzzleSeatHandlers, EntriesForSeatsBeyondTheRoomAndCountsBeyondTheMessageAreLeftOut)
{
    peer::PuzzleRoomState s;
    Bytes m = peer::puzzleRoomEntered(s, {seated(9, SeatWatching, "ghost"), seated(3, SeatWatching, "dan")});
    // The message now promises more entries than it carries. Reading has to end with the data,
    // while playerCount still becomes 6, so that number does not prove that as many seats are
    // filled.
    m[14] = 6;  // six players claimed, two entries sent
    receive(m);
    EXPECT_EQ(room().playerCount, 6u);
    EXPECT_STREQ(seat(3).id, "dan");
    for (int s2 : {1, 2, 4, 5})
        EXPECT_EQ(seat(s2).seatNumber, noSeat) << s2;
    EXPECT_EQ(popup().currentKey, PuzzlePageNone);
}

class PuzzleColumnSeatHandlers : public RoomTest {
protected:
    // The test framework runs the constructor before SetUp, so the variant is already chosen when
    // the room is built. Setting it in a test body would be too late without a restart.
    PuzzleColumnSeatHandlers() { variant = &hexaVariant(); }
};

TEST_F(PuzzleColumnSeatHandlers, TheColumnClientKeepsTheOwnLookInItsSeatAndNamesItsMoney)
{
    enter({2});
    EXPECT_EQ(seat(0).sex, 1);
    // The own look comes from the local player, and the marble client leaves the same codes at 0,
    // as TheMarbleClientKeepsOnlyTheOwnSex checks.
    EXPECT_EQ(seat(0).avatarCodes[0], 2);
    EXPECT_EQ(seat(0).avatarCodes[1], 3);
    EXPECT_EQ(seat(0).avatarCodes[5], 7);
    // The arguments are the reason, the players left, the seat and the new master. Reason 1 is the
    // one whose line names the client's money, so it tells the two clients apart.
    receive(peer::puzzlePlayerLeft(1, 1, 2, 0));
    EXPECT_TRUE(chatHas("p2 님은 vu머니가 부족해서 게임에서 나가셨습니다."));
}

TEST_F(PuzzleSeatHandlers, TheMarbleClientKeepsOnlyTheOwnSex)
{
    enter({2});
    EXPECT_EQ(seat(0).sex, 1);
    EXPECT_EQ(seat(0).avatarCodes[0], 0);
}

TEST_F(PuzzleSeatHandlers, LeavingPlayersGetTheLineOfTheirReason)
{
    struct Case {
        uint16_t reason;
        // Reason 7 has no line of its own and falls back to the plain leaving line of reason 0.
        const char* line;
    } cases[] = {
        {0, "p2 님이 퇴장 하였습니다."},
        {1, "p2 님은 Beadfall머니가 부족해서 게임에서 나가셨습니다."},
        {2, "p2 님은 추방 투표에 의해서 퇴장 당하였습니다."},
        {7, "p2 님이 퇴장 하였습니다."},
    };
    for (const Case& c : cases) {
        enter({2, 3});
        // Three sat here, so two remain once seat 2 goes, and the master moves from seat 0 to seat
        // 3 as the message says.
        receive(peer::puzzlePlayerLeft(c.reason, 2, 2, 3));
        EXPECT_TRUE(chatHas(c.line)) << c.reason;
        EXPECT_EQ(seat(2).seatNumber, noSeat) << c.reason;
        EXPECT_EQ(room().masterSeat, 3) << c.reason;
        EXPECT_EQ(room().playerCount, 2u) << c.reason;
    }
}

TEST_F(PuzzleSeatHandlers, ThePlayersOwnLeaveGoesBackToTheWaitingRoomWithItsMoney)
{
    enter({2});
    // Seat 0 is the player's own, so the same kind of message now ends the room screen. Both
    // messages are delivered before the single loop to show that the room stops reading once the
    // screen has changed.
    deliver(peer::puzzleOwnPlayerLeft(2, 1, 0, 2, 777));
    deliver(peer::puzzleGarbageRows(3));  // for the waiting room: left in the buffer
    loop();
    EXPECT_EQ(shell->screenState, 5u);
    EXPECT_EQ(me().money, 777u);
    std::string lobby;
    const fw2d::TextView& v = shell->resources.lobbyChat;
    // The chat is a ring: lines run from oldest up to but not including end, and the index wraps
    // at the capacity.
    for (int32_t s2 = v.oldest; s2 != v.end; s2 = (s2 + 1) % v.capacity)
        lobby += fw2d::textViewSlotText(v, s2);
    EXPECT_NE(lobby.find(plat::cp949("5번 방에서 퇴장 당했습니다.")), std::string::npos);
    // A packet still waiting proves that the second message was not consumed.
    EXPECT_NE(fw2d::packetNext(shell->resources.net), nullptr);
    EXPECT_TRUE(sent().empty()) << "the garbage was not answered by the room";
}

TEST_F(PuzzleSeatHandlers, AnArrivingPlayerSitsDownWithAnEmptyBoardAndMayOpenTheExpelOffer)
{
    enter({2});
    // A leftover block in the empty seat shows that sitting down clears the board.
    seat(4).grid.colourPlane[3] = 2;
    // The entry claims a playing state and team 3; the room must store a watcher without a team
    // all the same.
    peer::PuzzlePlayer p = seated(4, SeatPlaying, "erin", 3);
    receive(peer::puzzlePlayerEntered(3, p));
    EXPECT_STREQ(seat(4).id, "erin");
    EXPECT_EQ(seat(4).state, SeatWatching);
    EXPECT_EQ(seat(4).team, 0);
    EXPECT_EQ(seat(4).grid.colourPlane[3], CellEmpty);
    EXPECT_EQ(seat(4).avatarCodes[1], 11);
    EXPECT_TRUE(chatHas("erin 님이 입장하였습니다."));
    EXPECT_EQ(room().fullRedraw, 1u);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 1);
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 0);
}

TEST_F(PuzzleSeatHandlers, AnExpelVoteAgainstThePlayerShowsTheWaitPageOthersTheVote)
{
    struct Case {
        uint8_t target;
        uint8_t asked;
        uint32_t page;
    } cases[] = {{0, 1, PuzzlePageBeingExpelled}, {2, 1, PuzzlePageExpelVote}, {2, 0, PuzzlePageNone}};
    for (const Case& c : cases) {
        enter({2, 3});
        receive(peer::puzzleExpelVoteStart(3, c.target, c.asked));
        EXPECT_EQ(popup().currentKey, c.page) << int(c.target);
        EXPECT_EQ(room().voteRunning, 1) << int(c.target);
        EXPECT_TRUE(chatHas("p3님이 신청한"));
    }
    // These checks read what the last case left behind, a vote against seat 2.
    EXPECT_STREQ(room().voteTargetId, "p2");
    EXPECT_EQ(room().voteTargetLook[0], 3);
    EXPECT_TRUE(chatHas("p2님 추방투표를 시작 합니다."));
    receive(peer::puzzleExpelVoteStart(3, 6, 1));  // no such seat: ignored
    EXPECT_EQ(popup().currentKey, PuzzlePageNone);

    // The last case left no page open, so one is shown by hand to see the result close it.
    fw2d::popupShow(popup(), PuzzlePageExpelVote);
    // Against 1 and for 2 in the chat line show the order of the arguments: votes for, votes
    // against, then the target's seat.
    receive(peer::puzzleExpelVoteResult(2, 1, 2));
    EXPECT_EQ(popup().currentKey, PuzzlePageNone);
    EXPECT_EQ(room().voteRunning, 0);
    EXPECT_TRUE(chatHas("추방 투표가 끝났습니다."));
    EXPECT_TRUE(chatHas("p2님 추방투표 결과"));
    EXPECT_TRUE(chatHas("찬성 2 반대1"));
    // A seat of 0xFFFF stands for a target who is gone, and gets a line of its own instead of a
    // count.
    receive(peer::puzzleExpelVoteResult(0, 0, 0xFFFF));
    EXPECT_TRUE(chatHas("대상자가 이미 나갔습니다."));
}

TEST_F(PuzzleSeatHandlers, TheExpelRequestGoesOnceForAnOccupiedSeat)
{
    enter({2, 3});
    fw2d::UserInfoRecord info;
    // The request takes its target from the user information window's record. This one lives on
    // the stack, so the pointer is cleared at the end of the test.
    shell->resources.windows.userInfo = &info;
    info.seat = 2;
    shared2d::roomWindows().expelOffer = 1;
    pzRequestExpelVote();
    // Two things now stand against a second message: the seat is empty, and the room's one request
    // is used up.
    info.seat = 5;  // empty
    pzRequestExpelVote();
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 0);
    const std::vector<SentMessage> out = sent();
    ASSERT_EQ(out.size(), 1u);
    // The last two bytes are the target seat, low byte first: 2, 0 is seat 2.
    EXPECT_EQ(out[0].bytes, (Bytes{0x1F, 0x2F, 8, 0, 0x2C, 0, 2, 0}));
    EXPECT_EQ(room().expelRequestsLeft, 0);
    shell->resources.windows.userInfo = nullptr;
}

} // namespace
} // namespace puzzle::testing
