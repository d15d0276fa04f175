// Seating handlers: entering (with a game running), players entering and
// leaving, the expel vote, the exit notice; seats outside the room and
// oversized counts are ignored or clamped.
#include "peers/gameserver/poker_room_messages.h"
#include "poker/room/tests/room_fixture.h"

namespace poker::testing {
namespace {

using peer::PokerPlayer;

using SeatHandlerTest = RoomTest;

// The message lists only the other players while the count includes the player, so one entry gives
// a playerCount of 2. The final 1 in the header means an expel vote is already running, which is
// why the entry also writes the vote line.
TEST_F(SeatHandlerTest, EnteringARunningGameShowsTheOthersOpenCardsAndBacks)
{
    PokerPlayer a = someone(3, "alice");
    a.playing = 1;
    a.openCards = {0x05, 0x16, 0x27, 0xFF};
    a.cardCount = 6;
    // A page is put up first, so that PokerPageNone below shows that the entry took it down.
    fw2d::popupShow(popup(), PokerPageReceivingGame);
    receive(peer::pokerRoomEntered({1, 400, 100, 1, 3, 1}, {a}));

    EXPECT_EQ(room().gameRunning, 1);
    EXPECT_EQ(room().pot, 400u);
    EXPECT_EQ(room().ownSeat, 1);
    EXPECT_EQ(room().leadSeat, 3);
    EXPECT_EQ(room().playerCount, 2);
    EXPECT_EQ(room().gameSeen, 1);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    EXPECT_STREQ(seat(1).id, "tester");
    EXPECT_EQ(seat(1).money, 100000u);
    EXPECT_EQ(seat(1).level, 7);
    const PokerSeat& s = seat(3);
    EXPECT_STREQ(s.id, "alice");
    EXPECT_EQ(s.cardCount, 6);
    // The open cards start at slot 2: openCards[0] = 0x05 lands in cards[2] and openCards[3] =
    // 0xFF in cards[5]. Slots 0 and 1 are the hidden cards and show 0xFF; slot 6 lies past the six
    // cards held and is 0xFF too.
    const PokerCardCode want[7] = {0xFF, 0xFF, 0x05, 0x16, 0x27, 0xFF, 0xFF};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(s.cards[k], want[k]) << k;
    EXPECT_EQ(shared2d::roomWindows().gameLobbyPlayerCount, 2);
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 0);
    EXPECT_TRUE(chatHas("포커게임은 자동으로 시작 합니다."));
    EXPECT_TRUE(chatHas("추방 투표 중입니다."));
}

TEST_F(SeatHandlerTest, EntryCountsSeatsAndNamesFromOutsideAreBounded)
{
    // Nine entries claimed, two present; one names seat 9, one the own seat;
    // the name fills its whole field without a NUL.
    std::vector<uint8_t> m = peer::pokerRoomEntered({0, 0, 100, 2, 77, 0},
                                                    {someone(9, "ghost"), someone(2, "me"), someone(5, "eve")});
    // Patched after the message is built, so the header claims more entries than the bytes hold.
    // The count includes the player, so 10 stands for nine others, and reading has to stop at the
    // end of the message.
    m[PokerRoomEnteredLayout::playerCount] = 10;
    // The entry at index 2, seat 5, is the only one that may fill a seat. It comes last, so the
    // skipped entries before it must not end the reading.
    size_t eve = PokerRoomEnteredLayout::entries + 2 * PokerRoomEnteredLayout::entrySize;
    std::memset(&m[eve + PokerRoomEnteredLayout::id], 'x', nameFieldSize);
    m[eve + PokerRoomEnteredLayout::cardCount] = 200;
    receive(m);
    EXPECT_EQ(room().playerCount, 6);  // at most the seat count
    EXPECT_EQ(room().leadSeat, noSeat);
    // An entry that names the own seat must not replace the player's own record.
    EXPECT_STREQ(seat(2).id, "tester");
    EXPECT_EQ(std::strlen(seat(5).id), size_t(nameFieldSize - 1));
    // 200 is clamped to 7, the number of card slots in a seat.
    EXPECT_EQ(seat(5).cardCount, 7);
    for (int s : {0, 1, 3, 4})
        EXPECT_FALSE(pokerSeatOccupied(s)) << s;
}

TEST_F(SeatHandlerTest, PlayersEnterAndLeaveWithTheirLinesAndOffers)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 0, noSeat, 0}, {}));
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 1);
    int closed = 0;
    // Stands in for the 1:1 chat window's close link. The first player to enter ends the time
    // alone, so the window must be closed along with its offer.
    shared2d::roomWindows().sayWindowClose = [&] { ++closed; };
    receive(peer::pokerPlayerEntered(2, someone(1, "alice")));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 0);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 0);
    receive(peer::pokerPlayerEntered(3, someone(4, "bob")));
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 1);
    EXPECT_TRUE(chatHas("alice 님이 입장하였습니다."));
    EXPECT_EQ(seat(4).lastAction, noAction);

    int userInfoClosed = 0;
    // The user window claims to show bob, whose departure must then close it, because the shown ID
    // is that of the player who leaves.
    shared2d::roomWindows().userInfoShownId = [] { return "bob"; };
    shared2d::roomWindows().userInfoClose = [&] { ++userInfoClosed; };
    // The arguments are the reason, the players remaining, the seat, the new lead seat and the
    // money. The reason picks the chat line: 2 is the expel vote, 1 below is too little money.
    receive(peer::pokerPlayerLeft(2, 2, 4, 1, 0));
    EXPECT_FALSE(pokerSeatOccupied(4));
    EXPECT_EQ(room().leadSeat, 1);
    EXPECT_EQ(userInfoClosed, 1);
    EXPECT_EQ(shared2d::roomWindows().expelOffer, 0);
    EXPECT_TRUE(chatHas("bob 님은 추방 투표에 의해서 퇴장 당하였습니다."));
    receive(peer::pokerPlayerLeft(1, 1, 1, noSeat, 0));
    EXPECT_TRUE(chatHas("alice 님은 포커머니가 부족해서 게임에서 나가셨습니다."));
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 1);
    EXPECT_EQ(shell->screenState, 2u);
}

// A seat number outside the room is an empty seat: the player count (and
// what follows from it) and the lead seat are taken, the seat is not filled
// and no line names it.
TEST_F(SeatHandlerTest, SeatsOutsideTheRoomAreEmptySeatsAfterTheCountIsTaken)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        int32_t playerCount;
        int privateChatOffer;
        int expelOffer;  // three and more players, no game, no vote
        uint16_t leadSeat;
    };
    // The cases run in order on one room. An entering message carries no lead seat, so the 0 from
    // the room entry stands in the first two; the leaving messages bring their own, 3 and then
    // noSeat.
    const Case cases[] = {
        {"entered at seat 6", peer::pokerPlayerEntered(3, someone(6, "nobody")), 3, 0, 1, 0},
        {"entered at no seat", peer::pokerPlayerEntered(4, someone(noSeat, "nobody")), 4, 0, 1, 0},
        {"left from seat 9", peer::pokerPlayerLeft(0, 1, 9, 3, 0), 1, 1, 0, 3},
        {"left from no seat", peer::pokerPlayerLeft(1, 2, noSeat, noSeat, 0), 2, 0, 0, noSeat},
    };
    receive(peer::pokerRoomEntered({0, 0, 100, 0, 0, 0}, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t linesBefore = chat().size();
        receive(c.message);
        EXPECT_EQ(room().playerCount, c.playerCount);
        EXPECT_EQ(shared2d::roomWindows().gameLobbyPlayerCount, c.playerCount);
        EXPECT_EQ(shared2d::roomWindows().privateChatOffer, c.privateChatOffer);
        EXPECT_EQ(shared2d::roomWindows().expelOffer, c.expelOffer);
        EXPECT_EQ(room().leadSeat, c.leadSeat);
        EXPECT_EQ(chat().size(), linesBefore);
        EXPECT_EQ(shell->screenState, 2u);
        // Starts at 1 because seat 0 is the player's own and stays occupied.
        for (int s = 1; s < maxSeats; ++s)
            EXPECT_FALSE(pokerSeatOccupied(s)) << s;
    }
}

TEST_F(SeatHandlerTest, BeingPutOutMovesTheMoneyAndTheClass)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 3, noSeat, 0}, {}));
    // Seat 3 is the player's own, so this message ends the room instead of emptying a seat: the
    // state goes to 5, the waiting room, and the last argument becomes the player's money, from
    // which the class follows.
    receive(peer::pokerPlayerLeft(2, 0, 3, noSeat, 10000));
    EXPECT_EQ(shell->screenState, 5u);
    EXPECT_EQ(me().money, 10000u);
    EXPECT_EQ(me().moneyClass, 2);
    // The notice goes to the waiting room's chat, not the room's. The lines are joined so that the
    // search does not depend on which line holds it.
    std::string lobby;
    for (const auto& l : lines(shell->resources.lobbyChat))
        lobby += l;
    EXPECT_NE(lobby.find(plat::cp949("5번 방에서 퇴장 당했습니다.")), std::string::npos);
}

TEST_F(SeatHandlerTest, AnExpelVoteAsksTheVoterAndReportsItsEnd)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 0, noSeat, 0}, {someone(2, "alice"), someone(4, "bob")}));
    receive(peer::pokerExpelVoteStart(2, 9, 1));  // not a seat: ignored
    EXPECT_EQ(room().voteRunning, 0);
    // Seat 2 applies for the vote, seat 4 is its target, and the final 1 asks this player to vote.
    receive(peer::pokerExpelVoteStart(2, 4, 1));
    EXPECT_EQ(room().voteRunning, 1);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageExpelVote));
    EXPECT_STREQ(room().voteTarget.id, "bob");
    EXPECT_EQ(room().voteStart, clock.now());
    EXPECT_TRUE(chatHas("alice님이 신청한"));
    EXPECT_TRUE(chatHas("bob님 추방투표를 시작 합니다."));
    // Two votes for and one against, on seat 4; the result also takes the voting page down.
    receive(peer::pokerExpelVoteResult(2, 1, 4));
    EXPECT_EQ(room().voteRunning, 0);
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageNone));
    EXPECT_TRUE(chatHas("bob님 추방투표 결과"));
    EXPECT_TRUE(chatHas("찬성 2 반대1"));

    receive(peer::pokerExpelVoteStart(2, 0, 0));  // the own seat is the target
    EXPECT_EQ(popup().currentKey, uint32_t(PokerPageBeingExpelled));
    size_t before = chat().size();
    // With noSeat as the target there is nobody to name. The result still adds exactly two lines,
    // the notice that the target has already left among them.
    receive(peer::pokerExpelVoteResult(0, 0, noSeat));
    EXPECT_TRUE(chatHas("대상자가 이미 나갔습니다."));
    EXPECT_EQ(chat().size(), before + 2);
}

TEST_F(SeatHandlerTest, ExitNoticeOnlyForOccupiedSeats)
{
    receive(peer::pokerRoomEntered({0, 0, 100, 0, noSeat, 0}, {someone(2, "alice")}));
    size_t before = chat().size();
    // Seat 3 is inside the room but empty and 0xFFFF is outside it; neither has an ID to put in a
    // line.
    receive(peer::pokerExitReserved(3));
    receive(peer::pokerExitReserved(0xFFFF));
    EXPECT_EQ(chat().size(), before);
    receive(peer::pokerExitReserved(2));
    EXPECT_TRUE(chatHas("alice 님이 나가기 예약을 하셨습니다."));
}

} // namespace
} // namespace poker::testing
