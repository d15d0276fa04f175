#pragma once
// Waiting-room messages of the Go-Stop and puzzle clients written out byte
// by byte from their tables, not from the layout headers: the fake server's
// builders and readers are checked against them here, and the clients' own
// readers and writers in their road tests, so a layout mistake that both
// sides shared would show.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace peer::golden {

// Pads `bytes` with NULs to `size` bytes (the rest of a text field).
inline std::vector<uint8_t> field(std::vector<uint8_t> bytes, std::size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

inline std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Go-Stop MsgRoomList (0xA3): two rooms, room 0 free (its one byte), room 1
// with 2 players, secret, titled "abc".
inline std::vector<uint8_t> goStopRoomList()
{
    return joined({{0x1F, 0x2F, 43, 0, 0xA3, 0x00},  // header: 43 bytes
                   {0x02, 0x00},                      // u16 room count 2
                   {0x00},                            // room 0: no players
                   {0x02, 0x01},                      // room 1: 2 players, secret
                   field({'a', 'b', 'c'}, 32)});
}

// Go-Stop MsgRoomMade (0xA6): room 7, secret flag 1 at 8, title at 10.
inline std::vector<uint8_t> goStopRoomMade()
{
    return joined({{0x1F, 0x2F, 42, 0, 0xA6, 0x00}, {0x07, 0x00}, {0x01, 0x00}, field({'m', 'a', 'd', 'e'}, 32)});
}

// Go-Stop MsgRoomMake (0x25), 50 bytes: room 4, the default title
// "매너게임 한판!" in CP949 at 8, an empty password at 40.
inline std::vector<uint8_t> goStopRoomMakeDefaultTitle()
{
    return joined({{0x1F, 0x2F, 50, 0, 0x25, 0x00},
                   {0x04, 0x00},
                   field({0xB8, 0xC5, 0xB3, 0xCA, 0xB0, 0xD4, 0xC0, 0xD3, 0x20, 0xC7, 0xD1, 0xC6, 0xC7, 0x21}, 32),
                   field({}, 10)});
}

// Puzzle MsgRoomList (0xA3): room 0 free for 4 (its two bytes), room 1 for
// 6 with 2 players, open, icon flags 1 and 0, titled "p".
inline std::vector<uint8_t> puzzleRoomList()
{
    return joined({{0x1F, 0x2F, 47, 0, 0xA3, 0x00},
                   {0x02, 0x00},
                   {0x04, 0x00},
                   {0x06, 0x02, 0x00, 0x01, 0x00},
                   field({'p'}, 32)});
}

// MsgRoomExtraFlag2 (0xB1): room 3, value 1.
inline std::vector<uint8_t> roomExtraFlag2()
{
    return {0x1F, 0x2F, 10, 0, 0xB1, 0x00, 0x03, 0x00, 0x01, 0x00};
}

} // namespace peer::golden
