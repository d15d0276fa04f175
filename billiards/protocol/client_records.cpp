/*
 * Turns the client's records into 512-byte blocks and back. One fields overload per record names
 * its offsets and members once, and the Io parameter lets that list serve both writeRecord, which
 * encode calls with the message code, and readRecord, which decode calls, so an edit to a list
 * changes both directions together. The pocketed-ball text is the exception: it is made of
 * characters, has no fields overload, and goes through BlockWriter and BlockReader by hand. The
 * shared decoders pass on no expected code, so the caller must choose the record type from the
 * block's code first.
 */
#include "billiards/protocol/client_records.h"

#include "billiards/protocol/record_io.h"
#include "platform/encoding/cp949.h"

#include <algorithm>

namespace billiards {

// ---- the records' descriptions: offset, kind and the check on reading ----
// (in the records' own namespace, where the readers and writers look for them)

template <class Io>
void fields(Io& io, LoginRequest& r)
{
    io.text(LoginLayout::userId, kUserIdSize, r.userId);
    // The id ends at byte 27 and this value starts at 44; the 16 bytes between belong to
    // LoginLayout::emptyText and are left out on purpose, so they go out as zeros.
    io.i32(LoginLayout::gameType, r.gameType);
}

template <class Io>
void fields(Io& io, QuitRequest& r)
{
    io.text(UserIdLayout::userId, kUserIdSize, r.userId);
}

template <class Io>
void fields(Io& io, LeaveRequest& r)
{
    io.text(UserIdLayout::userId, kUserIdSize, r.userId);
}

template <class Io>
void fields(Io& io, JoinRoomRequest& r)
{
    io.i32(JoinRoomLayout::room, r.room);
    io.text(JoinRoomLayout::password, kPasswordSize, r.password);  // empty: the field stays zero
}

template <class Io>
void fields(Io& io, ChatRequest& r)
{
    io.text(ChatLayout::userId, kUserIdSize, r.userId);
    io.text(ChatLayout::text, kChatTextSize, r.text);
}

template <class Io>
void fields(Io& io, RoomInfoRequest& r)
{
    io.i32(RoomInfoLayout::room, r.room);
}

template <class Io>
void fields(Io& io, CreateRoomRequest& r)
{
    io.i32(CreateRoomLayout::room, r.room);
    // The title fills bytes 8 to 31, right up to the password at 32, so widening kTitleSize would
    // make the two fields overlap.
    io.text(CreateRoomLayout::title, kTitleSize, r.title);
    io.text(CreateRoomLayout::password, kPasswordSize, r.password);
    io.i32(CreateRoomLayout::maxPlayers, r.maxPlayers);
    io.i32(CreateRoomLayout::passwordFlag, r.passwordFlag);
    io.i32(CreateRoomLayout::gameType, r.gameType);
}

template <class Io>
void fields(Io& io, UserInfoRequest& r)
{
    io.text(UserInfoRequestLayout::userId, kUserIdSize, r.userId);
    io.text(UserInfoRequestLayout::name, kUserIdSize, r.name);
}

// Shared by the records that differ only in what their value is called. The members come in by
// reference, so the same two lines can fill them on reading as well as supply them on writing.
template <class Io>
void userValue(Io& io, std::string& userId, int32_t& value)
{
    io.text(UserValueLayout::userId, kUserIdSize, userId);
    io.i32(UserValueLayout::value, value);
}

template <class Io>
void fields(Io& io, RoomOptionRequest& r)
{
    userValue(io, r.userId, r.option);
}

template <class Io>
void fields(Io& io, TeamRequest& r)
{
    userValue(io, r.userId, r.team);
}

template <class Io>
void fields(Io& io, GiveupModeRequest& r)
{
    userValue(io, r.userId, r.mode);
}

template <class Io>
void fields(Io& io, GiveupRequest& r)
{
    io.text(UserValueLayout::userId, kUserIdSize, r.userId);
    // The record has no member for this value: the 1 is fixed here, and nothing read from the
    // field can reach r. That is why userValue, which needs a member to bind to, is not used.
    io.constant(UserValueLayout::value, 1);
}

template <class Io>
void fields(Io& io, GameRequestRequest& r)
{
    io.text(GameRequestLayout::userId, kUserIdSize, r.userId);
    io.constant(GameRequestLayout::one, 1);
    io.i32(GameRequestLayout::request, r.request);
}

template <class Io>
void fields(Io& io, AimRequest& r)
{
    io.text(AimLayout::userId, kUserIdSize, r.userId);
    io.constant(AimLayout::one, 1);
    io.real(AimLayout::aimX, r.aimX);
    io.real(AimLayout::aimY, r.aimY);
}

template <class Io>
void fields(Io& io, ShotMessage& r)
{
    io.i32(ShotLayout::valid, r.valid);
    io.text(ShotLayout::shooter, kUserIdSize, r.shooter);
    io.real(ShotLayout::aimX, r.aimX);
    io.real(ShotLayout::aimY, r.aimY);
    io.real(ShotLayout::sideAngle, r.sideAngle);
    io.real(ShotLayout::verticalAngle, r.verticalAngle);
    // The bounds apply to the power alone: 1200 becomes 1050 and -5 becomes 0, so an odd power is
    // corrected where a real that is not finite gets the whole record refused.
    io.i32(ShotLayout::power, r.power, [](int32_t p) { return std::clamp(p, 0, kMaxShotPower); });
    // Each array has kBallSlots entries of 4 bytes, 64 in all, which is why x at 60 is followed by
    // y at 124 and inPlay at 188. Changing the slot count means moving these offsets too.
    io.reals(ShotLayout::x, r.x);
    io.reals(ShotLayout::y, r.y);
    io.ints(ShotLayout::inPlay, r.inPlay);
}

template <class Io>
void fields(Io& io, ShotEndReport& r)
{
    io.text(ShotEndLayout::userId, kUserIdSize, r.userId);
    io.i32(ShotEndLayout::result, r.result);
    io.reals(ShotEndLayout::x, r.x);
    io.reals(ShotEndLayout::y, r.y);
    io.ints(ShotEndLayout::state, r.state);
}

template <class Io>
void fields(Io& io, BallFixRequest& r)
{
    io.text(BallFixLayout::userId, kUserIdSize, r.userId);
    io.constant(BallFixLayout::one, 1);
    io.i32(BallFixLayout::ball, r.ball);
    io.real(BallFixLayout::x, r.x);
    io.real(BallFixLayout::y, r.y);
    io.constant(BallFixLayout::one2, 1);
}

template <class Io>
void fields(Io& io, TimeLimitRequest& r)
{
    io.i32(TimeLimitLayout::seconds, r.seconds);
}

template <class Io>
void fields(Io& io, LeaveReserveRequest& r)
{
    // Here the value comes before the id, at 32 and 40, unlike in the other records that carry
    // both a user id and a value of their own.
    io.i32(LeaveReserveLayout::reserve, r.reserve);
    io.text(LeaveReserveLayout::userId, kUserIdSize, r.userId);
}

GameBlock encodeCodeOnly(int32_t code) { return blockOf(code); }

GameBlock encode(const LoginRequest& r) { return writeRecord(CM_LOGIN, r); }
GameBlock encode(const QuitRequest& r) { return writeRecord(CM_QUIT, r); }
GameBlock encode(const LeaveRequest& r) { return writeRecord(CM_LEAVE, r); }
GameBlock encode(const JoinRoomRequest& r) { return writeRecord(CM_JOIN_ROOM, r); }
GameBlock encode(const ChatRequest& r) { return writeRecord(CM_CHAT, r); }
GameBlock encode(const RoomInfoRequest& r) { return writeRecord(CM_ROOM_INFO, r); }
GameBlock encode(const CreateRoomRequest& r) { return writeRecord(CM_CREATE_ROOM, r); }
GameBlock encode(const UserInfoRequest& r) { return writeRecord(CM_USER_INFO, r); }
GameBlock encode(const RoomOptionRequest& r) { return writeRecord(CM_ROOM_OPTION, r); }
GameBlock encode(const TeamRequest& r) { return writeRecord(CM_TEAM, r); }
GameBlock encode(const GiveupModeRequest& r) { return writeRecord(CM_GIVEUP_MODE, r); }
GameBlock encode(const GiveupRequest& r) { return writeRecord(CM_GIVEUP, r); }
GameBlock encode(const GameRequestRequest& r) { return writeRecord(CM_GAME_REQUEST, r); }
GameBlock encode(const AimRequest& r) { return writeRecord(CM_AIM, r); }
// The code is a parameter because the shot travels both ways with one layout; CM_SHOT and SM_SHOT
// are also the same number, 0x5A.
GameBlock encode(const ShotMessage& r, int32_t code) { return writeRecord(code, r); }
GameBlock encode(const ShotEndReport& r) { return writeRecord(CM_SHOT_END, r); }
GameBlock encode(const BallFixRequest& r) { return writeRecord(CM_BALL_FIX, r); }
GameBlock encode(const TimeLimitRequest& r) { return writeRecord(CM_TIME_LIMIT, r); }
GameBlock encode(const LeaveReserveRequest& r) { return writeRecord(CM_LEAVE_RESERVE, r); }

// Builds the block in layers, where later writes overwrite earlier ones: zeros, blanks, tag, id,
// then the ball's digits. The order matters, since the digits at 14 must win over an id longer
// than 10 bytes.
GameBlock encode(const PocketText& r)
{
    GameBlock b{};
    std::fill(b.begin(), b.begin() + PocketTextLayout::blanksEnd, uint8_t(' '));
    BlockWriter w(b);
    // These four characters stand where other blocks have their binary code, so blockOf is not
    // needed.
    w.bytes(PocketTextLayout::tag, "5350");
    // The id in its field's width, then a blank where its NUL would be.
    std::string_view id(r.userId.data(), plat::cp949FitLength(r.userId.data(), r.userId.size(), kUserIdSize - 1));
    w.bytes(PocketTextLayout::userId, id);
    // The id was cut to at most 23 bytes, so this blank lands at byte 27 at the latest.
    w.bytes(PocketTextLayout::userId + id.size(), " ");
    // Two character places are all the number has, so 150 is written as 99 and -3 as 0.
    int ball = std::clamp<int32_t>(r.ball, 0, 99);
    if (ball >= 10) {
        char digits[2] = {char('0' + ball / 10), char('0' + ball % 10)};
        w.bytes(PocketTextLayout::ball, std::string_view(digits, 2));
    } else {
        // A single digit goes at 14 without a leading zero. After a short id, byte 15 is still a
        // blank from the fill, and that ends the number when it is read.
        char digit = char('0' + ball);
        w.bytes(PocketTextLayout::ball, std::string_view(&digit, 1));
    }
    return b;
}

// The records read by the void overloads hold no reals, so their callers get no verdict; the bool
// overloads below hand on readRecord's answer, which must be checked before the record is used.
void decode(const GameBlock& b, LoginRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, QuitRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, LeaveRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, GiveupRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, JoinRoomRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, ChatRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, RoomInfoRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, CreateRoomRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, UserInfoRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, RoomOptionRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, TeamRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, GiveupModeRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, GameRequestRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, LeaveReserveRequest& r) { readRecord(b, r); }
void decode(const GameBlock& b, TimeLimitRequest& r) { readRecord(b, r); }
bool decode(const GameBlock& b, AimRequest& r) { return readRecord(b, r); }
bool decode(const GameBlock& b, ShotMessage& r) { return readRecord(b, r); }
bool decode(const GameBlock& b, ShotEndReport& r) { return readRecord(b, r); }
bool decode(const GameBlock& b, BallFixRequest& r) { return readRecord(b, r); }

// Returns before touching r when the code differs. An id longer than 10 bytes does not survive the
// round trip: only bytes 4 to 13 are read back, so a 12-byte id returns as its first 10.
bool decode(const GameBlock& b, PocketText& r)
{
    BlockReader in(b);
    if (in.code() != CM_POCKET_TEXT)
        return false;
    // The id runs to its blank, and no further than the ball's digits.
    std::string id;
    for (size_t i = PocketTextLayout::userId; i < PocketTextLayout::ball; ++i) {
        char c = static_cast<char>(in.u8(i));
        if (c == ' ' || c == '\0')
            break;
        id += c;
    }
    r.userId = id;
    auto digit = [&](size_t at) { return in.u8(at) >= '0' && in.u8(at) <= '9'; };
    // Each place is tested before it is converted, because a blank minus '0' would give -16. For
    // "12" the first digit gives 1 and the second makes it 1 * 10 + 2 = 12; for "7" and a blank it
    // stays 7.
    r.ball = digit(PocketTextLayout::ball) ? in.u8(PocketTextLayout::ball) - '0' : 0;
    if (digit(PocketTextLayout::ball + 1))
        r.ball = r.ball * 10 + (in.u8(PocketTextLayout::ball + 1) - '0');
    return true;
}

} // namespace billiards
