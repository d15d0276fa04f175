// Messages written out byte by byte from the message tables, against both
// the room's reader (and writer) and the fake server's builders.
#include "gostop/room/tests/room_fixture.h"

namespace gostop::testing {
namespace {

// A message of `length` bytes: the header, then fields at literal offsets.
struct Golden {
    std::vector<uint8_t> bytes;
    // The body starts as zeros, so a field that no setter writes is expected to be zero on the
    // wire. The header takes bytes 0 to 5: a fixed mark, the whole length including the header,
    // then the code.
    Golden(uint16_t code, size_t length) : bytes(length, 0)
    {
        at16(0, 0x2F1F);
        at16(2, uint16_t(length));
        at16(4, code);
    }
    Golden& at8(size_t at, uint8_t v)
    {
        // Nothing checks or grows the vector, so each offset must lie inside the length given to
        // the constructor.
        bytes[at] = v;
        return *this;
    }
    Golden& at16(size_t at, uint16_t v)
    {
        // Low byte first: the length 72 (0x0048) becomes 48 00.
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
        return *this;
    }
    Golden& at64(size_t at, uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
        return *this;
    }
    Golden& text(size_t at, const char* t)
    {
        // The terminator is not copied; the zeros from the constructor end the string. "abc" at 22
        // fills 22 to 24 and leaves 25 to 35 zero, up to the name at 36.
        for (size_t i = 0; t[i]; ++i)
            bytes[at + i] = uint8_t(t[i]);
        return *this;
    }
    Golden& fill(size_t from, size_t to, uint8_t v)
    {
        // `to` is exclusive, and the setter overwrites what is there, so a fill has to come before
        // the single bytes placed within its range.
        for (size_t i = from; i < to; ++i)
            bytes[i] = v;
        return *this;
    }
};

TEST_F(GostopRoomTest, GoldenRoomEntered)
{
    // Own seat 1, first player 2, one other player at seat 2.
    const Golden g = Golden(0x90, 72)
                         .at64(6, 0x0102030405060708ull)
                         .at16(14, 1)
                         .at16(16, 2)
                         .at16(18, 2)
                         .at16(20, 2)
                         .text(22, "abc")
                         .text(36, "Al")
                         .at16(50, 5)
                         .at8(52, 2)
                         .at8(53, 3)
                         .at16(54, 10)
                         .at16(56, 11)
                         .at16(58, 12)
                         .at16(60, 13)
                         .at16(62, 14)
                         .at64(64, 123456789);
    peer::GostopPlayer p;
    p.seat = 2;
    p.id = "abc";
    p.name = "Al";
    p.level = 5;
    p.sex = 2;
    p.body = 3;
    p.face = 10;
    p.hair = 11;
    p.clothes = 12;
    p.pants = 13;
    p.accessory = 14;
    p.money = 123456789;
    // Writer and reader are each held against the literal bytes, not against each other, so a
    // wrong offset that both shared would still fail.
    EXPECT_EQ(peer::gostopRoomEntered(0x0102030405060708ull, 1, 2, {p}), g.bytes);
    receive(g.bytes);
    EXPECT_EQ(room().roomValue, 0x0102030405060708ull);
    EXPECT_EQ(room().ownSeat, 1);
    EXPECT_EQ(room().firstPlayer, 2);
    const GostopSeat& s = seat(2);
    EXPECT_STREQ(s.userId, "abc");
    EXPECT_STREQ(s.name, "Al");
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.sex, 2);
    EXPECT_EQ(s.body, 3);
    EXPECT_EQ(s.face, 10);
    EXPECT_EQ(s.accessory, 14);
    EXPECT_EQ(s.money, 123456789u);
}

TEST_F(GostopRoomTest, GoldenPlayerLeftAndCapture)
{
    // The code and length make up the header; four 16-bit fields follow, and the 64-bit one at 14
    // ends the message at 22.
    const Golden left = Golden(0x93, 22).at16(6, 1).at16(8, 2).at16(10, 2).at16(12, 1).at64(14, 0);
    EXPECT_EQ(peer::gostopPlayerLeft(1, 2, 2, 1, 0), left.bytes);
    // Two captured cards, one pi taken from the next seat; 0xFF ends each group.
    const Golden capture = Golden(0x98, 26)
                               .at16(6, 2)
                               .fill(8, 26, 0xFF)
                               .at8(8, 0x20)
                               .at8(9, 0x21)
                               .at8(20, 0x13);
    EXPECT_EQ(peer::gostopCapture({0x20, 0x21}, {0x13}), capture.bytes);

    enterRoom(0);
    receive(left.bytes);
    EXPECT_EQ(seat(2).seatNumber, noSeat);
    EXPECT_EQ(room().firstPlayer, 1);
    // The capture is booked for the current player, so the table must already hold what it moves:
    // both cards on stack 0 (the first index is the level, the second the stack) and the pi 0x13
    // in seat 1's pile.
    room().gameRunning = 1;
    room().gamePhase = PhasePlaying;
    room().currentPlayer = 0;
    room().floorCounts[0] = 2;
    room().floorCards[0][0] = 0x20;
    room().floorCards[1][0] = 0x21;
    seat(1).piCount = 1;
    seat(1).piPile[0] = 0x13;
    receive(capture.bytes);
    // 0x20 lands in the gwang pile, 0x21 in the tti pile, and 0x13 changes owner, which takes seat
    // 1 from one pi to none.
    EXPECT_EQ(seat(0).gwangCount, 1);
    EXPECT_EQ(seat(0).ttiCount, 1);
    EXPECT_EQ(piPile(0), (std::vector<uint8_t>{0x13}));
    EXPECT_EQ(seat(1).piCount, 0);
}

TEST_F(GostopRoomTest, GoldenResult)
{
    // Winner seat 2, a win with go count 1: the blocks of 2, then 0, then 1.
    Golden g(0x9F, 104);
    // The winner's block runs from 10 to 43: score, go count, three flags, money, amount, the
    // result card at 36 and six hand cards. The other two blocks have no go count or card, so they
    // take 30 bytes each: 10 + 34 + 30 + 30 = 104.
    g.at16(6, 2).at16(8, 0);
    g.at16(10, 9).at16(12, 1).at16(14, 1).at16(16, 0).at16(18, 0).at64(20, 5000).at64(28, 3000).at16(36, 0x41);
    // The hand is six bytes padded with 0xFF; the one card left, 0x42, goes over the first of
    // them.
    g.fill(38, 44, 0xFF).at8(38, 0x42);
    g.at16(44, 2).at16(46, 0).at16(48, 1).at16(50, 0).at64(52, 97000).at64(60, 2000).fill(68, 74, 0xFF);
    g.at16(74, 1).at16(76, 0).at16(78, 0).at16(80, 0).at64(82, 4000).at64(90, 1000).fill(98, 104, 0xFF);
    peer::GostopResultSeat w, a, b;
    w.score = 9;
    w.flags = {1, 0, 0};
    w.money = 5000;
    w.amount = 3000;
    w.hand = {0x42, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    a.score = 2;
    a.flags = {0, 1, 0};
    a.money = 97000;
    a.amount = 2000;
    b.score = 1;
    b.money = 4000;
    b.amount = 1000;
    EXPECT_EQ(peer::gostopResult(2, 0, 1, 0x41, {w, a, b}), g.bytes);

    enterRoom(0);
    room().gameRunning = 1;
    seat(0).shownPiCount = 1;  // seat 0 captured something: its multiplier shows
    receive(g.bytes);
    EXPECT_EQ(std::string(box().title), plat::cp949("top님 승리"));
    EXPECT_EQ(std::string(box().winner.multiplierText), plat::cp949("2배"));
    // The box shows the block's amount 2000 times 100, with a minus sign for a loser.
    EXPECT_EQ(std::string(box().others[0].moneyText), plat::cp949("-200,000원"));
    EXPECT_EQ(std::string(box().others[0].multiplierText), plat::cp949("2배"));
    // The money field is the new balance: it is stored as sent, and the amount is not taken off
    // again.
    EXPECT_EQ(me().money, 97000u);
    EXPECT_EQ(seat(1).money, 4000u);
    EXPECT_EQ(room().resultCard, 0x41);
}

TEST_F(GostopRoomTest, GoldenClientMessages)
{
    gsSendPlayCard(1, 0x31);
    gsSendFloorChoice(0x20);
    gsSendGoStopAnswer(0);
    gsSendDealAck();
    const std::vector<SentMessage> out = sent();
    // The checks below index the list, so a missing message has to stop the test here.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].bytes, Golden(0x13, 8).at8(6, 1).at8(7, 0x31).bytes);
    // The choice fills only byte 6; byte 7 is part of the length and stays zero.
    EXPECT_EQ(out[1].bytes, Golden(0x15, 8).at8(6, 0x20).bytes);
    // The answer 0 equals the zero fill, so no setter is needed.
    EXPECT_EQ(out[2].bytes, Golden(0x18, 8).bytes);
    EXPECT_EQ(out[3].bytes, Golden(0x31, 6).bytes);
}

} // namespace
} // namespace gostop::testing
