// Seating: the room entered, players entering and leaving, entry refusals.
#include "gostop/room/tests/room_fixture.h"

#include "framework2d/net/wire.h"

namespace gostop::testing {
namespace {

// The message lists only the two others. Seat 0 is filled from the local player's record, which is
// where its money of 100,000 and face 3 come from, and the count of 3 includes that player.
TEST_F(GostopRoomTest, EnteringSeatsEveryoneAndGreets)
{
    // Set by hand, so that the entry has a page to close.
    popup().currentKey = GostopPageReceivingGame;
    enterRoom(1);
    EXPECT_EQ(room().ownSeat, 0);
    EXPECT_EQ(room().firstPlayer, 1);
    EXPECT_EQ(room().playerCount, 3);
    EXPECT_EQ(room().roomValue, 77u);
    EXPECT_EQ(popup().currentKey, GostopPageNone);
    EXPECT_STREQ(seat(0).userId, "tester");
    EXPECT_EQ(seat(0).money, 100000u);
    EXPECT_EQ(seat(0).face, 3);
    EXPECT_STREQ(seat(1).userId, "left");
    EXPECT_STREQ(seat(2).name, "Topper");
    EXPECT_EQ(seat(2).sex, 2);
    EXPECT_EQ(seat(2).money, 7000u);
    EXPECT_TRUE(chatHas("고스톱게임은 자동으로 시작 합니다."));
    EXPECT_TRUE(chatHas("채팅을 하실때는 'Enter'를 치세요"));
    EXPECT_EQ(shared2d::roomWindows().gameLobbyPlayerCount, 3);
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 0) << "no 1:1 chat with others in the room";
}

// The cases run one after another in the same room, so each entry also has to clear the seats
// filled by the one before: the last case expects seat 1 empty although the cut message had just
// seated it.
TEST_F(GostopRoomTest, EntriesAreBoundedBySeatsCountAndLength)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        uint16_t ownSeat;
        std::array<uint16_t, 3> seats;
    };
    std::vector<peer::GostopPlayer> three = twoOthers();
    three.push_back(three[0]);
    three[2].seat = 0;  // a third entry: more than the other two seats
    std::vector<peer::GostopPlayer> far = twoOthers();
    far[0].seat = 3;
    std::vector<uint8_t> cut = peer::gostopRoomEntered(1, 0, 0, twoOthers());
    cut.resize(cut.size() - 1);  // the second entry is cut short
    // The length at offset 2 is lowered to match, so the message counts as whole and only its last
    // entry is short.
    fw2d::storeU16(cut.data() + 2, uint16_t(cut.size()));
    std::vector<uint8_t> none = peer::gostopRoomEntered(1, 0, 0, twoOthers());
    // The bytes of both entries still follow; the count alone keeps them from being read.
    fw2d::storeU16(none.data() + 18, 0);  // player count 0: no entries at all
    const Case cases[] = {
        {"two entries for the other seats", peer::gostopRoomEntered(1, 0, 0, twoOthers()), 0, {0, 1, 2}},
        {"an own seat out of range stays unknown", peer::gostopRoomEntered(1, 3, 0, twoOthers()), noSeat,
         {noSeat, 1, 2}},
        {"entries beyond two are not read", peer::gostopRoomEntered(1, 1, 0, three), 1, {noSeat, 1, 2}},
        {"a seat at 3 is ignored", peer::gostopRoomEntered(1, 0, 0, far), 0, {0, noSeat, 2}},
        {"an entry cut short is not read", cut, 0, {0, 1, noSeat}},
        {"player count 0", none, 0, {0, noSeat, noSeat}},
    };
    for (const Case& c : cases) {
        receive(c.message);
        EXPECT_EQ(room().ownSeat, c.ownSeat) << c.what;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(seat(s).seatNumber, c.seats[size_t(s)]) << c.what << ", seat " << s;
    }
}

// The private chat offer depends on being alone: it is 1 in the empty room and 0 once seat 2 is
// taken.
TEST_F(GostopRoomTest, PlayersEnterAndLeave)
{
    receive(peer::gostopRoomEntered(1, 0, 0, {}));
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 1);
    peer::GostopPlayer p = twoOthers()[1];
    seat(2).piCount = 4;  // a seat taken afresh keeps nothing
    receive(peer::gostopPlayerEntered(2, p));
    EXPECT_EQ(seat(2).seatNumber, 2);
    EXPECT_EQ(seat(2).piCount, 0);
    EXPECT_EQ(seat(2).hand[0], noCard);
    EXPECT_EQ(room().playerCount, 2);
    EXPECT_TRUE(chatHas("Topper 님이 입장하였습니다."));
    EXPECT_EQ(shared2d::roomWindows().privateChatOffer, 0);

    // Reason 1 selects the chat line about too little money.
    receive(peer::gostopPlayerLeft(1, 1, 2, 0, 0));
    EXPECT_EQ(seat(2).seatNumber, noSeat);
    EXPECT_EQ(room().playerCount, 1);
    EXPECT_TRUE(chatHas("Topper 님은 고스톱머니가 부족해서 게임에서 나가셨습니다."));
    // A seat out of range changes nothing.
    receive(peer::gostopPlayerLeft(0, 3, 3, 0, 0));
    EXPECT_EQ(room().playerCount, 1);
}

// Both messages are in the buffer before the loop runs once. The own leave has to end that pass,
// because the turn behind it would otherwise be handled for a room the player is no longer in.
TEST_F(GostopRoomTest, TheOwnLeaveGoesBackToTheWaitingRoomAndLeavesTheRestThere)
{
    enterRoom();
    deliver(peer::gostopPlayerLeft(0, 2, 0, 1, 99));
    deliver(peer::gostopTurn(1));
    loop();
    // The fixture's profile gives the lobby state the number 4.
    EXPECT_EQ(shell->screenState, 4u);
    EXPECT_EQ(shell->subStates.lobby, 1u);
    EXPECT_EQ(me().money, 99u);
    EXPECT_EQ(me().moneyClass, 1) << "the Go-Stop classes: 1 to 99 is class 1";
    // The record holds room number 4 and the line shows it counted from one, as 5.
    EXPECT_NE(viewText(shell->resources.lobbyChat).find(plat::cp949("5번 방에서 나왔습니다.")), std::string::npos);
    EXPECT_NE(fw2d::packetNext(shell->resources.net), nullptr) << "the turn waits for the waiting room";
    EXPECT_EQ(shared2d::currentRoom(), nullptr);
}

// Each refusal replaces the page before it. The code 7 is expected to leave the no-room page up.
TEST_F(GostopRoomTest, EntryRefusalsShowTheirPages)
{
    receive(peer::gostopEnterFailed(GostopEnterFull));
    EXPECT_EQ(popup().currentKey, GostopPageRoomFull);
    receive(peer::gostopEnterFailed(GostopEnterNoRoom));
    EXPECT_EQ(popup().currentKey, GostopPageNoRoom);
    receive(peer::gostopEnterFailed(7));
    EXPECT_EQ(popup().currentKey, GostopPageNoRoom);
}

} // namespace
} // namespace gostop::testing
