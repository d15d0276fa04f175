// Every record the client sends, written out byte by byte from the record
// tables, against the codec's blocks; and the fake server's reading of them.
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/tests/golden_block.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace billiards {
namespace {

using testing::blockDiff;
using testing::goldenBlock;

// Letters a to w make 23 bytes, which with a closing NUL fill the 24-byte id field exactly; one
// more letter must be cut.
const std::string kUid23 = "abcdefghijklmnopqrstuvw";

// Several tests share this shot, and the CM_SHOT golden spells out its bytes, so a number changed
// here must change there too. Slots 3 to 15 keep their defaults, which the golden expects as zero
// bytes.
ShotMessage threeBallShot()
{
    ShotMessage s;
    s.shooter = "alice";
    // Reals are stored as little-endian IEEE floats: 100.0f is 0x42C80000, so the golden has 00 00
    // C8 42 at 36. The values used here are exact in binary, so comparing with == after a round
    // trip is sound.
    s.aimX = 100.0f;
    s.aimY = 250.0f;
    s.sideAngle = 0.5f;
    s.verticalAngle = -0.25f;
    // 700 is 0x2BC, written BC 02 00 00 at 52. It lies within 0..1050, so decode returns it
    // unclamped and the round trip compares equal.
    s.power = 700;
    s.x[0] = 200.0f;
    s.y[0] = 125.0f;
    s.x[1] = 300.0f;
    s.y[1] = 12.5f;
    s.x[2] = 700.0f;
    s.y[2] = 250.0f;
    s.inPlay[0] = s.inPlay[1] = s.inPlay[2] = 1;
    return s;
}

// Records of different types fit one table because each case ends in a GameBlock.
struct GoldenCase {
    const char* what;
    // Called inside the test loop, so the block is built there and not while the table is being
    // initialised.
    std::function<GameBlock()> encode;
    const char* golden;
};

// A golden lists the non-zero bytes and goldenBlock zeroes the rest, so each case also proves that
// gaps and unused text bytes are written as zero. Integers are little-endian: room 72 is 48 00 00
// 00. The pocket text is the exception, as it is padded with spaces (20) from 0 to 248.
const GoldenCase kGolden[] = {
    {"CM_LOGIN with a 23-byte id fills the field, NUL last",
     [] { return encode(LoginRequest{kUid23, 5}); },
     "0: 12 00 00 00 | 4: 'abcdefghijklmnopqrstuvw' | 44: 05 00 00 00"},
    {"CM_LOGIN cuts a 24-byte id to 23",
     [] { return encode(LoginRequest{kUid23 + "x", 0}); },
     "0: 12 00 00 00 | 4: 'abcdefghijklmnopqrstuvw'"},
    {"CM_QUIT", [] { return encode(QuitRequest{"alice"}); }, "0: 14 00 00 00 | 4: 'alice'"},
    {"CM_JOIN_ROOM of a secret room",
     [] { return encode(JoinRoomRequest{17, "1234"}); },
     "0: 21 00 00 00 | 4: 11 00 00 00 | 32: '1234'"},
    {"CM_JOIN_ROOM without password", [] { return encode(JoinRoomRequest{72, ""}); }, "0: 21 00 00 00 | 4: 48 00 00 00"},
    {"CM_LEAVE", [] { return encode(LeaveRequest{"bob"}); }, "0: 26 00 00 00 | 4: 'bob'"},
    {"CM_CHAT keeps 99 bytes of a long line and zeros 127..131",
     [] { return encode(ChatRequest{"bob", std::string(120, 'z')}); },
     "0: 31 00 00 00 | 4: 'bob' | 28-126: 7A"},
    {"CM_CHAT of a whisper",
     [] { return encode(ChatRequest{"bob", "/to amy hi"}); },
     "0: 31 00 00 00 | 4: 'bob' | 28: '/to amy hi'"},
    {"CM_ROOM_INFO", [] { return encode(RoomInfoRequest{9}); }, "0: 32 00 00 00 | 4: 09 00 00 00"},
    {"CM_CREATE_ROOM from the make-room button, secret",
     [] { return encode(CreateRoomRequest{-1, "room one", "77", 4, 1, 2}); },
     "0: 34 00 00 00 | 4: FF FF FF FF | 8: 'room one' | 32: '77' | 48: 04 00 00 00 | 52: 01 00 00 00 | 56: 02 00 00 00"},
    {"CM_CREATE_ROOM in a clicked empty room, public",
     [] { return encode(CreateRoomRequest{5, "x", "", 4, 0, 0}); },
     "0: 34 00 00 00 | 4: 05 00 00 00 | 8: 'x' | 48: 04 00 00 00"},
    {"CM_USER_INFO", [] { return encode(UserInfoRequest{"bob", "carol"}); }, "0: 41 00 00 00 | 4: 'bob' | 28: 'carol'"},
    {"CM_ROOM_OPTION", [] { return encode(RoomOptionRequest{"bob", 1}); }, "0: 51 00 00 00 | 4: 'bob' | 32: 01 00 00 00"},
    {"CM_TEAM", [] { return encode(TeamRequest{"bob", 1}); }, "0: 52 00 00 00 | 4: 'bob' | 32: 01 00 00 00"},
    {"CM_GAME_REQUEST asking",
     [] { return encode(GameRequestRequest{"bob", 1}); },
     "0: 55 00 00 00 | 4: 'bob' | 28: 01 00 00 00 | 32: 01 00 00 00"},
    {"CM_GAME_REQUEST cancelling",
     [] { return encode(GameRequestRequest{"bob", 0}); },
     "0: 55 00 00 00 | 4: 'bob' | 28: 01 00 00 00"},
    {"CM_GAME_START", [] { return encodeCodeOnly(CM_GAME_START); }, "0: 56 00 00 00"},
    {"CM_AIM",
     [] { return encode(AimRequest{"bob", 1.5f, -1.0f}); },
     "0: 59 00 00 00 | 4: 'bob' | 28: 01 00 00 00 | 32: 00 00 C0 3F | 36: 00 00 80 BF"},
    {"CM_SHOT of three balls",
     [] { return encode(threeBallShot()); },
     "0: 5A 00 00 00 | 4: 01 00 00 00 | 8: 'alice' | 36: 00 00 C8 42 | 40: 00 00 7A 43 | 44: 00 00 00 3F"
     " | 48: 00 00 80 BE | 52: BC 02 00 00 | 60: 00 00 48 43 00 00 96 43 00 00 2F 44"
     " | 124: 00 00 FA 42 00 00 48 41 00 00 7A 43 | 188: 01 00 00 00 01 00 00 00 01 00 00 00"},
    {"CM_SHOT of a time-out: flag and shooter, all else zero",
     [] {
         // Everything but the shooter stays at its default. The golden still wants 1 at offset 4,
         // although nothing here sets it.
         ShotMessage s;
         s.shooter = "alice";
         return encode(s);
     },
     "0: 5A 00 00 00 | 4: 01 00 00 00 | 8: 'alice'"},
    {"CM_SHOT_END of three-ball carom: three balls and 13 zero entries",
     [] {
         // The three arrays have 16 four-byte entries each, so x starts at 32, y at 96 and state
         // at 160. Entries 3 to 15 are left at their defaults and must come out as zero.
         ShotEndReport r;
         r.userId = "alice";
         r.result = 1;
         r.x[0] = 200.0f;
         r.x[1] = 300.0f;
         r.x[2] = 700.0f;
         r.y[0] = 125.0f;
         r.y[1] = 12.5f;
         r.y[2] = 250.0f;
         r.state[0] = r.state[1] = r.state[2] = 1;
         return encode(r);
     },
     "0: 5B 00 00 00 | 4: 'alice' | 28: 01 00 00 00 | 32: 00 00 48 43 00 00 96 43 00 00 2F 44"
     " | 96: 00 00 FA 42 00 00 48 41 00 00 7A 43 | 160: 01 00 00 00 01 00 00 00 01 00 00 00"},
    {"CM_BALL_FIX",
     [] { return encode(BallFixRequest{"bob", 0, 200.0f, 250.0f}); },
     "0: 5D 00 00 00 | 4: 'bob' | 28: 01 00 00 00 | 32: 00 00 00 00 | 36: 00 00 48 43 | 40: 00 00 7A 43 | 44: 01 00 00 00"},
    {"CM_TIME_LIMIT carries no user id", [] { return encode(TimeLimitRequest{1800}); }, "0: 5F 00 00 00 | 32: 08 07 00 00"},
    {"CM_GIVEUP_MODE", [] { return encode(GiveupModeRequest{"bob", 1}); }, "0: 61 00 00 00 | 4: 'bob' | 32: 01 00 00 00"},
    {"CM_GIVEUP", [] { return encode(GiveupRequest{"bob"}); }, "0: 62 00 00 00 | 4: 'bob' | 32: 01 00 00 00"},
    {"CM_LEAVE_RESERVE puts the id at 40",
     [] { return encode(LeaveReserveRequest{1, "bob"}); },
     "0: 70 00 00 00 | 32: 01 00 00 00 | 40: 'bob'"},
    {"CM_KEEPALIVE", [] { return encodeCodeOnly(CM_KEEPALIVE); }, "0: A1 00 00 00"},
    {"CM_POCKET_TEXT for ball 7 and a short id",
     [] { return encode(PocketText{"abc", 7}); },
     "0-248: 20 | 0: '5350abc' | 14: '7'"},
    {"CM_POCKET_TEXT for ball 12 and a short id",
     [] { return encode(PocketText{"abc", 12}); },
     "0-248: 20 | 0: '5350abc' | 14: '12'"},
    {"CM_POCKET_TEXT: the digits overwrite a 12-byte id",
     [] { return encode(PocketText{"abcdefghijkl", 12}); },
     "0-248: 20 | 0: '5350abcdefghij12'"},
};

TEST(ClientRecords, EveryRecordMatchesItsGoldenBytes)
{
    // A mismatch is recorded without leaving the loop, so one run reports every record that
    // differs.
    for (const GoldenCase& c : kGolden) {
        GameBlock actual = c.encode();
        GameBlock expected = goldenBlock(c.golden);
        // The message names the case and lists at most the first 12 differing bytes.
        EXPECT_EQ(actual, expected) << c.what << ":" << blockDiff(actual, expected);
    }
}

// Most blocks here come from hand-written goldens rather than from encode, so an offset that
// encode and decode both get wrong would still show.
TEST(ClientRecords, TheServerReadsTheGoldenBlocksBack)
{
    LoginRequest login;
    decode(goldenBlock("0: 12 00 00 00 | 4: 'abcdefghijklmnopqrstuvw' | 44: 05 00 00 00"), login);
    EXPECT_EQ(login, (LoginRequest{kUid23, 5}));

    CreateRoomRequest create;
    decode(goldenBlock("0: 34 00 00 00 | 4: FF FF FF FF | 8: 'room one' | 32: '77' | 48: 04 00 00 00"
                       " | 52: 01 00 00 00 | 56: 02 00 00 00"),
           create);
    EXPECT_EQ(create, (CreateRoomRequest{-1, "room one", "77", 4, 1, 2}));

    LeaveReserveRequest reserve;
    decode(goldenBlock("0: 70 00 00 00 | 32: 01 00 00 00 | 40: 'bob'"), reserve);
    EXPECT_EQ(reserve, (LeaveReserveRequest{1, "bob"}));

    ShotMessage shot;
    // The shot goes through encode, whose bytes the CM_SHOT golden already pins. The assertion
    // stops the test on a refused block, since comparing a half-filled record would only mislead.
    ASSERT_TRUE(decode(encode(threeBallShot()), shot));
    EXPECT_EQ(shot, threeBallShot());

    PocketText pocket;
    // The id field runs from 4 to 13 and the ball digits start at 14. The spaces after 'abc' must
    // not come back as part of the id.
    ASSERT_TRUE(decode(goldenBlock("0-248: 20 | 0: '5350abc' | 14: '12'"), pocket));
    EXPECT_EQ(pocket, (PocketText{"abc", 12}));
    // This round trip loses data: a 12-byte id had its last two letters overwritten by the digits,
    // so ten letters return and the ball is still 12.
    ASSERT_TRUE(decode(goldenBlock("0-248: 20 | 0: '5350abcdefghij12'"), pocket));
    EXPECT_EQ(pocket, (PocketText{"abcdefghij", 12}));
    // A binary record, here code 0x5B, must be refused as pocket text.
    EXPECT_FALSE(decode(goldenBlock("0: 5B 00 00 00"), pocket));
}

TEST(ClientRecords, TextsAreCutOnCharacterBoundaries)
{
    // 22 ASCII bytes and a double-byte character need 24 bytes with the NUL:
    // the character goes whole.
    std::string id = std::string(22, 'a') + "\xB0\xA1";
    GameBlock b = encode(QuitRequest{id});
    // The id starts at 4, so its 22nd letter is at 25. The double-byte character would need 26 and
    // 27 and leave no room for the NUL; keeping just its first byte would put half a character at
    // 26.
    EXPECT_EQ(b[4 + 21], 'a');
    EXPECT_EQ(b[4 + 22], 0);
    EXPECT_EQ(b[4 + 23], 0);
    QuitRequest back;
    decode(b, back);
    EXPECT_EQ(back.userId, std::string(22, 'a'));
}

TEST(ClientRecords, ServerReadingRefusesNonFiniteReals)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ShotMessage s = threeBallShot();
    // Slot 5 is not among the balls marked in play, yet its position is still checked.
    s.x[5] = inf;
    ShotMessage back;
    EXPECT_FALSE(decode(encode(s), back));
    AimRequest aim;
    EXPECT_FALSE(decode(encode(AimRequest{"a", nan, 0}), aim));
    BallFixRequest fix;
    // The x is finite and the infinity negative, so the check must cover y and both signs.
    EXPECT_FALSE(decode(encode(BallFixRequest{"a", 0, 1.0f, -inf}), fix));
    ShotEndReport end;
    ShotEndReport bad;
    // The last of the 16 slots is the single bad value, so a check that stops one entry short
    // fails here.
    bad.y[15] = nan;
    EXPECT_FALSE(decode(encode(bad), end));
}

TEST(ClientRecords, ShotPowerIsClampedToTheStroke)
{
    struct Case {
        int32_t sent;
        int32_t read;
    };
    // Out-of-range power is corrected, not refused: decode still returns true. The values sit on
    // both limits and just past the upper one (1051 reads as 1050), below zero (-3 reads as 0) and
    // at the largest int.
    for (Case c : {Case{0, 0}, Case{1050, 1050}, Case{1051, 1050}, Case{-3, 0}, Case{INT32_MAX, 1050}}) {
        ShotMessage s = threeBallShot();
        s.power = c.sent;
        ShotMessage back;
        ASSERT_TRUE(decode(encode(s), back));
        EXPECT_EQ(back.power, c.read) << c.sent;
    }
}

} // namespace
} // namespace billiards
