/*
 * Builds the room lists, new-room and icon-flag messages and reads the make-room request. Each
 * builder gathers the body in a byte vector, numbers low byte first and titles in fixed fields,
 * and passes it to buildMessage with its code. No state is kept between calls.
 */
#include "peers/gameserver/variant_lobby_messages.h"

#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/wire.h"
#include "peers/gameserver/message_fields.h"
#include "peers/gameserver/script.h"
#include "platform/encoding/little_endian.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

constexpr size_t titleSize = fw2d::RoomListMessageLayout::titleSize;

// A title field: at most 31 bytes and the NUL padding.
void putTitle(std::vector<uint8_t>& m, std::string_view title)
{
    const size_t at = m.size();
    // The new bytes are zero, so copying at most titleSize - 1 of them leaves a NUL at the end
    // even when a long title is cut.
    m.resize(at + titleSize);
    std::memcpy(m.data() + at, title.data(), std::min(titleSize - 1, title.size()));
}

uint16_t countOf(size_t entries, int countOverride)
{
    // Zero is a valid override: the message then says 0 rooms while the entries still follow. Only
    // a negative value means the real number.
    return static_cast<uint16_t>(countOverride >= 0 ? countOverride : static_cast<int>(entries));
}

} // namespace

std::vector<uint8_t> goStopRoomList(const std::vector<GoStopRoomEntry>& rooms, int countOverride)
{
    std::vector<uint8_t> p;
    plat::appendLe16(p, countOf(rooms.size(), countOverride));
    for (const GoStopRoomEntry& r : rooms) {
        p.push_back(r.players);
        // Entries differ in size, so a reader has to walk them in order. One free room and one
        // used make 6 + 2 + 1 + 34 = 43 bytes.
        if (r.players) {
            p.push_back(r.secret);
            putTitle(p, r.title);
        }
    }
    return buildMessage(fw2d::MsgRoomList, p);
}

std::vector<uint8_t> goStopRoomMade(uint16_t room, uint16_t secret, std::string_view title)
{
    std::vector<uint8_t> p;
    plat::appendLe16(p, room);
    plat::appendLe16(p, secret);
    putTitle(p, title);
    return buildMessage(fw2d::MsgRoomMade, p);
}

std::vector<uint8_t> puzzleRoomList(const std::vector<PuzzleRoomEntry>& rooms, int countOverride)
{
    std::vector<uint8_t> p;
    plat::appendLe16(p, countOf(rooms.size(), countOverride));
    for (const PuzzleRoomEntry& r : rooms) {
        p.push_back(r.capacity);
        p.push_back(r.players);
        // The capacity is sent for a free room too, so one free and one used room make 6 + 2 + 2 +
        // 37 = 47 bytes.
        if (r.players) {
            p.push_back(r.secret);
            p.push_back(r.extraFlag1);
            p.push_back(r.extraFlag2);
            putTitle(p, r.title);
        }
    }
    return buildMessage(fw2d::MsgRoomList, p);
}

std::vector<uint8_t> roomExtraFlag(int which, uint16_t room, uint16_t value)
{
    std::vector<uint8_t> p;
    plat::appendLe16(p, room);
    plat::appendLe16(p, value);
    // Any `which` other than 1 gives the second flag's message.
    return buildMessage(which == 1 ? fw2d::MsgRoomExtraFlag1 : fw2d::MsgRoomExtraFlag2, p);
}

RoomMakeSeen readRoomMakeFixedSeats(const RecordedMessage& m)
{
    using L = fw2d::RoomMakeFixedSeatsLayout;
    fw2d::MessageReader r = m.reader();
    // The values fill the result by position, so the 0 for the seats has to stay second.
    return {r.u16(L::room), 0, fieldText(r, L::title, L::titleSize), fieldText(r, L::password, L::passwordSize)};
}

} // namespace peer
