// The fake server's puzzle room messages against golden bytes written out
// from the message tables (not from the shared layouts), and its readers
// of the client's messages in both landing layouts.
#include "peers/gameserver/puzzle_room_messages.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

using Bytes = std::vector<uint8_t>;

// The code is the little-endian u16 after the marker and the length, so 0x16, 0 gives 0x0016. The
// bytes must hold at least the six of the header.
RecordedMessage recorded(const Bytes& bytes) { return RecordedMessage{uint16_t(bytes[4] | bytes[5] << 8), bytes}; }

// Each golden row starts with 0x1F 0x2F, the u16 length of the whole message and the u16 code. The
// marble landing's 14 is 6 header bytes and 8 of body.
TEST(PuzzleServerMessages, BuildersWriteTheGoldenBytes)
{
    // A pair is written field by field, not cell by cell: {2, 5, 1} and {3, 5, 6} become columns 2
    // 3, rows 5 5, colours 1 6. The placed items end with a triple of 0xFF after the one marker.
    // Wide numbers go low byte first, as 500 does in 0xF4, 1.
    struct Case {
        const char* what;
        Bytes built;
        Bytes golden;
    } cases[] = {
        {"marble seat landed", puzzleSeatLandedPair(4, {2, 5, 1}, {3, 5, 6}),
         {0x1F, 0x2F, 14, 0, 0x96, 0, 4, 0, 2, 3, 5, 5, 1, 6}},
        {"column seat landed", puzzleSeatLandedColumn(5, 7, 12, {1, 2, 3}),
         {0x1F, 0x2F, 13, 0, 0x96, 0, 5, 0, 7, 12, 1, 2, 3}},
        {"garbage rows", puzzleGarbageRows(15), {0x1F, 0x2F, 8, 0, 0x97, 0, 15, 0}},
        {"seat garbage rows", puzzleSeatGarbageRows(2, 3), {0x1F, 0x2F, 10, 0, 0x9B, 0, 2, 0, 3, 0}},
        {"seat topped out", puzzleSeatToppedOut(3), {0x1F, 0x2F, 8, 0, 0x9C, 0, 3, 0}},
        {"team changed", puzzleTeamChanged(1, 2), {0x1F, 0x2F, 10, 0, 0x95, 0, 1, 0, 2, 0}},
        {"item flight", puzzleItemFlight(1, 0, 16, 1), {0x1F, 0x2F, 10, 0, 0xC5, 0, 1, 0, 16, 1}},
        {"seat effect ended", puzzleSeatEffectEnded(2, 13), {0x1F, 0x2F, 8, 0, 0xC2, 0, 2, 13}},
        {"seat items placed, one marker", puzzleSeatItemsPlaced(1, {{5, 3, 0}}),
         {0x1F, 0x2F, 14, 0, 0x9F, 0, 1, 0, 5, 3, 0, 0xFF, 0xFF, 0xFF}},
        {"seat item applied", puzzleSeatItemApplied(3, 7), {0x1F, 0x2F, 8, 0, 0xC1, 0, 3, 7}},
        {"expel vote start", puzzleExpelVoteStart(2, 4, 1), {0x1F, 0x2F, 10, 0, 0xB3, 0, 2, 0, 4, 1}},
        {"expel vote result, target gone", puzzleExpelVoteResult(3, 1, 0xFFFF),
         {0x1F, 0x2F, 10, 0, 0xB4, 0, 3, 1, 0xFF, 0xFF}},
        {"result", puzzleResult({{2, 1, 0x0102030405060708ull}}),
         {0x1F, 0x2F, 20, 0, 0x98, 0, 1, 0, 2, 0, 1, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"own player left", puzzleOwnPlayerLeft(2, 3, 1, 4, 500),
         {0x1F, 0x2F, 22, 0, 0x93, 0, 2, 0, 3, 0, 1, 0, 4, 0, 0xF4, 1, 0, 0, 0, 0, 0, 0}},
        {"game start", puzzleGameStart(), {0x1F, 0x2F, 6, 0, 0x94, 0}},
    };
    // Whole vectors are compared, so a missing or extra byte fails too, and a failing row does not
    // keep the later ones from being checked.
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.golden) << c.what;
}

TEST(PuzzleServerMessages, TheRoomEntryCarriesEntriesThenTheBoardsOfThoseInTheGame)
{
    PuzzlePlayer p;
    p.seat = 4;
    p.state = 1;
    p.id = "abcdefghijklmnopq";  // cut to 13 bytes and a NUL
    p.name = "nm";
    p.level = 9;
    p.sex = 1;
    p.body = 2;
    // Two different bytes, so that a swapped byte order shows at offsets 36 and 37.
    p.face = 0x0304;
    p.money = 0x10;
    p.games = 7;
    p.wins = 3;
    p.team = 2;
    p.place = 0;
    PuzzleBoard board{};
    // The board is two planes of 112 cells in one array, so index 0 is the first colour and index
    // 112 the first item.
    board[0] = 5;
    board[112] = 9;
    PuzzleRoomState s;
    s.gameRunning = 1;
    s.itemPlay = 1;
    s.ownSeat = 0;
    s.masterSeat = 4;
    const Bytes m = puzzleRoomEntered(s, {p}, {board});
    // 18 bytes of head, 64 for the one entry and 224 for its board make 306, or 0x0132, the length
    // in the head below. The reads through plain offsets further down rely on this size.
    ASSERT_EQ(m.size(), 18u + 64u + 224u);
    const Bytes head{0x1F, 0x2F, 0x32, 0x01, 0x90, 0, 1, 0, 1, 0, 0, 0, 4, 0, 2, 0, 0, 0};
    EXPECT_EQ(Bytes(m.begin(), m.begin() + 18), head);
    const uint8_t* e = m.data() + 18;
    EXPECT_EQ(e[0], 4);                                   // seat
    EXPECT_EQ(e[2], 1);                                   // state
    // The id field runs from 4 to 17. Read as a C string it would run on into the name at 18 if
    // the NUL at 17 were missing.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 4)), "abcdefghijklm");
    EXPECT_EQ(e[17], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 18)), "nm");
    EXPECT_EQ(e[32], 9);                                  // level
    EXPECT_EQ(e[34], 1);                                  // sex
    EXPECT_EQ(e[35], 2);                                  // body
    EXPECT_EQ(e[36], 4);                                  // face, low byte
    EXPECT_EQ(e[37], 3);
    // The numbers here are small, so their low bytes alone are checked and fix where each field
    // starts: money at 46, games at 54, wins at 58.
    EXPECT_EQ(e[46], 0x10);                               // money
    EXPECT_EQ(e[54], 7);                                  // games
    EXPECT_EQ(e[58], 3);                                  // wins
    EXPECT_EQ(e[62], 2);                                  // team
    EXPECT_EQ(m[18 + 64], 5);                             // the board's colour plane
    EXPECT_EQ(m[18 + 64 + 112], 9);                       // and its item plane
}

TEST(PuzzleServerMessages, ReadersTakeTheClientsLandingsInTheirLayouts)
{
    // Both landings have the same code and the same 12 bytes, so nothing in the message tells them
    // apart and the caller must name the piece. For a pair the body is two columns, two rows, two
    // colours.
    const std::vector<PuzzleCell> pair =
        readPuzzleLanding(recorded({0x1F, 0x2F, 12, 0, 0x16, 0, 3, 4, 13, 12, 1, 2}), PuzzlePiece::Pair);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].column, 3);
    EXPECT_EQ(pair[0].row, 13);
    EXPECT_EQ(pair[0].colour, 1);
    EXPECT_EQ(pair[1].column, 4);
    EXPECT_EQ(pair[1].row, 12);
    EXPECT_EQ(pair[1].colour, 2);
    // A column piece sends one column, one row and three colours, then a padding byte. The rows
    // count up from the one sent: the third cell lies at 11 + 2 = 13 and has the third colour, 6.
    const std::vector<PuzzleCell> column =
        readPuzzleLanding(recorded({0x1F, 0x2F, 12, 0, 0x16, 0, 6, 11, 4, 5, 6, 0}), PuzzlePiece::Column);
    ASSERT_EQ(column.size(), 3u);
    EXPECT_EQ(column[2].column, 6);
    EXPECT_EQ(column[2].row, 13);
    EXPECT_EQ(column[2].colour, 6);
    // The client's version decides which of the two layouts is to be read.
    EXPECT_EQ(puzzlePieceOfVersion(230), PuzzlePiece::Column);
    EXPECT_EQ(puzzlePieceOfVersion(200), PuzzlePiece::Pair);

    const PuzzleItemUse use = readItemUse(recorded({0x1F, 0x2F, 10, 0, 0x1D, 0, 2, 8, 1, 0}));
    EXPECT_EQ(use.target, 2);
    EXPECT_EQ(use.kind, 8);
    EXPECT_EQ(use.returned, 1);
    const std::vector<PuzzleMarker> placed =
        readItemsPlaced(recorded({0x1F, 0x2F, 18, 0, 0x1B, 0, 5, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // The 12 body bytes are four triples, and the reader returns them all: unused places come back
    // with kind 0xFF, so callers have to skip those themselves.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].kind, 5);
    EXPECT_EQ(placed[1].kind, 0xFF);
    Bytes applied{0x1F, 0x2F, 152, 0, 0x1C, 0, 16, 0};
    // The first eight bytes stay and the rest is filled with 7 up to the stated length, which
    // leaves 152 - 8 = 144 bytes of data after the kind and its padding.
    applied.resize(152, 7);
    const PuzzleItemApplied a = readItemApplied(recorded(applied));
    EXPECT_EQ(a.kind, 16);
    EXPECT_EQ(a.data.size(), 144u);
}

} // namespace
} // namespace peer
