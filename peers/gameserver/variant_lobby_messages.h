#pragma once
// The waiting-room messages in the forms of the Go-Stop and puzzle clients
// (plain, before scrambling): room lists and new rooms of three-seat rooms,
// which carry no capacity, and lists of rooms with their two icon flags, the
// icon flags' own messages, and the make-room request without seats. The
// other waiting-room messages are the framework's (lobby_messages.h).
#include "peers/gameserver/lobby_messages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// A room of a Go-Stop list: a free room is its player count 0 alone (1 byte),
// a used one goes on with its secret flag and title (34 bytes).
struct GoStopRoomEntry {
    uint8_t players = 0;
    uint8_t secret = 0;
    std::string title;
};
// The room count is the number of entries unless given.
std::vector<uint8_t> goStopRoomList(const std::vector<GoStopRoomEntry>& rooms, int countOverride = -1);
// MsgRoomMade of a three-seat room: u16 secret flag at 8, title at 10.
std::vector<uint8_t> goStopRoomMade(uint16_t room, uint16_t secret, std::string_view title);

// A room of a puzzle list: capacity and player count (2 bytes for a free
// room), then for a used room its secret flag, the two icon flags and the
// title (37 bytes).
struct PuzzleRoomEntry {
    uint8_t capacity = 6;
    uint8_t players = 0;
    uint8_t secret = 0;
    uint8_t extraFlag1 = 0;
    uint8_t extraFlag2 = 0;
    std::string title;
};
std::vector<uint8_t> puzzleRoomList(const std::vector<PuzzleRoomEntry>& rooms, int countOverride = -1);
// MsgRoomExtraFlag1 (which 1) or MsgRoomExtraFlag2 (which 2).
std::vector<uint8_t> roomExtraFlag(int which, uint16_t room, uint16_t value);

// MsgRoomMake without seats (50 bytes); `seats` of the result is 0.
RoomMakeSeen readRoomMakeFixedSeats(const RecordedMessage& m);

} // namespace peer
