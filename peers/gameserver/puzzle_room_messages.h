#pragma once
// The server's side of the puzzle room messages: builders of what the
// server sends (plain, before scrambling) in both landing layouts, and
// readers of what the client sends. Texts are CP949 bytes.
#include "peers/gameserver/script.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// The two puzzle clients' landing layouts, known by the login's version.
enum class PuzzlePiece { Pair, Column };
PuzzlePiece puzzlePieceOfVersion(uint16_t clientVersion);

// A seated player as MsgPuzzleRoomEntered and MsgPuzzlePlayerEntered carry it.
struct PuzzlePlayer {
    uint16_t seat = 0;
    uint16_t state = 0;  // 0 watching, 1 playing, 2 topped out, 3 practice
    std::string id;
    std::string name;
    uint16_t level = 0;
    uint8_t sex = 1;
    uint8_t body = 1;
    uint16_t face = 0, hair = 0, clothes = 0, pants = 0, accessory = 0;
    uint64_t money = 0;
    uint32_t games = 0, wins = 0;
    uint8_t team = 0;
    uint8_t place = 0;
};

// A board as the room entry carries it: 112 colour bytes, then 112 item bytes.
using PuzzleBoard = std::array<uint8_t, 224>;

struct PuzzleRoomState {
    uint16_t gameRunning = 0;
    uint16_t itemPlay = 0;
    uint16_t ownSeat = 0;
    uint16_t masterSeat = 0;
    uint16_t voteRunning = 0;
};

// The player count is the others plus the own player; while a game runs,
// `boards` holds one board for each player not watching, in order.
std::vector<uint8_t> puzzleRoomEntered(const PuzzleRoomState& state, const std::vector<PuzzlePlayer>& others,
                                       const std::vector<PuzzleBoard>& boards = {});
std::vector<uint8_t> puzzleEnterFailed(uint16_t reason);
std::vector<uint8_t> puzzlePlayerEntered(uint16_t playerCount, const PuzzlePlayer& player);
// The own money only when the leaving seat is the client's own.
std::vector<uint8_t> puzzlePlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t masterSeat);
std::vector<uint8_t> puzzleOwnPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t masterSeat,
                                         uint64_t ownMoney);
std::vector<uint8_t> puzzleGameStart();
std::vector<uint8_t> puzzleTeamChanged(uint16_t seat, uint16_t team);

// One block of a relayed landing.
struct PuzzleCell {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t colour = 0;
};
// The marble layout: the two marbles.
std::vector<uint8_t> puzzleSeatLandedPair(uint16_t seat, PuzzleCell first, PuzzleCell second);
// The column layout: the column, the bottom block's row and the colours bottom to top.
std::vector<uint8_t> puzzleSeatLandedColumn(uint16_t seat, uint8_t column, uint8_t row,
                                            std::array<uint8_t, 3> colours);

std::vector<uint8_t> puzzleGarbageRows(uint16_t rows);

struct PuzzleResultEntry {
    uint16_t seat = 0;
    uint16_t won = 0;
    uint64_t moneyAfter = 0;
};
std::vector<uint8_t> puzzleResult(const std::vector<PuzzleResultEntry>& entries);

std::vector<uint8_t> puzzleExitReserved(uint16_t seat);
std::vector<uint8_t> puzzleSeatGarbageRows(uint16_t seat, uint16_t rows);
std::vector<uint8_t> puzzleSeatToppedOut(uint16_t seat);
std::vector<uint8_t> puzzleItemMode(uint16_t on);

struct PuzzleMarker {
    uint8_t kind = 0;
    uint8_t column = 0;
    uint8_t row = 0;
};
// Up to four markers; a shorter list ends with kind 0xFF.
std::vector<uint8_t> puzzleSeatItemsPlaced(uint16_t seat, const std::vector<PuzzleMarker>& markers);

std::vector<uint8_t> puzzleExpelVoteStart(uint16_t askingSeat, uint8_t targetSeat, uint8_t asked);
std::vector<uint8_t> puzzleExpelVoteResult(uint8_t yes, uint8_t no, uint16_t targetSeat);
std::vector<uint8_t> puzzleSeatItemApplied(uint8_t seat, uint8_t kind, const std::vector<uint8_t>& data = {});
std::vector<uint8_t> puzzleSeatEffectEnded(uint8_t seat, uint8_t kind);
std::vector<uint8_t> puzzleItemFlight(uint8_t source, uint8_t target, uint8_t kind, uint8_t returned);
std::vector<uint8_t> puzzleSeatShieldUsed(uint16_t seat);

// ---- what the client sends ----

// The u16 at 6 (team, garbage rows, item mode, effect kind, vote).
uint16_t readPuzzleValue(const RecordedMessage& m);
// A landing in the client's layout: two cells (pair) or three (column,
// the blocks from the bottom up).
std::vector<PuzzleCell> readPuzzleLanding(const RecordedMessage& m, PuzzlePiece piece);
// The four entries of MsgPuzzleItemsPlaced, unused ones included.
std::vector<PuzzleMarker> readItemsPlaced(const RecordedMessage& m);
struct PuzzleItemUse {
    uint8_t target = 0;
    uint8_t kind = 0;
    uint16_t returned = 0;
};
PuzzleItemUse readItemUse(const RecordedMessage& m);
// MsgPuzzleItemApplied: the kind and its result data.
struct PuzzleItemApplied {
    uint16_t kind = 0;
    std::vector<uint8_t> data;
};
PuzzleItemApplied readItemApplied(const RecordedMessage& m);

} // namespace peer
