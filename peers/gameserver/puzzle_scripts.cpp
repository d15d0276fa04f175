/*
 * Appends ready-made exchanges of the puzzle room to a Script and builds the client messages they
 * are compared with. The step functions push expected client messages and server replies in the
 * order of the exchange, so the order of the calls is part of the protocol. The client builders
 * fill a zeroed message of fixed length, and expectExactly turns such a message into a step that
 * accepts only the same bytes.
 */
#include "peers/gameserver/puzzle_scripts.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace peer {
namespace {

using namespace puzzle;

std::vector<uint8_t> header(uint16_t code, uint16_t length)
{
    // The vector starts as zeros, so a byte that a client builder does not set is expected to be
    // zero. The length must cover at least the header, which is stored without a size check.
    std::vector<uint8_t> m(length);
    fw2d::storeHeader(m.data(), length, code);
    return m;
}

std::string hexText(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, then a space after each byte: 0x0A becomes "0A ".
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

} // namespace

void puzzleEnterSteps(Script& s, const PuzzleRoomState& room, const std::vector<PuzzlePlayer>& others,
                      const std::vector<PuzzleBoard>& boards)
{
    // Only the code is checked here, not the content; both replies then follow with no client
    // message expected between them.
    s.push_back(expectMessage(fw2d::MsgRoomJoin, 30000));
    s.push_back(sendMessage(buildMessage(fw2d::MsgRoomEnterResult, {0, 0})));
    s.push_back(sendMessage(puzzleRoomEntered(room, others, boards)));
}

void puzzleStartSteps(Script& s)
{
    s.push_back(expectMessage(MsgPuzzleStartRequest, 30000));
    s.push_back(sendMessage(puzzleGameStart()));
    expectExactly(s, clientHeaderOnly(MsgPuzzleGameStartAck));
}

void expectExactly(Script& s, const std::vector<uint8_t>& message, uint32_t withinMs)
{
    // Puts the code together from its two header bytes, low byte first: 0x34, 0x12 give 0x1234.
    // The message must therefore hold at least a whole header.
    const uint16_t code = uint16_t(message[fw2d::kHeaderCode] | message[fw2d::kHeaderCode + 1] << 8);
    // The matcher keeps its own copy of the message because the step outlives this call. Comparing
    // the vectors also compares their lengths, so an extra trailing byte fails.
    s.push_back(expectMessage(
        code, withinMs, [message](const RecordedMessage& m) { return m.bytes == message; }, "bytes " + hexText(message)));
}

void puzzleGarbageSteps(Script& s, uint16_t rows)
{
    s.push_back(sendMessage(puzzleGarbageRows(rows)));
    // The acknowledgement must repeat the row count just sent; another count does not match.
    expectExactly(s, clientValue(MsgPuzzleGarbageAck, rows));
}

void puzzleLeaveSteps(Script& s, uint16_t ownSeat, uint16_t playersLeft, uint16_t masterSeat, uint64_t ownMoney)
{
    expectExactly(s, clientHeaderOnly(MsgPuzzleLeave));
    // The reason sent is fixed at 0; the ownMoney form is used because the leaving seat is the
    // client's own.
    s.push_back(sendMessage(puzzleOwnPlayerLeft(0, playersLeft, ownSeat, masterSeat, ownMoney)));
}

std::vector<uint8_t> clientPairLanded(PuzzleCell first, PuzzleCell second)
{
    using L = MarbleLandedLayout;
    std::vector<uint8_t> m = header(MsgPuzzlePieceLanded, L::length);
    m[L::column0] = first.column;
    m[L::column1] = second.column;
    m[L::row0] = first.row;
    m[L::row1] = second.row;
    m[L::colour0] = first.colour;
    m[L::colour1] = second.colour;
    return m;
}

// The client's counterpart of puzzleSeatLandedColumn: row is that of the bottom block and colours
// run upwards from it.
std::vector<uint8_t> clientColumnLanded(uint8_t column, uint8_t row, std::array<uint8_t, 3> colours)
{
    using L = ColumnLandedLayout;
    std::vector<uint8_t> m = header(MsgPuzzlePieceLanded, L::length);
    m[L::column] = column;
    m[L::row] = row;
    for (size_t i = 0; i < 3; ++i)
        m[L::colours + i] = colours[i];
    return m;
}

std::vector<uint8_t> clientItemsPlaced(const std::vector<PuzzleMarker>& markers)
{
    using L = ItemsPlacedLayout;
    std::vector<uint8_t> m = header(MsgPuzzleItemsPlaced, L::length);
    // The length stays the same however many markers there are: one marker gives one real entry
    // and the rest filled with the unused mark. Markers beyond entryCount are ignored.
    for (size_t i = 0; i < L::entryCount; ++i) {
        uint8_t* e = m.data() + L::entries + i * L::entrySize;
        const bool used = i < markers.size();
        e[L::kind] = used ? markers[i].kind : L::unused;
        e[L::column] = used ? markers[i].column : L::unused;
        e[L::row] = used ? markers[i].row : L::unused;
    }
    return m;
}

std::vector<uint8_t> clientItemUse(uint8_t target, uint8_t kind, uint16_t returned)
{
    using L = ItemUseLayout;
    std::vector<uint8_t> m = header(MsgPuzzleItemUse, L::length);
    m[L::target] = target;
    m[L::kind] = kind;
    fw2d::storeU16(m.data() + L::returned, returned);
    return m;
}

std::vector<uint8_t> clientHeaderOnly(uint16_t code) { return header(code, PuzzleHeaderOnlyLayout::length); }

std::vector<uint8_t> clientValue(uint16_t code, uint16_t value)
{
    std::vector<uint8_t> m = header(code, PuzzleOneValueLayout::length);
    fw2d::storeU16(m.data() + PuzzleOneValueLayout::value, value);
    return m;
}

} // namespace peer
