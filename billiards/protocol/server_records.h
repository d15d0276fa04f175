#pragma once
// The records the game server sends to the billiards client, one per code,
// with their offsets from the start of the 512-byte block (the code at 0).
// `decode` is the client's one bounded reading of each: texts within their
// fields (a field without its NUL is cut), counts cut to what the block and
// the client hold, indexes range-checked, reals checked for finiteness; the
// handlers then act only on what it gives. `encode` writes the block for the
// fake server and the tests. SM_SHOT's record is CM_SHOT's (client_records.h).
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/game_block.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

// The members a room holds; a room record lists no more (6 would fit).
constexpr int kRoomMembers = 4;
// Rooms of the waiting room's grid.
constexpr int kRoomCount = 72;

// SM_LOGIN_RESULT: the answer to CM_LOGIN.
struct LoginResultLayout {
    static constexpr size_t status = 28;
    static constexpr size_t version = 32;  // 16 bytes
    static constexpr size_t gameType = 48;
    static constexpr size_t size = 52;
};
struct LoginResultMessage {
    int32_t status = 0;
    std::string version;
    int32_t gameType = 0;
    bool operator==(const LoginResultMessage&) const = default;
};

// SM_USER_DROPPED: a user's connection broke (kind 2: from a room).
struct UserDroppedLayout {
    static constexpr size_t name = 4;
    static constexpr size_t kind = 28;
    static constexpr size_t size = 32;
};
struct UserDroppedMessage {
    std::string name;
    int32_t kind = 0;
    bool operator==(const UserDroppedMessage&) const = default;
};

// SM_ROOM_MOVE: 0 back to the waiting room, above 0 that room's table.
struct RoomMoveLayout {
    static constexpr size_t room = 4;
    static constexpr size_t name = 8;
    static constexpr size_t size = 48;
};
struct RoomMoveMessage {
    int32_t room = 0;
    std::string name;
    bool operator==(const RoomMoveMessage&) const = default;
};

// SM_USER_ENTERED: a user came into the waiting room (flag 0: say nothing).
struct UserEnteredLayout {
    static constexpr size_t name = 4;
    static constexpr size_t flag = 32;
    static constexpr size_t size = 36;
};
struct UserEnteredMessage {
    std::string name;
    int32_t flag = 0;
    bool operator==(const UserEnteredMessage&) const = default;
};

// SM_ROOM_ENTRY: up to 9 rooms of the grid per block.
struct RoomEntryLayout {
    static constexpr size_t count = 4;
    static constexpr size_t entries = 8;
    static constexpr size_t entrySize = 52;
    // within an entry
    static constexpr size_t inUse = 0;
    static constexpr size_t room = 4;
    static constexpr size_t title = 8;  // 24 bytes
    static constexpr size_t players = 32;
    static constexpr size_t passwordFlag = 40;
    static constexpr size_t playing = 48;
    static constexpr int maxEntries = 9;
};
struct RoomEntry {
    int32_t inUse = 0;
    int32_t room = 0;
    std::string title;
    int32_t players = 0;
    int32_t passwordFlag = 0;
    int32_t playing = 0;
    bool operator==(const RoomEntry&) const = default;
};
struct RoomEntryMessage {
    int32_t count = 0;              // as sent; the handler judges it
    std::vector<RoomEntry> rooms;   // the first min(count, 9) entries, none when count < 1
    bool operator==(const RoomEntryMessage&) const = default;
};

// A user of the waiting room's list: name, level and a pair (icon, score)
// per game type. SM_USER_LIST and SM_USER_CHANGED carry it.
struct UserEntryLayout {
    static constexpr size_t name = 0;
    static constexpr size_t level = 24;
    static constexpr size_t pairs = 28;  // five pairs of (icon, score)
    static constexpr size_t size = 68;
};
struct IconScore {
    int32_t icon = 0;
    int32_t score = 0;
    bool operator==(const IconScore&) const = default;
};
struct UserEntry {
    std::string name;
    int32_t level = 0;
    std::array<IconScore, 5> pairs{};
    // The pair of a game type: 0 and 5 the first, 1, 6 and 7 the second, then 2, 3, 4.
    const IconScore& pairFor(int32_t gameType) const;
    bool operator==(const UserEntry&) const = default;
};
// Which of the five per-game-type columns a game type reads (0 for unknown types).
int resultColumnFor(int32_t gameType);

struct UserListLayout {
    static constexpr size_t count = 4;
    static constexpr size_t entries = 8;
    static constexpr int maxEntries = 7;
};
struct UserListMessage {
    int32_t count = 0;
    std::vector<UserEntry> users;  // the first min(count, 7)
    bool operator==(const UserListMessage&) const = default;
};

struct UserChangedLayout {
    static constexpr size_t user = 4;
    static constexpr size_t size = 72;
};
struct UserChangedMessage {
    UserEntry user;
    bool operator==(const UserChangedMessage&) const = default;
};

// SM_LEAVE_RESULT: 1 = the user left the room.
struct LeaveResultLayout {
    static constexpr size_t result = 28;
    static constexpr size_t size = 32;
};
struct LeaveResultMessage {
    int32_t result = 0;
    bool operator==(const LeaveResultMessage&) const = default;
};

// SM_ROOM_STATE and SM_ROOM_INFO: a room head and its members.
struct RoomStateLayout {
    static constexpr size_t room = 4;
    static constexpr size_t title = 8;  // 24 bytes
    static constexpr size_t memberCount = 32;
    static constexpr size_t option = 48;
    static constexpr size_t inGame = 52;
    static constexpr size_t giveupMode = 56;
    static constexpr size_t timeLimit = 60;
    static constexpr size_t members = 64;
    static constexpr size_t memberSize = 68;
    // within a member
    static constexpr size_t name = 0;
    static constexpr size_t entryValue = 24;
    static constexpr size_t handicap = 28;
    static constexpr size_t remaining = 36;
    static constexpr size_t threeBallHandicap = 40;
    static constexpr size_t finishingShot = 44;
    static constexpr size_t shownValue = 48;
    static constexpr size_t team = 56;
    static constexpr size_t ready = 60;
    static constexpr size_t inGameValue = 64;
};
struct RoomMember {
    std::string name;
    int32_t entryValue = 0;
    int32_t handicap = 0;
    int32_t remaining = 0;
    int32_t threeBallHandicap = 0;
    int32_t finishingShot = 0;
    int32_t shownValue = 0;
    int32_t team = 0;
    int32_t ready = 0;
    int32_t inGameValue = 0;
    bool operator==(const RoomMember&) const = default;
};
struct RoomStateMessage {
    int32_t room = 0;
    std::string title;
    int32_t option = 0;
    int32_t inGame = 0;
    int32_t giveupMode = 0;
    int32_t timeLimit = 0;
    std::vector<RoomMember> members;  // at most kRoomMembers
    bool operator==(const RoomStateMessage&) const = default;
};

// SM_USER_LEFT: a user left the server.
struct UserLeftLayout {
    static constexpr size_t name = 4;
    static constexpr size_t size = 28;
};
struct UserLeftMessage {
    std::string name;
    bool operator==(const UserLeftMessage&) const = default;
};

// SM_CHAT: a chat line or a notice by kind (0 chat, 1, 3, 9, 10, 11).
struct ChatMessageLayout {
    static constexpr size_t name = 4;
    static constexpr size_t text = 28;  // 100 bytes
    static constexpr size_t kind = 128;
    static constexpr size_t size = 132;
};
struct ChatMessage {
    std::string name;
    std::string text;
    int32_t kind = 0;
    bool operator==(const ChatMessage&) const = default;
};

// SM_USER_INFO: the answer to CM_USER_INFO. The second text's field ends
// where the time value starts (16 bytes).
struct UserInfoLayout {
    static constexpr size_t found = 28;
    static constexpr size_t name = 32;        // 24 bytes
    static constexpr size_t secondText = 56;  // up to the time value
    static constexpr size_t secondTextSize = 16;
    static constexpr size_t timeValue = 72;
    static constexpr size_t location = 76;
    static constexpr size_t field4 = 80;
    static constexpr size_t size = 240;
};
// Offsets of the results A..H per column (0 where a column has no such value).
extern const std::array<std::array<uint16_t, 8>, 5> kUserInfoResultOffsets;
struct UserInfoMessage {
    int32_t found = 0;
    std::string name;
    std::string secondText;
    int32_t timeValue = 0;
    int32_t location = 0;
    int32_t field4 = 0;
    std::array<std::array<int32_t, 8>, 5> results{};  // [column][A..H]
    bool operator==(const UserInfoMessage&) const = default;
};

// SM_ROOM_OPTION: team play switched (valid must be 1).
struct ValidValueLayout {
    static constexpr size_t valid = 28;
    static constexpr size_t value = 32;
    static constexpr size_t size = 36;
};
struct RoomOptionMessage {
    int32_t valid = 0;
    int32_t option = 0;
    bool operator==(const RoomOptionMessage&) const = default;
};
// SM_TIME_LIMIT: the room's time limit in seconds.
struct TimeLimitMessage {
    int32_t valid = 0;
    int32_t seconds = 0;
    bool operator==(const TimeLimitMessage&) const = default;
};

// SM_TEAM_CHANGE, SM_GAME_REQUEST, SM_GIVEUP_MODE, SM_LEAVE_RESERVE: a name,
// a result or validity at 28 and a value at 32.
struct NameResultValueLayout {
    static constexpr size_t name = 4;
    static constexpr size_t result = 28;
    static constexpr size_t value = 32;
    static constexpr size_t size = 36;
};
struct TeamChangeMessage {
    std::string name;
    int32_t result = 0;
    int32_t team = 0;
    bool operator==(const TeamChangeMessage&) const = default;
};
struct GameRequestMessage {
    std::string name;
    int32_t result = 0;
    int32_t request = 0;
    bool operator==(const GameRequestMessage&) const = default;
};
struct GiveupModeMessage {
    std::string name;
    int32_t valid = 0;
    int32_t mode = 0;
    bool operator==(const GiveupModeMessage&) const = default;
};
struct LeaveReserveMessage {
    std::string name;
    int32_t valid = 0;
    int32_t reserved = 0;
    bool operator==(const LeaveReserveMessage&) const = default;
};
// SM_GIVEUP: the name and the result (nonzero: gave up).
struct GiveupMessage {
    std::string name;
    int32_t result = 0;
    bool operator==(const GiveupMessage&) const = default;
};

// SM_GAME_START: the start (status 1) or a refusal, the first shooter, the rack.
struct GameStartLayout {
    static constexpr size_t status = 4;
    static constexpr size_t firstShooter = 16;  // 24 bytes
    static constexpr size_t x = 40;
    static constexpr size_t y = 104;
    static constexpr size_t cueBall = 232;
    static constexpr size_t timeValue = 236;
    static constexpr size_t size = 240;
};
struct GameStartMessage {
    int32_t status = 0;
    std::string firstShooter;
    BallFloats x{};
    BallFloats y{};
    int32_t cueBall = 0;  // -1 when the block names no cue ball (not 0 or 1)
    int32_t timeValue = 0;
    bool operator==(const GameStartMessage&) const = default;
};

// SM_AIM: another shooter's aim point.
struct AimMessageLayout {
    static constexpr size_t valid = 28;
    static constexpr size_t aimX = 32;
    static constexpr size_t aimY = 36;
    static constexpr size_t size = 40;
};
struct AimMessage {
    int32_t valid = 0;
    float aimX = 0;
    float aimY = 0;
    bool operator==(const AimMessage&) const = default;
};

// SM_TURN: the end of a shot as the server judged it, and the next shooter.
struct TurnLayout {
    static constexpr size_t name = 4;
    static constexpr size_t shotValue = 28;
    static constexpr size_t nextShooter = 36;  // 24 bytes
    static constexpr size_t x = 60;
    static constexpr size_t y = 124;
    static constexpr size_t inPlay = 188;
    static constexpr size_t counter = 252;
    static constexpr size_t change = 260;     // int[4]
    static constexpr size_t shownValue = 276; // int[4]
    static constexpr size_t remaining = 292;  // int[4]
    static constexpr size_t finishing = 324;  // int[4]
    static constexpr size_t clock = 340;
    static constexpr size_t cueBall = 344;
    static constexpr size_t lastPlayer = 348;
    static constexpr size_t combo = 352;
    static constexpr size_t size = 356;
};
using PlayerInts = std::array<int32_t, 4>;
struct TurnMessage {
    std::string name;
    int32_t shotValue = 0;
    std::string nextShooter;
    BallFloats x{};
    BallFloats y{};
    std::array<bool, kBallSlots> positionValid{};  // false: a non-finite x or y
    BallInts inPlay{};
    int32_t counter = 0;
    PlayerInts change{};
    PlayerInts shownValue{};
    PlayerInts remaining{};
    PlayerInts finishing{};
    int32_t clock = 0;
    int32_t cueBall = 0;  // -1 when not 0 or 1
    int32_t lastPlayer = 0;
    int32_t combo = 0;
    bool operator==(const TurnMessage&) const = default;
};

// SM_BALL_FIX: a ball placed (kind 1) or the ball in hand given (kind 3).
struct BallFixMessageLayout {
    static constexpr size_t kind = 28;
    static constexpr size_t ball = 32;
    static constexpr size_t x = 36;
    static constexpr size_t y = 40;
    static constexpr size_t size = 48;
};
struct BallFixMessage {
    int32_t kind = 0;
    int32_t ball = 0;
    float x = 0;
    float y = 0;
    bool operator==(const BallFixMessage&) const = default;
};

// SM_MONEY: the end of a game, each player's result and money.
struct MoneyLayout {
    static constexpr size_t count = 4;
    static constexpr size_t entries = 8;
    static constexpr size_t entrySize = 44;
    static constexpr size_t name = 0;
    static constexpr size_t result = 24;
    static constexpr size_t money = 32;
    static constexpr size_t team = 36;
    static constexpr int maxEntries = 11;
};
struct MoneyEntry {
    std::string name;
    int32_t result = 0;
    int32_t money = 0;
    int32_t team = 0;
    bool operator==(const MoneyEntry&) const = default;
};
struct MoneyMessage {
    std::vector<MoneyEntry> entries;  // at most 11
    bool operator==(const MoneyMessage&) const = default;
};

// SM_WINNER: who won (or the place of a player).
struct WinnerLayout {
    static constexpr size_t name = 32;
    static constexpr size_t place = 60;
    static constexpr size_t teamGame = 64;
    static constexpr size_t team = 68;
    static constexpr size_t size = 72;
};
struct WinnerMessage {
    std::string name;
    int32_t place = 0;
    int32_t teamGame = 0;
    int32_t team = 0;
    bool operator==(const WinnerMessage&) const = default;
};

void decode(const GameBlock& b, LoginResultMessage& m);
void decode(const GameBlock& b, UserDroppedMessage& m);
void decode(const GameBlock& b, RoomMoveMessage& m);
void decode(const GameBlock& b, UserEnteredMessage& m);
void decode(const GameBlock& b, RoomEntryMessage& m);
void decode(const GameBlock& b, UserListMessage& m);
void decode(const GameBlock& b, UserChangedMessage& m);
void decode(const GameBlock& b, LeaveResultMessage& m);
void decode(const GameBlock& b, RoomStateMessage& m);
void decode(const GameBlock& b, UserLeftMessage& m);
void decode(const GameBlock& b, ChatMessage& m);
void decode(const GameBlock& b, UserInfoMessage& m);
void decode(const GameBlock& b, RoomOptionMessage& m);
void decode(const GameBlock& b, TimeLimitMessage& m);
void decode(const GameBlock& b, TeamChangeMessage& m);
void decode(const GameBlock& b, GameRequestMessage& m);
void decode(const GameBlock& b, GiveupModeMessage& m);
void decode(const GameBlock& b, LeaveReserveMessage& m);
void decode(const GameBlock& b, GiveupMessage& m);
void decode(const GameBlock& b, MoneyMessage& m);
void decode(const GameBlock& b, WinnerMessage& m);
void decode(const GameBlock& b, TurnMessage& m);
// Refused (false) when a real is not finite.
bool decode(const GameBlock& b, GameStartMessage& m);
bool decode(const GameBlock& b, AimMessage& m);
// Refused when a real is not finite or the ball number is not 0..15.
bool decode(const GameBlock& b, BallFixMessage& m);

GameBlock encode(const LoginResultMessage& m);
GameBlock encode(const UserDroppedMessage& m);
GameBlock encode(const RoomMoveMessage& m);
GameBlock encode(const UserEnteredMessage& m);
GameBlock encode(const RoomEntryMessage& m);
GameBlock encode(const UserListMessage& m);
GameBlock encode(const UserChangedMessage& m);
GameBlock encode(const LeaveResultMessage& m);
// SM_ROOM_STATE, or SM_ROOM_INFO with that code.
GameBlock encode(const RoomStateMessage& m, int32_t code = SM_ROOM_STATE);
GameBlock encode(const UserLeftMessage& m);
GameBlock encode(const ChatMessage& m);
GameBlock encode(const UserInfoMessage& m);
GameBlock encode(const RoomOptionMessage& m);
GameBlock encode(const TimeLimitMessage& m);
GameBlock encode(const TeamChangeMessage& m);
GameBlock encode(const GameRequestMessage& m);
GameBlock encode(const GiveupModeMessage& m);
GameBlock encode(const LeaveReserveMessage& m);
GameBlock encode(const GiveupMessage& m);
GameBlock encode(const GameStartMessage& m);
GameBlock encode(const AimMessage& m);
GameBlock encode(const TurnMessage& m);
GameBlock encode(const BallFixMessage& m);
GameBlock encode(const MoneyMessage& m);
GameBlock encode(const WinnerMessage& m);

} // namespace billiards
