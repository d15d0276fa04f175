#pragma once
// The billiards client and its game server talk in blocks of exactly 512
// bytes: a 32-bit little-endian message code, then the record of that code at
// fixed offsets, then zeros. There is no length field. Integers are 32-bit
// little-endian, reals IEEE single precision, texts CP949 bytes ending with a
// NUL inside a fixed field. This header holds the block, the codes of both
// directions, the field widths and the one bounded reader and writer through
// which every record is read and written (client, fake server and tools).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace billiards {

constexpr size_t kGameMessageSize = 512;
using GameBlock = std::array<uint8_t, kGameMessageSize>;

// Field widths shared by the records.
constexpr size_t kUserIdSize = 24;    // every user id and name field
constexpr size_t kTitleSize = 24;     // room titles
constexpr size_t kPasswordSize = 16;  // room passwords
constexpr size_t kVersionSize = 16;   // the server's version text
constexpr size_t kChatTextSize = 100; // chat texts, both directions
constexpr int kBallSlots = 16;        // ball arrays are indexed by ball number 0..15

// Codes from the server.
enum : int32_t {
    SM_SERVER_READY = 0x11,
    SM_LOGIN_RESULT = 0x13,
    SM_SESSION_CLOSED = 0x14,
    SM_USER_DROPPED = 0x15,
    SM_ROOM_MOVE = 0x22,
    SM_USER_ENTERED = 0x23,
    SM_ROOM_ENTRY = 0x24,
    SM_USER_LIST = 0x25,
    SM_LEAVE_RESULT = 0x26,
    SM_ROOM_STATE = 0x28,
    SM_USER_LEFT = 0x29,
    SM_USER_CHANGED = 0x2A,
    SM_CHAT = 0x31,
    SM_ROOM_INFO = 0x33,
    SM_USER_INFO = 0x42,
    SM_ROOM_OPTION = 0x51,
    SM_TEAM_CHANGE = 0x52,
    SM_GAME_REQUEST = 0x55,
    SM_GAME_START = 0x57,
    SM_AIM = 0x59,
    SM_SHOT = 0x5A,
    SM_TURN = 0x5C,
    SM_BALL_FIX = 0x5D,
    SM_MONEY = 0x5E,
    SM_TIME_LIMIT = 0x5F,
    SM_WINNER = 0x60,
    SM_GIVEUP_MODE = 0x61,
    SM_GIVEUP = 0x62,
    SM_IGNORED = 0x66,
    SM_LEAVE_RESERVE = 0x70,
    SM_KEEPALIVE = 0xA1,
};

// Codes from the client.
enum : int32_t {
    CM_LOGIN = 0x12,
    CM_QUIT = 0x14,
    CM_JOIN_ROOM = 0x21,
    CM_LEAVE = 0x26,
    CM_CHAT = 0x31,
    CM_ROOM_INFO = 0x32,
    CM_CREATE_ROOM = 0x34,
    CM_USER_INFO = 0x41,
    CM_ROOM_OPTION = 0x51,
    CM_TEAM = 0x52,
    CM_GAME_REQUEST = 0x55,
    CM_GAME_START = 0x56,
    CM_AIM = 0x59,
    CM_SHOT = 0x5A,
    CM_SHOT_END = 0x5B,
    CM_BALL_FIX = 0x5D,
    CM_TIME_LIMIT = 0x5F,
    CM_GIVEUP_MODE = 0x61,
    CM_GIVEUP = 0x62,
    CM_LEAVE_RESERVE = 0x70,
    CM_KEEPALIVE = 0xA1,
    // The pocketed-ball text block starts with the characters "5350"; read as
    // a code it is this number.
    CM_POCKET_TEXT = 0x30353335,
};

// The highest code the client's dispatcher looks up.
constexpr int32_t kHighestServerCode = 0xA1;

// A block all zero.
inline GameBlock emptyBlock() { return GameBlock{}; }

// Reads fields of one block. Every read stays inside the 512 bytes: a field
// that would pass the end reads as 0 or empty.
class BlockReader {
public:
    explicit BlockReader(const GameBlock& block) : data_(block.data()) {}

    int32_t code() const { return i32(0); }
    int32_t i32(size_t offset) const;
    uint8_t u8(size_t offset) const;
    float f32(size_t offset) const;
    // The text of the field of `width` bytes at offset: up to its first NUL,
    // and never more than width - 1 bytes (a field without a NUL is cut),
    // without splitting a double-byte character.
    std::string text(size_t offset, size_t width) const;

private:
    const uint8_t* data_;
};

// Writes fields of one block; writes that would pass the end are dropped.
class BlockWriter {
public:
    explicit BlockWriter(GameBlock& block) : data_(block.data()) {}

    void i32(size_t offset, int32_t v);
    void u8(size_t offset, uint8_t v);
    void f32(size_t offset, float v);
    // Copies text into the field, cut on a character boundary so that its
    // NUL fits; the rest of the field is zeroed.
    void text(size_t offset, size_t width, std::string_view text);
    // Raw bytes as they are (for the text block).
    void bytes(size_t offset, std::string_view raw);

private:
    uint8_t* data_;
};

// The code of a block.
inline int32_t blockCode(const GameBlock& block) { return BlockReader(block).code(); }

// A block of this code, all zero behind it: where every record is written.
inline GameBlock blockOf(int32_t code)
{
    GameBlock b{};
    BlockWriter(b).i32(0, code);
    return b;
}

} // namespace billiards
