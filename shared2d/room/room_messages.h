#pragma once
// The messages every game room of the 2D clients speaks alike, whatever its
// game: the leave, the exit reservation and its notice share one code and
// one layout in the poker, Go-Stop and puzzle rooms, and a seat field that
// names nobody reads the same everywhere.
#include <cstdint>

namespace shared2d {

enum RoomMsgCode : uint16_t {
    // client to server: the header alone
    MsgRoomLeave = 0x11,
    MsgRoomReserveExit = 0x14,
};

// The leave and the exit reservation: the header alone.
struct RoomLeaveLayout {
    static constexpr uint16_t length = 6;
};

// A seat field that names no seat.
constexpr uint16_t noSeat = 0xFFFF;

} // namespace shared2d
