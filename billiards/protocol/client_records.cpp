#include "billiards/protocol/client_records.h"

#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cmath>

namespace billiards {

namespace {

void writeFloats(BlockWriter& w, size_t offset, const BallFloats& v)
{
    for (int i = 0; i < kBallSlots; ++i)
        w.f32(offset + 4 * i, v[i]);
}

void writeInts(BlockWriter& w, size_t offset, const BallInts& v)
{
    for (int i = 0; i < kBallSlots; ++i)
        w.i32(offset + 4 * i, v[i]);
}

// False when one of the reals is not finite.
bool readFloats(const BlockReader& r, size_t offset, BallFloats& v)
{
    bool finite = true;
    for (int i = 0; i < kBallSlots; ++i) {
        v[i] = r.f32(offset + 4 * i);
        finite = finite && std::isfinite(v[i]);
    }
    return finite;
}

void readInts(const BlockReader& r, size_t offset, BallInts& v)
{
    for (int i = 0; i < kBallSlots; ++i)
        v[i] = r.i32(offset + 4 * i);
}

GameBlock userIdBlock(int32_t code, const std::string& userId)
{
    GameBlock b = blockOf(code);
    BlockWriter(b).text(UserIdLayout::userId, kUserIdSize, userId);
    return b;
}

GameBlock userValueBlock(int32_t code, const std::string& userId, int32_t value)
{
    GameBlock b = userIdBlock(code, userId);
    BlockWriter(b).i32(UserValueLayout::value, value);
    return b;
}

} // namespace

GameBlock encodeCodeOnly(int32_t code) { return blockOf(code); }

GameBlock encode(const LoginRequest& r)
{
    GameBlock b = blockOf(CM_LOGIN);
    BlockWriter w(b);
    w.text(LoginLayout::userId, kUserIdSize, r.userId);
    w.i32(LoginLayout::gameType, r.gameType);
    return b;
}

GameBlock encode(const QuitRequest& r) { return userIdBlock(CM_QUIT, r.userId); }
GameBlock encode(const LeaveRequest& r) { return userIdBlock(CM_LEAVE, r.userId); }

GameBlock encode(const JoinRoomRequest& r)
{
    GameBlock b = blockOf(CM_JOIN_ROOM);
    BlockWriter w(b);
    w.i32(JoinRoomLayout::room, r.room);
    if (!r.password.empty())
        w.text(JoinRoomLayout::password, kPasswordSize, r.password);
    return b;
}

GameBlock encode(const ChatRequest& r)
{
    GameBlock b = userIdBlock(CM_CHAT, r.userId);
    BlockWriter(b).text(ChatLayout::text, kChatTextSize, r.text);
    return b;
}

GameBlock encode(const RoomInfoRequest& r)
{
    GameBlock b = blockOf(CM_ROOM_INFO);
    BlockWriter(b).i32(RoomInfoLayout::room, r.room);
    return b;
}

GameBlock encode(const CreateRoomRequest& r)
{
    GameBlock b = blockOf(CM_CREATE_ROOM);
    BlockWriter w(b);
    w.i32(CreateRoomLayout::room, r.room);
    w.text(CreateRoomLayout::title, kTitleSize, r.title);
    w.text(CreateRoomLayout::password, kPasswordSize, r.password);
    w.i32(CreateRoomLayout::maxPlayers, r.maxPlayers);
    w.i32(CreateRoomLayout::passwordFlag, r.passwordFlag);
    w.i32(CreateRoomLayout::gameType, r.gameType);
    return b;
}

GameBlock encode(const UserInfoRequest& r)
{
    GameBlock b = userIdBlock(CM_USER_INFO, r.userId);
    BlockWriter(b).text(UserInfoRequestLayout::name, kUserIdSize, r.name);
    return b;
}

GameBlock encode(const RoomOptionRequest& r) { return userValueBlock(CM_ROOM_OPTION, r.userId, r.option); }
GameBlock encode(const TeamRequest& r) { return userValueBlock(CM_TEAM, r.userId, r.team); }
GameBlock encode(const GiveupModeRequest& r) { return userValueBlock(CM_GIVEUP_MODE, r.userId, r.mode); }
GameBlock encode(const GiveupRequest& r) { return userValueBlock(CM_GIVEUP, r.userId, 1); }

GameBlock encode(const GameRequestRequest& r)
{
    GameBlock b = userIdBlock(CM_GAME_REQUEST, r.userId);
    BlockWriter w(b);
    w.i32(GameRequestLayout::one, 1);
    w.i32(GameRequestLayout::request, r.request);
    return b;
}

GameBlock encode(const AimRequest& r)
{
    GameBlock b = userIdBlock(CM_AIM, r.userId);
    BlockWriter w(b);
    w.i32(AimLayout::one, 1);
    w.f32(AimLayout::aimX, r.aimX);
    w.f32(AimLayout::aimY, r.aimY);
    return b;
}

GameBlock encode(const ShotMessage& r, int32_t code)
{
    GameBlock b = blockOf(code);
    BlockWriter w(b);
    w.i32(ShotLayout::valid, r.valid);
    w.text(ShotLayout::shooter, kUserIdSize, r.shooter);
    w.f32(ShotLayout::aimX, r.aimX);
    w.f32(ShotLayout::aimY, r.aimY);
    w.f32(ShotLayout::sideAngle, r.sideAngle);
    w.f32(ShotLayout::verticalAngle, r.verticalAngle);
    w.i32(ShotLayout::power, r.power);
    writeFloats(w, ShotLayout::x, r.x);
    writeFloats(w, ShotLayout::y, r.y);
    writeInts(w, ShotLayout::inPlay, r.inPlay);
    return b;
}

GameBlock encode(const ShotEndReport& r)
{
    GameBlock b = userIdBlock(CM_SHOT_END, r.userId);
    BlockWriter w(b);
    w.i32(ShotEndLayout::result, r.result);
    writeFloats(w, ShotEndLayout::x, r.x);
    writeFloats(w, ShotEndLayout::y, r.y);
    writeInts(w, ShotEndLayout::state, r.state);
    return b;
}

GameBlock encode(const BallFixRequest& r)
{
    GameBlock b = userIdBlock(CM_BALL_FIX, r.userId);
    BlockWriter w(b);
    w.i32(BallFixLayout::one, 1);
    w.i32(BallFixLayout::ball, r.ball);
    w.f32(BallFixLayout::x, r.x);
    w.f32(BallFixLayout::y, r.y);
    w.i32(BallFixLayout::one2, 1);
    return b;
}

GameBlock encode(const TimeLimitRequest& r)
{
    GameBlock b = blockOf(CM_TIME_LIMIT);
    BlockWriter(b).i32(TimeLimitLayout::seconds, r.seconds);
    return b;
}

GameBlock encode(const LeaveReserveRequest& r)
{
    GameBlock b = blockOf(CM_LEAVE_RESERVE);
    BlockWriter w(b);
    w.i32(LeaveReserveLayout::reserve, r.reserve);
    w.text(LeaveReserveLayout::userId, kUserIdSize, r.userId);
    return b;
}

GameBlock encode(const PocketText& r)
{
    GameBlock b{};
    std::fill(b.begin(), b.begin() + PocketTextLayout::blanksEnd, uint8_t(' '));
    BlockWriter w(b);
    w.bytes(PocketTextLayout::tag, "5350");
    // The id in its field's width, then a blank where its NUL would be.
    std::string_view id(r.userId.data(), plat::cp949FitLength(r.userId.data(), r.userId.size(), kUserIdSize - 1));
    w.bytes(PocketTextLayout::userId, id);
    w.bytes(PocketTextLayout::userId + id.size(), " ");
    int ball = std::clamp<int32_t>(r.ball, 0, 99);
    if (ball >= 10) {
        char digits[2] = {char('0' + ball / 10), char('0' + ball % 10)};
        w.bytes(PocketTextLayout::ball, std::string_view(digits, 2));
    } else {
        char digit = char('0' + ball);
        w.bytes(PocketTextLayout::ball, std::string_view(&digit, 1));
    }
    return b;
}

void decode(const GameBlock& b, LoginRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(LoginLayout::userId, kUserIdSize);
    r.gameType = in.i32(LoginLayout::gameType);
}

void decode(const GameBlock& b, QuitRequest& r) { r.userId = BlockReader(b).text(UserIdLayout::userId, kUserIdSize); }
void decode(const GameBlock& b, LeaveRequest& r) { r.userId = BlockReader(b).text(UserIdLayout::userId, kUserIdSize); }
void decode(const GameBlock& b, GiveupRequest& r) { r.userId = BlockReader(b).text(UserIdLayout::userId, kUserIdSize); }

void decode(const GameBlock& b, JoinRoomRequest& r)
{
    BlockReader in(b);
    r.room = in.i32(JoinRoomLayout::room);
    r.password = in.text(JoinRoomLayout::password, kPasswordSize);
}

void decode(const GameBlock& b, ChatRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(ChatLayout::userId, kUserIdSize);
    r.text = in.text(ChatLayout::text, kChatTextSize);
}

void decode(const GameBlock& b, RoomInfoRequest& r) { r.room = BlockReader(b).i32(RoomInfoLayout::room); }

void decode(const GameBlock& b, CreateRoomRequest& r)
{
    BlockReader in(b);
    r.room = in.i32(CreateRoomLayout::room);
    r.title = in.text(CreateRoomLayout::title, kTitleSize);
    r.password = in.text(CreateRoomLayout::password, kPasswordSize);
    r.maxPlayers = in.i32(CreateRoomLayout::maxPlayers);
    r.passwordFlag = in.i32(CreateRoomLayout::passwordFlag);
    r.gameType = in.i32(CreateRoomLayout::gameType);
}

void decode(const GameBlock& b, UserInfoRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(UserInfoRequestLayout::userId, kUserIdSize);
    r.name = in.text(UserInfoRequestLayout::name, kUserIdSize);
}

namespace {
void decodeUserValue(const GameBlock& b, std::string& userId, int32_t& value)
{
    BlockReader in(b);
    userId = in.text(UserValueLayout::userId, kUserIdSize);
    value = in.i32(UserValueLayout::value);
}
} // namespace

void decode(const GameBlock& b, RoomOptionRequest& r) { decodeUserValue(b, r.userId, r.option); }
void decode(const GameBlock& b, TeamRequest& r) { decodeUserValue(b, r.userId, r.team); }
void decode(const GameBlock& b, GiveupModeRequest& r) { decodeUserValue(b, r.userId, r.mode); }

void decode(const GameBlock& b, GameRequestRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(GameRequestLayout::userId, kUserIdSize);
    r.request = in.i32(GameRequestLayout::request);
}

void decode(const GameBlock& b, LeaveReserveRequest& r)
{
    BlockReader in(b);
    r.reserve = in.i32(LeaveReserveLayout::reserve);
    r.userId = in.text(LeaveReserveLayout::userId, kUserIdSize);
}

void decode(const GameBlock& b, TimeLimitRequest& r) { r.seconds = BlockReader(b).i32(TimeLimitLayout::seconds); }

bool decode(const GameBlock& b, AimRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(AimLayout::userId, kUserIdSize);
    r.aimX = in.f32(AimLayout::aimX);
    r.aimY = in.f32(AimLayout::aimY);
    return std::isfinite(r.aimX) && std::isfinite(r.aimY);
}

bool decode(const GameBlock& b, ShotMessage& r)
{
    BlockReader in(b);
    r.valid = in.i32(ShotLayout::valid);
    r.shooter = in.text(ShotLayout::shooter, kUserIdSize);
    r.aimX = in.f32(ShotLayout::aimX);
    r.aimY = in.f32(ShotLayout::aimY);
    r.sideAngle = in.f32(ShotLayout::sideAngle);
    r.verticalAngle = in.f32(ShotLayout::verticalAngle);
    r.power = std::clamp(in.i32(ShotLayout::power), 0, kMaxShotPower);
    bool finite = std::isfinite(r.aimX) && std::isfinite(r.aimY) && std::isfinite(r.sideAngle) &&
                  std::isfinite(r.verticalAngle);
    finite = readFloats(in, ShotLayout::x, r.x) && finite;
    finite = readFloats(in, ShotLayout::y, r.y) && finite;
    readInts(in, ShotLayout::inPlay, r.inPlay);
    return finite;
}

bool decode(const GameBlock& b, ShotEndReport& r)
{
    BlockReader in(b);
    r.userId = in.text(ShotEndLayout::userId, kUserIdSize);
    r.result = in.i32(ShotEndLayout::result);
    bool finite = readFloats(in, ShotEndLayout::x, r.x);
    finite = readFloats(in, ShotEndLayout::y, r.y) && finite;
    readInts(in, ShotEndLayout::state, r.state);
    return finite;
}

bool decode(const GameBlock& b, BallFixRequest& r)
{
    BlockReader in(b);
    r.userId = in.text(BallFixLayout::userId, kUserIdSize);
    r.ball = in.i32(BallFixLayout::ball);
    r.x = in.f32(BallFixLayout::x);
    r.y = in.f32(BallFixLayout::y);
    return std::isfinite(r.x) && std::isfinite(r.y);
}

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
    r.ball = digit(PocketTextLayout::ball) ? in.u8(PocketTextLayout::ball) - '0' : 0;
    if (digit(PocketTextLayout::ball + 1))
        r.ball = r.ball * 10 + (in.u8(PocketTextLayout::ball + 1) - '0');
    return true;
}

} // namespace billiards
