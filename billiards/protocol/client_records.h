#pragma once
// The records the billiards client sends to its game server, one per code,
// with their offsets from the start of the 512-byte block (the code at 0).
// `encode` builds the whole block (every byte not named is 0); `decode` reads
// a block back through the bounded reader, for the fake server and tests. A
// record's `size` is where its last field ends.
#include "billiards/protocol/game_block.h"

#include <array>
#include <cstdint>
#include <string>

namespace billiards {

using BallFloats = std::array<float, kBallSlots>;
using BallInts = std::array<int32_t, kBallSlots>;

// CM_LOGIN: the answer to SM_SERVER_READY. The empty text stays empty: the
// login carries no credential.
struct LoginLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t emptyText = 28;  // 16 bytes, always zero
    static constexpr size_t gameType = 44;
    static constexpr size_t size = 48;
};
struct LoginRequest {
    std::string userId;
    int32_t gameType = 0;
    bool operator==(const LoginRequest&) const = default;
};

// CM_QUIT, CM_LEAVE: the user id alone.
struct UserIdLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t size = 32;
};
struct QuitRequest {
    std::string userId;
    bool operator==(const QuitRequest&) const = default;
};
struct LeaveRequest {
    std::string userId;
    bool operator==(const LeaveRequest&) const = default;
};

// CM_JOIN_ROOM: a room of the grid (1..72); the password only for a secret room.
struct JoinRoomLayout {
    static constexpr size_t room = 4;
    static constexpr size_t password = 32;  // 16 bytes
    static constexpr size_t size = 48;
};
struct JoinRoomRequest {
    int32_t room = 0;
    std::string password;
    bool operator==(const JoinRoomRequest&) const = default;
};

// CM_CHAT: a line typed in the chat edit (a whisper is "/to NAME TEXT").
// The text holds at most 99 bytes and its NUL; bytes 128..131 stay zero.
struct ChatLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t text = 28;  // 100 bytes
    static constexpr size_t zero = 128;
    static constexpr size_t size = 132;
};
struct ChatRequest {
    std::string userId;
    std::string text;
    bool operator==(const ChatRequest&) const = default;
};

// CM_ROOM_INFO: asks for a room's members (right click on a cell).
struct RoomInfoLayout {
    static constexpr size_t room = 4;
    static constexpr size_t size = 8;
};
struct RoomInfoRequest {
    int32_t room = 0;
    bool operator==(const RoomInfoRequest&) const = default;
};

// CM_CREATE_ROOM: the new-room dialog's answer. Room -1 asks for any free room.
struct CreateRoomLayout {
    static constexpr size_t room = 4;
    static constexpr size_t title = 8;      // 24 bytes
    static constexpr size_t password = 32;  // 16 bytes
    static constexpr size_t maxPlayers = 48;
    static constexpr size_t passwordFlag = 52;
    static constexpr size_t gameType = 56;
    static constexpr size_t size = 60;
};
struct CreateRoomRequest {
    int32_t room = -1;
    std::string title;
    std::string password;
    int32_t maxPlayers = 4;
    int32_t passwordFlag = 0;
    int32_t gameType = 0;
    bool operator==(const CreateRoomRequest&) const = default;
};

// CM_USER_INFO: asks for another user's information.
struct UserInfoRequestLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t name = 28;  // 24 bytes
    static constexpr size_t size = 52;
};
struct UserInfoRequest {
    std::string userId;
    std::string name;
    bool operator==(const UserInfoRequest&) const = default;
};

// CM_ROOM_OPTION, CM_TEAM, CM_GIVEUP_MODE, CM_GIVEUP: the user id and one
// value at 32 (option 0/1, team 1/0, give-up mode asked for, 1).
struct UserValueLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t value = 32;
    static constexpr size_t size = 36;
};
struct RoomOptionRequest {
    std::string userId;
    int32_t option = 0;
    bool operator==(const RoomOptionRequest&) const = default;
};
struct TeamRequest {
    std::string userId;
    int32_t team = 0;
    bool operator==(const TeamRequest&) const = default;
};
struct GiveupModeRequest {
    std::string userId;
    int32_t mode = 0;
    bool operator==(const GiveupModeRequest&) const = default;
};
struct GiveupRequest {
    std::string userId;
    bool operator==(const GiveupRequest&) const = default;
};

// CM_GAME_REQUEST: 1 asks to play in the next game, 0 cancels.
struct GameRequestLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t one = 28;
    static constexpr size_t request = 32;
    static constexpr size_t size = 36;
};
struct GameRequestRequest {
    std::string userId;
    int32_t request = 1;
    bool operator==(const GameRequestRequest&) const = default;
};

// CM_AIM: the shooter's aim point, every second of the own turn.
struct AimLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t one = 28;
    static constexpr size_t aimX = 32;
    static constexpr size_t aimY = 36;
    static constexpr size_t size = 40;
};
struct AimRequest {
    std::string userId;
    float aimX = 0;
    float aimY = 0;
    bool operator==(const AimRequest&) const = default;
};

// CM_SHOT and SM_SHOT (one record): the strike and the balls before it.
struct ShotLayout {
    static constexpr size_t valid = 4;
    static constexpr size_t shooter = 8;  // 24 bytes
    static constexpr size_t zero1 = 32;
    static constexpr size_t aimX = 36;
    static constexpr size_t aimY = 40;
    static constexpr size_t sideAngle = 44;
    static constexpr size_t verticalAngle = 48;
    static constexpr size_t power = 52;
    static constexpr size_t zero2 = 56;
    static constexpr size_t x = 60;       // float[16]
    static constexpr size_t y = 124;      // float[16]
    static constexpr size_t inPlay = 188; // int[16]
    static constexpr size_t size = 252;
};
struct ShotMessage {
    int32_t valid = 1;
    std::string shooter;
    float aimX = 0;
    float aimY = 0;
    float sideAngle = 0;
    float verticalAngle = 0;
    int32_t power = 0;
    BallFloats x{};
    BallFloats y{};
    BallInts inPlay{};
    bool operator==(const ShotMessage&) const = default;
};

// CM_SHOT_END: the shooter's balls at rest and the shot's result.
struct ShotEndLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t result = 28;
    static constexpr size_t x = 32;      // float[16]
    static constexpr size_t y = 96;      // float[16]
    static constexpr size_t state = 160; // int[16]
    static constexpr size_t size = 224;
};
struct ShotEndReport {
    std::string userId;
    int32_t result = 0;
    BallFloats x{};
    BallFloats y{};
    BallInts state{};
    bool operator==(const ShotEndReport&) const = default;
};

// CM_BALL_FIX: where the player put the ball in hand.
struct BallFixLayout {
    static constexpr size_t userId = 4;
    static constexpr size_t one = 28;
    static constexpr size_t ball = 32;
    static constexpr size_t x = 36;
    static constexpr size_t y = 40;
    static constexpr size_t one2 = 44;
    static constexpr size_t size = 48;
};
struct BallFixRequest {
    std::string userId;
    int32_t ball = 0;
    float x = 0;
    float y = 0;
    bool operator==(const BallFixRequest&) const = default;
};

// CM_TIME_LIMIT: the room's time limit in seconds; no user id.
struct TimeLimitLayout {
    static constexpr size_t seconds = 32;
    static constexpr size_t size = 36;
};
struct TimeLimitRequest {
    int32_t seconds = 0;
    bool operator==(const TimeLimitRequest&) const = default;
};

// CM_LEAVE_RESERVE: 1 leaves the room after the game, 0 cancels.
struct LeaveReserveLayout {
    static constexpr size_t reserve = 32;
    static constexpr size_t userId = 40;  // 24 bytes
    static constexpr size_t size = 64;
};
struct LeaveReserveRequest {
    int32_t reserve = 0;
    std::string userId;
    bool operator==(const LeaveReserveRequest&) const = default;
};

// CM_GAME_START and CM_KEEPALIVE are the code alone.

// CM_POCKET_TEXT: a text block for each ball pocketed by a fifteen-ball shot.
// Bytes 0..248 are blanks but for "5350" at 0, the user id from 4 followed by
// one blank, and the ball number's digits at 14 (and 15); byte 249 and all
// after it are zero. The digits overwrite what a long user id put there.
struct PocketTextLayout {
    static constexpr size_t tag = 0;
    static constexpr size_t userId = 4;
    static constexpr size_t ball = 14;
    static constexpr size_t blanksEnd = 249;
    static constexpr size_t size = 250;
};
struct PocketText {
    std::string userId;  // as far as the block still holds it
    int32_t ball = 0;    // 0..99 as written
    bool operator==(const PocketText&) const = default;
};

GameBlock encode(const LoginRequest& r);
GameBlock encode(const QuitRequest& r);
GameBlock encode(const JoinRoomRequest& r);
GameBlock encode(const LeaveRequest& r);
GameBlock encode(const ChatRequest& r);
GameBlock encode(const RoomInfoRequest& r);
GameBlock encode(const CreateRoomRequest& r);
GameBlock encode(const UserInfoRequest& r);
GameBlock encode(const RoomOptionRequest& r);
GameBlock encode(const TeamRequest& r);
GameBlock encode(const GameRequestRequest& r);
GameBlock encode(const AimRequest& r);
// The same record goes both ways: CM_SHOT from the shooter, SM_SHOT back.
GameBlock encode(const ShotMessage& r, int32_t code = CM_SHOT);
GameBlock encode(const ShotEndReport& r);
GameBlock encode(const BallFixRequest& r);
GameBlock encode(const TimeLimitRequest& r);
GameBlock encode(const GiveupModeRequest& r);
GameBlock encode(const GiveupRequest& r);
GameBlock encode(const LeaveReserveRequest& r);
GameBlock encode(const PocketText& r);
// A block of the code alone (CM_GAME_START, CM_KEEPALIVE and the server's
// codes without a record).
GameBlock encodeCodeOnly(int32_t code);

// Readers for the server's side; each reads the block whatever its code.
void decode(const GameBlock& b, LoginRequest& r);
void decode(const GameBlock& b, QuitRequest& r);
void decode(const GameBlock& b, JoinRoomRequest& r);
void decode(const GameBlock& b, LeaveRequest& r);
void decode(const GameBlock& b, ChatRequest& r);
void decode(const GameBlock& b, RoomInfoRequest& r);
void decode(const GameBlock& b, CreateRoomRequest& r);
void decode(const GameBlock& b, UserInfoRequest& r);
void decode(const GameBlock& b, RoomOptionRequest& r);
void decode(const GameBlock& b, TeamRequest& r);
void decode(const GameBlock& b, GameRequestRequest& r);
void decode(const GameBlock& b, GiveupModeRequest& r);
void decode(const GameBlock& b, GiveupRequest& r);
void decode(const GameBlock& b, LeaveReserveRequest& r);
void decode(const GameBlock& b, TimeLimitRequest& r);
// The records with reals are refused (false) when one of them is not finite.
bool decode(const GameBlock& b, AimRequest& r);
bool decode(const GameBlock& b, ShotEndReport& r);
bool decode(const GameBlock& b, BallFixRequest& r);
// SM_SHOT on the client and CM_SHOT on the server: refused when a real is
// not finite; the power is clamped to 0..kMaxShotPower.
bool decode(const GameBlock& b, ShotMessage& r);
// False when the block does not start with "5350".
bool decode(const GameBlock& b, PocketText& r);

// The strongest stroke the cue gives; a received power is clamped to it.
constexpr int32_t kMaxShotPower = 1050;

} // namespace billiards
