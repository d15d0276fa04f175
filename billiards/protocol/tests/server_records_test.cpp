// The server's records: golden blocks written from the record tables, read by
// the client and written by the fake server; then the bounded reading of
// hostile blocks.
#include "billiards/protocol/server_records.h"
#include "billiards/protocol/tests/golden_block.h"

#include <gtest/gtest.h>

#include <limits>

namespace billiards {
namespace {

using testing::blockDiff;
using testing::goldenBlock;

// Reads the golden block and writes the expected record: both must agree.
template <typename M>
void expectBothWays(const char* golden, const M& expected)
{
    GameBlock block = goldenBlock(golden);
    // A field that decode forgets keeps its default here, so expected records should use
    // non-default values for the fields they are meant to prove.
    M read;
    decode(block, read);
    EXPECT_EQ(read, expected) << golden;
    // Written from the expected record and not from the one just read, so a reading error cannot
    // affect the writing check.
    GameBlock written = encode(expected);
    EXPECT_EQ(written, block) << golden << ":" << blockDiff(written, block);
}

TEST(ServerRecords, LoginResult)
{
    expectBothWays("0: 13 00 00 00 | 28: 01 00 00 00 | 32: '1.01.400' | 48: 03 00 00 00",
                   LoginResultMessage{1, "1.01.400", 3});
    // Negative numbers are two's complement: -10 is 0xFFFFFFF6, written F6 FF FF FF. The empty
    // version text adds no bytes.
    expectBothWays("0: 13 00 00 00 | 28: F6 FF FF FF", LoginResultMessage{-10, "", 0});
}

TEST(ServerRecords, RoomMoveChatAndWinner)
{
    expectBothWays("0: 22 00 00 00 | 4: 0C 00 00 00 | 8: 'amy'", RoomMoveMessage{12, "amy"});
    expectBothWays("0: 31 00 00 00 | 4: 'amy' | 28: 'hello' | 128: 09 00 00 00", ChatMessage{"amy", "hello", 9});
    expectBothWays("0: 60 00 00 00 | 32: 'amy' | 60: 02 00 00 00 | 64: 01 00 00 00 | 68: 01 00 00 00",
                   WinnerMessage{"amy", 2, 1, 1});
}

TEST(ServerRecords, RoomEntryWithTwoRooms)
{
    RoomEntryMessage m;
    m.count = 2;
    // The first entry starts at 8 and the second at 60, so entries are 52 bytes apart. The second
    // has an empty title, which shows that it is placed by this distance and not by the length of
    // the text before it.
    m.rooms = {RoomEntry{1, 3, "fun", 2, 1, 0}, RoomEntry{0, 4, "", 0, 0, 0}};
    expectBothWays("0: 24 00 00 00 | 4: 02 00 00 00 | 8: 01 00 00 00 03 00 00 00 | 16: 'fun' | 40: 02 00 00 00"
                   " | 48: 01 00 00 00 | 60: 00 00 00 00 04 00 00 00",
                   m);
}

TEST(ServerRecords, UserListEntryWithPairsPerGameType)
{
    UserEntry u;
    u.name = "amy";
    u.level = 7;
    // The five pairs follow the level directly, eight bytes each from 36 to 75, icon before score:
    // {1, 150} is 01 00 00 00 96 00 00 00.
    u.pairs = {IconScore{1, 150}, IconScore{2, 200}, IconScore{3, 30}, IconScore{4, 40}, IconScore{5, 50}};
    UserListMessage m;
    m.count = 1;
    m.users = {u};
    expectBothWays("0: 25 00 00 00 | 4: 01 00 00 00 | 8: 'amy' | 32: 07 00 00 00 | 36: 01 00 00 00 96 00 00 00"
                   " 02 00 00 00 C8 00 00 00 03 00 00 00 1E 00 00 00 04 00 00 00 28 00 00 00 05 00 00 00 32 00 00 00",
                   m);
    // pairFor does not use the game type as an index: type 5 gives the first pair, type 7 the
    // second and type 4 the fifth.
    EXPECT_EQ(u.pairFor(5).score, 150);
    EXPECT_EQ(u.pairFor(7).score, 200);
    EXPECT_EQ(u.pairFor(4).score, 50);
}

TEST(ServerRecords, RoomStateWithOneMember)
{
    // No count is set here, yet the golden has 1 at 32, where the count tests below put the number
    // of members.
    RoomStateMessage m;
    m.room = 3;
    m.title = "fun";
    m.option = 1;
    m.inGame = 1;
    m.giveupMode = 1;
    m.timeLimit = 1800;
    // The member starts at 64 and its numbers are not contiguous: 150 is at 92 but 20 at 100, and
    // 9 is at 112 but the next value at 120. The golden leaves those gaps zero.
    RoomMember a{"amy", 11, 150, 20, 25, 2, 9, 1, 1, 1};
    m.members = {a};
    expectBothWays("0: 28 00 00 00 | 4: 03 00 00 00 | 8: 'fun' | 32: 01 00 00 00 | 48: 01 00 00 00 | 52: 01 00 00 00"
                   " | 56: 01 00 00 00 | 60: 08 07 00 00 | 64: 'amy' | 88: 0B 00 00 00 | 92: 96 00 00 00"
                   " | 100: 14 00 00 00 | 104: 19 00 00 00 | 108: 02 00 00 00 | 112: 09 00 00 00"
                   " | 120: 01 00 00 00 | 124: 01 00 00 00 | 128: 01 00 00 00",
                   m);
}

TEST(ServerRecords, UserInfoResultsByGameType)
{
    UserInfoMessage m;
    m.found = 1;
    m.name = "amy";
    m.secondText = "guild";
    m.timeValue = 1000;
    m.location = 5;
    m.field4 = 42;
    // Entry 2 starts at 152. Its fourth value, 4, is at 164 and its sixth, 6, directly after it at
    // 168, so the fifth is not stored between them; it is 0 here and the golden lists no byte for
    // it.
    m.results[2] = {1, 2, 3, 4, 0, 6, 7, 8};
    expectBothWays("0: 42 00 00 00 | 28: 01 00 00 00 | 32: 'amy' | 56: 'guild' | 72: E8 03 00 00 | 76: 05 00 00 00"
                   " | 80: 2A 00 00 00 | 152: 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"
                   " | 168: 06 00 00 00 07 00 00 00 08 00 00 00",
                   m);
}

TEST(ServerRecords, TurnAndMoney)
{
    TurnMessage t;
    t.shotValue = 2;
    t.nextShooter = "bob";
    // decode judges each slot's position separately, and zeros are finite, so all the flags must
    // be true for the records to compare equal.
    for (int i = 0; i < kBallSlots; ++i)
        t.positionValid[i] = true;
    t.x[0] = 200.0f;
    t.y[0] = 125.0f;
    t.inPlay[0] = 1;
    t.counter = 3;
    // Each of these groups holds four ints, one per player slot, and the golden gives the first:
    // -300 is 0xFFFFFED4, written D4 FE FF FF at 260.
    t.change = {-300, 0, 0, 0};
    t.shownValue = {9, 0, 0, 0};
    t.remaining = {5, 0, 0, 0};
    t.finishing = {1, 0, 0, 0};
    t.clock = 61;
    t.cueBall = 1;
    t.lastPlayer = 1;
    t.combo = 2;
    expectBothWays("0: 5C 00 00 00 | 28: 02 00 00 00 | 36: 'bob' | 60: 00 00 48 43 | 124: 00 00 FA 42"
                   " | 188: 01 00 00 00 | 252: 03 00 00 00 | 260: D4 FE FF FF | 276: 09 00 00 00 | 292: 05 00 00 00"
                   " | 324: 01 00 00 00 | 340: 3D 00 00 00 | 344: 01 00 00 00 | 348: 01 00 00 00 | 352: 02 00 00 00",
                   t);

    MoneyMessage money;
    // Entries start at 8 and 52, 44 bytes apart. The 2 at offset 4 is the number of entries, and
    // -500 is written 0C FE FF FF.
    money.entries = {MoneyEntry{"amy", 1, 500, 0}, MoneyEntry{"bob", -1, -500, 1}};
    expectBothWays("0: 5E 00 00 00 | 4: 02 00 00 00 | 8: 'amy' | 32: 01 00 00 00 | 40: F4 01 00 00"
                   " | 52: 'bob' | 76: FF FF FF FF | 84: 0C FE FF FF | 88: 01 00 00 00",
                   money);
}

TEST(ServerRecords, GameStartAimAndBallFix)
{
    GameStartMessage g;
    g.status = 1;
    g.firstShooter = "amy";
    g.x[0] = 200.0f;
    g.y[0] = 125.0f;
    g.cueBall = 1;
    g.timeValue = 1800;
    // Spelled out instead of using expectBothWays, because that helper ignores what decode returns
    // and here it must be true.
    GameBlock golden = goldenBlock("0: 57 00 00 00 | 4: 01 00 00 00 | 16: 'amy' | 40: 00 00 48 43 | 104: 00 00 FA 42"
                                   " | 232: 01 00 00 00 | 236: 08 07 00 00");
    GameStartMessage read;
    ASSERT_TRUE(decode(golden, read));
    EXPECT_EQ(read, g);
    EXPECT_EQ(encode(g), golden) << blockDiff(encode(g), golden);

    AimMessage aim;
    ASSERT_TRUE(decode(goldenBlock("0: 59 00 00 00 | 28: 01 00 00 00 | 32: 00 00 C0 3F | 36: 00 00 80 BF"), aim));
    EXPECT_EQ(aim, (AimMessage{1, 1.5f, -1.0f}));

    BallFixMessage fix;
    ASSERT_TRUE(decode(goldenBlock("0: 5D 00 00 00 | 28: 01 00 00 00 | 32: 0F 00 00 00 | 36: 00 00 48 43"
                                   " | 40: 00 00 7A 43"),
                       fix));
    // 15 is the highest ball index accepted; the test of bad indexes below shows 16 refused.
    EXPECT_EQ(fix, (BallFixMessage{1, 15, 200.0f, 250.0f}));
}

// ---- hostile blocks ----

TEST(BoundedReading, AnUnterminatedNameIsCutToItsField)
{
    // A name filling all 24 bytes, then more text: 23 bytes come through.
    UserLeftMessage m;
    decode(goldenBlock("0: 29 00 00 00 | 4: 'abcdefghijklmnopqrstuvwxyz0123'"), m);
    EXPECT_EQ(m.name, "abcdefghijklmnopqrstuvw");
    // A double-byte character across the 23rd byte goes whole.
    decode(goldenBlock("0: 29 00 00 00 | 4-25: 61 | 26: B0 A1"), m);
    // Offsets 4 to 25 hold 22 letters, so B0 is the 23rd byte and A1 the 24th. Cutting at 23 bytes
    // would keep B0 alone.
    EXPECT_EQ(m.name, std::string(22, 'a'));
    // The second text of the user information ends where the time value starts.
    UserInfoMessage info;
    decode(goldenBlock("0: 42 00 00 00 | 56-71: 62 | 72: 41 41 41 41"), info);
    // The 16 bytes from 56 to 71 are full and have no NUL. One is given up for the terminator, and
    // the 41s of the time value must not run on into the text as 'A'.
    EXPECT_EQ(info.secondText, std::string(15, 'b'));
}

TEST(BoundedReading, CountsAreCutToTheBlockAndTheClient)
{
    struct Case {
        const char* what;
        const char* golden;
        // The number of entries decode must keep, whatever count was sent.
        size_t read;
    };
    // Each list has its own limit: 9 rooms, 7 users, 11 money entries and 4 members. Larger counts
    // are cut to it, negative ones give an empty list, and 3 members pass unchanged. For money, 11
    // entries of 44 bytes from offset 8 end at 492.
    const Case cases[] = {
        {"room entries: 100", "0: 24 00 00 00 | 4: 64 00 00 00", 9},
        {"room entries: -1", "0: 24 00 00 00 | 4: FF FF FF FF", 0},
        {"users: 50", "0: 25 00 00 00 | 4: 32 00 00 00", 7},
        {"users: 0", "0: 25 00 00 00", 0},
        {"money entries: 20", "0: 5E 00 00 00 | 4: 14 00 00 00", 11},
        {"money entries: -5", "0: 5E 00 00 00 | 4: FB FF FF FF", 0},
        {"room members: 6", "0: 28 00 00 00 | 32: 06 00 00 00", 4},
        {"room members: 3", "0: 33 00 00 00 | 32: 03 00 00 00", 3},
        {"room members: huge", "0: 28 00 00 00 | 32: FF FF FF 7F", 4},
    };
    for (const Case& c : cases) {
        GameBlock b = goldenBlock(c.golden);
        size_t n = 0;
        // The code in the golden's first four bytes picks the record type, so a new list record
        // needs its own case here.
        switch (blockCode(b)) {
        case SM_ROOM_ENTRY: {
            RoomEntryMessage m;
            decode(b, m);
            n = m.rooms.size();
            break;
        }
        case SM_USER_LIST: {
            UserListMessage m;
            decode(b, m);
            n = m.users.size();
            break;
        }
        case SM_MONEY: {
            MoneyMessage m;
            decode(b, m);
            n = m.entries.size();
            break;
        }
        // Codes 0x28 and 0x33 both land here, as the two share the room state layout.
        default: {
            RoomStateMessage m;
            decode(b, m);
            n = m.members.size();
        }
        }
        EXPECT_EQ(n, c.read) << c.what;
    }
    // The count itself stays as sent, for the handler's judgement.
    RoomEntryMessage m;
    decode(goldenBlock("0: 24 00 00 00 | 4: FF FF FF FF"), m);
    // The count can therefore disagree with the list: loops over the rooms must go by
    // rooms.size().
    EXPECT_EQ(m.count, -1);
}

TEST(BoundedReading, NonFiniteRealsAndBadIndexes)
{
    // Little-endian bytes of 0x7FC00000, a quiet NaN, and on the next line of 0x7F800000, positive
    // infinity.
    const char* nanBytes = "00 00 C0 7F";
    const char* infBytes = "00 00 80 7F";
    GameStartMessage g;
    EXPECT_FALSE(decode(goldenBlock(std::string("0: 57 00 00 00 | 4: 01 00 00 00 | 104: ").append(infBytes)), g));
    // A cue ball of 2 does not refuse the record; it is read as -1, which callers must check
    // before using it as an index.
    ASSERT_TRUE(decode(goldenBlock("0: 57 00 00 00 | 232: 02 00 00 00"), g));
    EXPECT_EQ(g.cueBall, -1);

    AimMessage aim;
    EXPECT_FALSE(decode(goldenBlock(std::string("0: 59 00 00 00 | 28: 01 00 00 00 | 36: ").append(nanBytes)), aim));

    BallFixMessage fix;
    // 0x10 is 16, one past the last slot. The next line sends -1, which an upper limit alone would
    // let through.
    EXPECT_FALSE(decode(goldenBlock("0: 5D 00 00 00 | 28: 01 00 00 00 | 32: 10 00 00 00"), fix));
    EXPECT_FALSE(decode(goldenBlock("0: 5D 00 00 00 | 28: 01 00 00 00 | 32: FF FF FF FF"), fix));
    // The index at 32 stays 0, which is valid, so the NaN in y is the reason for the refusal.
    EXPECT_FALSE(decode(goldenBlock(std::string("0: 5D 00 00 00 | 28: 01 00 00 00 | 40: ").append(nanBytes)), fix));

    TurnMessage t;
    // y starts at 124, so 136 is y[3]. Unlike the game start, a bad position in a turn does not
    // spoil the record: slot 3 alone is marked invalid, and the cue ball 5 becomes -1.
    decode(goldenBlock(std::string("0: 5C 00 00 00 | 136: ").append(infBytes).append(" | 344: 05 00 00 00")), t);
    for (int i = 0; i < kBallSlots; ++i)
        EXPECT_EQ(t.positionValid[i], i != 3) << i;
    EXPECT_EQ(t.cueBall, -1);

    ShotMessage shot;
    // Offset 44 holds the side angle, so the angles are checked as well as the ball positions.
    EXPECT_FALSE(decode(goldenBlock(std::string("0: 5A 00 00 00 | 4: 01 00 00 00 | 44: ").append(nanBytes)), shot));
}

} // namespace
} // namespace billiards
