/*
 * Builds the server-to-client messages of the puzzle room as byte vectors and reads the client's
 * messages back into plain structs. A builder gets a buffer of its full length from zeroMessage,
 * then stores fields at offsets taken from a layout type, so those types alone fix the wire
 * positions. The landing messages exist in two shapes under one code, and the caller must know
 * from the client's version which one applies. Nothing is kept between calls, so the functions can
 * be called in any order.
 */
#include "peers/gameserver/puzzle_room_messages.h"

#include "framework2d/net/wire.h"
#include "peers/gameserver/message_fields.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>
#include <cstring>

namespace peer {
namespace {

using namespace puzzle;

// 13 bytes at most, so the field keeps its NUL.
void putPuzzleName(uint8_t* at, const std::string& text)
{
    // No terminator is written here: it is the untouched byte after the text, so the buffer must
    // be zero beforehand. The limit counts bytes, not characters; a 20-byte text loses its last 7
    // bytes.
    std::memcpy(at, text.data(), std::min<size_t>(PuzzlePlayerEnteredLayout::textSize - 1, text.size()));
}

// Serves the messages whose only field is a 16-bit seat (exit reserved, topped out, shield used);
// they differ in nothing but the code.
std::vector<uint8_t> seatOnly(uint16_t code, uint16_t seat)
{
    std::vector<uint8_t> m = zeroMessage(code, PuzzleSeatLayout::minLength);
    fw2d::storeU16(m.data() + PuzzleSeatLayout::seat, seat);
    return m;
}

// The same idea for a single 16-bit value: the refusal reason, the garbage row count and the item
// mode go through here.
std::vector<uint8_t> oneValue(uint16_t code, uint16_t value)
{
    std::vector<uint8_t> m = zeroMessage(code, PuzzleValueLayout::minLength);
    fw2d::storeU16(m.data() + PuzzleValueLayout::value, value);
    return m;
}

// The player fields both entry messages carry, at their own offsets.
template <typename L>
void putPuzzlePlayer(uint8_t* d, const PuzzlePlayer& p)
{
    // The offsets in L are relative to d, which differs by message: the room entry passes the
    // start of one player's entry, the player-entered message passes the start of the whole
    // message. Seat, state, team and place are not written here, so a caller stores those its
    // message carries.
    putPuzzleName(d + L::id, p.id);
    putPuzzleName(d + L::name, p.name);
    fw2d::storeU16(d + L::level, p.level);
    d[L::sex] = p.sex;
    d[L::body] = p.body;
    fw2d::storeU16(d + L::face, p.face);
    fw2d::storeU16(d + L::hair, p.hair);
    fw2d::storeU16(d + L::clothes, p.clothes);
    fw2d::storeU16(d + L::pants, p.pants);
    fw2d::storeU16(d + L::accessory, p.accessory);
    fw2d::storeU64(d + L::money, p.money);
    fw2d::storeU32(d + L::games, p.games);
    fw2d::storeU32(d + L::wins, p.wins);
}

} // namespace

PuzzlePiece puzzlePieceOfVersion(uint16_t clientVersion)
{
    // Pair is the fallback: a version other than columnClientVersion, even an unknown one, gets
    // the marble layout.
    return clientVersion == columnClientVersion ? PuzzlePiece::Column : PuzzlePiece::Pair;
}

// The message has three parts in a row: fixed fields, one entry for each other player, then the
// boards if a game runs.
std::vector<uint8_t> puzzleRoomEntered(const PuzzleRoomState& s, const std::vector<PuzzlePlayer>& others,
                                       const std::vector<PuzzleBoard>& boards)
{
    using L = PuzzleRoomEnteredLayout;
    // Boards passed while gameRunning is 0 are dropped. This one figure both sizes the buffer and
    // decides below whether boards are copied, so the two cannot disagree.
    const size_t boardBytes = s.gameRunning ? boards.size() * L::boardSize : 0;
    // The full length has to be right here, because the stores below go through raw pointers and
    // nothing grows the vector later.
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleRoomEntered, L::entries + L::entrySize * others.size() + boardBytes);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::gameRunning, s.gameRunning);
    fw2d::storeU16(d + L::itemPlay, s.itemPlay);
    fw2d::storeU16(d + L::ownSeat, s.ownSeat);
    fw2d::storeU16(d + L::masterSeat, s.masterSeat);
    // The own player is not in others, hence the extra one: three others give a count of 4.
    fw2d::storeU16(d + L::playerCount, static_cast<uint16_t>(others.size() + 1));
    fw2d::storeU16(d + L::voteRunning, s.voteRunning);
    for (size_t i = 0; i < others.size(); ++i) {
        // The entry fields' offsets count from e, the start of entry i, not from the start of the
        // message.
        uint8_t* e = d + L::entries + i * L::entrySize;
        const PuzzlePlayer& p = others[i];
        fw2d::storeU16(e + L::seat, p.seat);
        fw2d::storeU16(e + L::state, p.state);
        putPuzzlePlayer<L>(e, p);
        e[L::team] = p.team;
        e[L::place] = p.place;
    }
    // The boards start right after the last player entry and carry no seat or count of their own,
    // so their order is the only link to the players.
    if (boardBytes)
        for (size_t b = 0; b < boards.size(); ++b)
            std::memcpy(d + L::entries + L::entrySize * others.size() + b * L::boardSize, boards[b].data(),
                        L::boardSize);
    return m;
}

std::vector<uint8_t> puzzleEnterFailed(uint16_t reason) { return oneValue(MsgPuzzleEnterFailed, reason); }

// Unlike in puzzleRoomEntered, the count comes from the caller and is sent as given. The state,
// team and place in p are not written to this message.
std::vector<uint8_t> puzzlePlayerEntered(uint16_t playerCount, const PuzzlePlayer& p)
{
    using L = PuzzlePlayerEnteredLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzlePlayerEntered, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::playerCount, playerCount);
    fw2d::storeU16(d + L::seat, p.seat);
    putPuzzlePlayer<L>(d, p);
    return m;
}

std::vector<uint8_t> puzzlePlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t masterSeat)
{
    using L = PuzzlePlayerLeftLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzlePlayerLeft, L::minLength);
    fw2d::storeU16(m.data() + L::reason, reason);
    fw2d::storeU16(m.data() + L::playerCount, playerCount);
    fw2d::storeU16(m.data() + L::seat, seat);
    fw2d::storeU16(m.data() + L::masterSeat, masterSeat);
    return m;
}

std::vector<uint8_t> puzzleOwnPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t masterSeat,
                                         uint64_t ownMoney)
{
    // Starts from the ordinary leave message, so the four shared fields have the same offsets in
    // both forms.
    std::vector<uint8_t> m = puzzlePlayerLeft(reason, playerCount, seat, masterSeat);
    m.resize(PuzzlePlayerLeftLayout::ownLength);
    // The header still holds the shorter length from puzzlePlayerLeft; without this store it would
    // not cover the money. The pointer is fetched again after the resize, which may have moved the
    // buffer.
    fw2d::storeU16(m.data() + fw2d::kHeaderLength, PuzzlePlayerLeftLayout::ownLength);
    fw2d::storeU64(m.data() + PuzzlePlayerLeftLayout::ownMoney, ownMoney);
    return m;
}

std::vector<uint8_t> puzzleGameStart() { return zeroMessage(MsgPuzzleGameStart, kPacketHeaderSize); }

std::vector<uint8_t> puzzleTeamChanged(uint16_t seat, uint16_t team)
{
    using L = PuzzleTeamChangedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleTeamChanged, L::minLength);
    fw2d::storeU16(m.data() + L::seat, seat);
    fw2d::storeU16(m.data() + L::team, team);
    return m;
}

// The two cells are spread over separate column, row and colour fields; first goes to the fields
// ending in 0, second to those ending in 1. The code is the same as for the column form, so the
// message does not name its own layout.
std::vector<uint8_t> puzzleSeatLandedPair(uint16_t seat, PuzzleCell first, PuzzleCell second)
{
    using L = MarbleSeatLandedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatLanded, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::seat, seat);
    d[L::column0] = first.column;
    d[L::column1] = second.column;
    d[L::row0] = first.row;
    d[L::row1] = second.row;
    d[L::colour0] = first.colour;
    d[L::colour1] = second.colour;
    return m;
}

// Only the bottom block's row is sent; the other two blocks are implied on the rows row + 1 and
// row + 2, as readPuzzleLanding expands them.
std::vector<uint8_t> puzzleSeatLandedColumn(uint16_t seat, uint8_t column, uint8_t row, std::array<uint8_t, 3> colours)
{
    using L = ColumnSeatLandedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatLanded, L::minLength);
    uint8_t* d = m.data();
    fw2d::storeU16(d + L::seat, seat);
    d[L::column] = column;
    d[L::row] = row;
    std::copy(colours.begin(), colours.end(), d + L::colours);
    return m;
}

std::vector<uint8_t> puzzleGarbageRows(uint16_t rows) { return oneValue(MsgPuzzleGarbageRows, rows); }

// The length follows the number of entries; an empty list gives a count of 0 and no entries.
std::vector<uint8_t> puzzleResult(const std::vector<PuzzleResultEntry>& entries)
{
    using L = PuzzleResultLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleResult, L::entries + L::entrySize * entries.size());
    fw2d::storeU16(m.data() + L::count, static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = m.data() + L::entries + i * L::entrySize;
        fw2d::storeU16(e + L::seat, entries[i].seat);
        fw2d::storeU16(e + L::won, entries[i].won);
        fw2d::storeU64(e + L::money, entries[i].moneyAfter);
    }
    return m;
}

std::vector<uint8_t> puzzleExitReserved(uint16_t seat) { return seatOnly(MsgPuzzleExitReserved, seat); }

std::vector<uint8_t> puzzleSeatGarbageRows(uint16_t seat, uint16_t rows)
{
    using L = PuzzleSeatGarbageLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatGarbageRows, L::minLength);
    fw2d::storeU16(m.data() + L::seat, seat);
    fw2d::storeU16(m.data() + L::rows, rows);
    return m;
}

std::vector<uint8_t> puzzleSeatToppedOut(uint16_t seat) { return seatOnly(MsgPuzzleSeatToppedOut, seat); }
std::vector<uint8_t> puzzleItemMode(uint16_t on) { return oneValue(MsgPuzzleItemMode, on); }

std::vector<uint8_t> puzzleSeatItemsPlaced(uint16_t seat, const std::vector<PuzzleMarker>& markers)
{
    using L = SeatItemsPlacedLayout;
    // Markers beyond entryCount are left out without an error.
    const size_t n = std::min(markers.size(), L::entryCount);
    // A list shorter than four ends with one entry of kind 0xFF.
    const size_t entries = n < L::entryCount ? n + 1 : n;
    // The message is only as long as its entries need: no markers give one end entry, two give
    // three entries, and four give four with no end entry.
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatItemsPlaced, L::entries + L::entrySize * entries);
    fw2d::storeU16(m.data() + L::seat, seat);
    for (size_t i = 0; i < entries; ++i) {
        uint8_t* e = m.data() + L::entries + i * L::entrySize;
        if (i < n) {
            e[0] = markers[i].kind;
            e[1] = markers[i].column;
            e[2] = markers[i].row;
        } else {
            // Reached at most once, for the single entry after the last marker.
            e[0] = e[1] = e[2] = L::endOfList;
        }
    }
    return m;
}

std::vector<uint8_t> puzzleExpelVoteStart(uint16_t askingSeat, uint8_t targetSeat, uint8_t asked)
{
    using L = PuzzleExpelVoteStartLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleExpelVoteStart, L::minLength);
    fw2d::storeU16(m.data() + L::askingSeat, askingSeat);
    m[L::targetSeat] = targetSeat;
    m[L::asked] = asked;
    return m;
}

// The target seat takes two bytes here but one byte in puzzleExpelVoteStart, so the two stores
// must not be made alike.
std::vector<uint8_t> puzzleExpelVoteResult(uint8_t yes, uint8_t no, uint16_t targetSeat)
{
    using L = PuzzleExpelVoteResultLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleExpelVoteResult, L::minLength);
    m[L::yes] = yes;
    m[L::no] = no;
    fw2d::storeU16(m.data() + L::targetSeat, targetSeat);
    return m;
}

// The data has no length field; it runs to the end of the message, so its size shows only in the
// total length.
std::vector<uint8_t> puzzleSeatItemApplied(uint8_t seat, uint8_t kind, const std::vector<uint8_t>& data)
{
    using L = SeatItemAppliedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatItemApplied, L::data + data.size());
    m[L::seat] = seat;
    m[L::kind] = kind;
    std::copy(data.begin(), data.end(), m.begin() + L::data);
    return m;
}

std::vector<uint8_t> puzzleSeatEffectEnded(uint8_t seat, uint8_t kind)
{
    using L = SeatEffectEndedLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleSeatEffectEnded, L::minLength);
    m[L::seat] = seat;
    m[L::kind] = kind;
    return m;
}

// The returned value is one byte here, while the client's item use message carries it in two.
std::vector<uint8_t> puzzleItemFlight(uint8_t source, uint8_t target, uint8_t kind, uint8_t returned)
{
    using L = ItemFlightLayout;
    std::vector<uint8_t> m = zeroMessage(MsgPuzzleItemFlight, L::minLength);
    m[L::source] = source;
    m[L::target] = target;
    m[L::kind] = kind;
    m[L::returned] = returned;
    return m;
}

std::vector<uint8_t> puzzleSeatShieldUsed(uint16_t seat) { return seatOnly(MsgPuzzleSeatShieldUsed, seat); }

// The message code is not checked, so the caller must pass a message that has its value at this
// offset.
uint16_t readPuzzleValue(const RecordedMessage& m) { return m.reader().u16(PuzzleOneValueLayout::value); }

// The recorded bytes do not tell the layout, so piece has to be that of the client that sent them,
// as puzzlePieceOfVersion gives it.
std::vector<PuzzleCell> readPuzzleLanding(const RecordedMessage& m, PuzzlePiece piece)
{
    const fw2d::MessageReader r = m.reader();
    if (piece == PuzzlePiece::Pair) {
        using L = MarbleLandedLayout;
        return {PuzzleCell{r.u8(L::column0), r.u8(L::row0), r.u8(L::colour0)},
                PuzzleCell{r.u8(L::column1), r.u8(L::row1), r.u8(L::colour1)}};
    }
    using L = ColumnLandedLayout;
    const uint8_t column = r.u8(L::column);
    const uint8_t row = r.u8(L::row);
    std::vector<PuzzleCell> cells;
    // Rebuilds three cells from one stored row: column 2 and row 5 give (2,5), (2,6) and (2,7),
    // with colour b going to row + b.
    for (uint8_t b = 0; b < 3; ++b)
        cells.push_back(PuzzleCell{column, uint8_t(row + b), r.u8(L::colours + b)});
    return cells;
}

std::vector<PuzzleMarker> readItemsPlaced(const RecordedMessage& m)
{
    using L = ItemsPlacedLayout;
    const fw2d::MessageReader r = m.reader();
    std::vector<PuzzleMarker> out;
    // The list has entryCount elements whatever the client used, so a caller must look at the kind
    // to skip the unused ones.
    for (size_t i = 0; i < L::entryCount; ++i) {
        const size_t at = L::entries + i * L::entrySize;
        out.push_back(PuzzleMarker{r.u8(at + L::kind), r.u8(at + L::column), r.u8(at + L::row)});
    }
    return out;
}

PuzzleItemUse readItemUse(const RecordedMessage& m)
{
    using L = ItemUseLayout;
    const fw2d::MessageReader r = m.reader();
    return PuzzleItemUse{r.u8(L::target), r.u8(L::kind), r.u16(L::returned)};
}

PuzzleItemApplied readItemApplied(const RecordedMessage& m)
{
    using L = ItemAppliedLayout;
    PuzzleItemApplied out;
    out.kind = m.reader().u16(L::kind);
    // A message that ends at or before the data offset leaves data empty; without the test the
    // start of the range would lie past its end.
    if (m.bytes.size() > L::data)
        out.data.assign(m.bytes.begin() + L::data, m.bytes.end());
    return out;
}

} // namespace peer
