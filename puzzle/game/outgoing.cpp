/*
 * Builds each outgoing room message in a fixed buffer on the stack and hands it to the host. The
 * queue functions share one path: a Message zeroes its bytes and stores the header, the fields go
 * in at the offsets of the message's layout, and queue passes the first length bytes on. Nothing
 * here flushes, so a caller that wants a message out at once calls flushMessages afterwards.
 */
#include "puzzle/game/outgoing.h"

#include "puzzle/protocol/puzzle_messages.h"

#include <cstring>

namespace puzzle {
namespace {

// Sized for an item result with its full 256 data bytes; shorter messages use the same buffer.
constexpr uint32_t longestMessage = ItemAppliedLayout::length + itemResultSize;

// A zeroed message with its header: every byte written, reserved ones 0.
struct Message {
    uint8_t bytes[longestMessage];
    uint16_t length;
    Message(uint16_t n, uint16_t code) : length(n)
    {
        std::memset(bytes, 0, sizeof bytes);
        storeHeader(bytes, n, code);
    }
};

void queue(PuzzleGame& g, const Message& m) { g.host->queueMessage(m.bytes, m.length); }

// Keeps the low eight bits: board columns 0-7 and rows 0-13 pass unchanged, while a -1 would go
// out as 255.
uint8_t low(int32_t v) { return static_cast<uint8_t>(v); }

} // namespace

void queuePairLanded(PuzzleGame& g, const int32_t columns[2], const int32_t rows[2], uint16_t colour0,
                     uint16_t colour1)
{
    using L = MarbleLandedLayout;
    Message m(L::length, MsgPuzzlePieceLanded);
    m.bytes[L::column0] = low(columns[0]);
    m.bytes[L::column1] = low(columns[1]);
    m.bytes[L::row0] = low(rows[0]);
    m.bytes[L::row1] = low(rows[1]);
    m.bytes[L::colour0] = low(colour0);
    m.bytes[L::colour1] = low(colour1);
    queue(g, m);
}

void queueColumnLanded(PuzzleGame& g, int32_t column, int32_t row, const uint16_t colours[3])
{
    using L = ColumnLandedLayout;
    Message m(L::length, MsgPuzzlePieceLanded);
    m.bytes[L::column] = low(column);
    m.bytes[L::row] = low(row);
    for (int i = 0; i < 3; ++i)
        m.bytes[L::colours + i] = low(colours[i]);
    m.bytes[L::reserved] = 0;
    queue(g, m);
}

void queueHeaderOnly(PuzzleGame& g, uint16_t code) { queue(g, Message(PuzzleHeaderOnlyLayout::length, code)); }

void queueOneValue(PuzzleGame& g, uint16_t code, uint16_t value)
{
    Message m(PuzzleOneValueLayout::length, code);
    storeU16(m.bytes + PuzzleOneValueLayout::value, value);
    queue(g, m);
}

void queueItemsPlaced(PuzzleGame& g, const ItemPlacement entries[4])
{
    using L = ItemsPlacedLayout;
    Message m(L::length, MsgPuzzleItemsPlaced);
    for (size_t i = 0; i < L::entryCount; ++i) {
        uint8_t* e = m.bytes + L::entries + i * L::entrySize;
        e[L::kind] = entries[i].kind;
        e[L::column] = entries[i].column;
        e[L::row] = entries[i].row;
    }
    queue(g, m);
}

void queueItemApplied(PuzzleGame& g, uint16_t kind, const uint8_t* data, uint32_t length)
{
    using L = ItemAppliedLayout;
    // A longer result is cut here, before the length goes into the header, so the copy below stays
    // inside the buffer and the header matches what is sent.
    if (length > itemResultSize)
        length = itemResultSize;
    Message m(static_cast<uint16_t>(L::length + length), MsgPuzzleItemApplied);
    storeU16(m.bytes + L::kind, kind);
    // memcpy must not be given a null pointer even for zero bytes, so an empty result skips it.
    if (length > 0)
        std::memcpy(m.bytes + L::data, data, length);
    queue(g, m);
}

void queueItemUse(PuzzleGame& g, uint8_t target, uint8_t kind, uint16_t returned)
{
    using L = ItemUseLayout;
    Message m(L::length, MsgPuzzleItemUse);
    m.bytes[L::target] = target;
    m.bytes[L::kind] = kind;
    storeU16(m.bytes + L::returned, returned);
    queue(g, m);
}

} // namespace puzzle
