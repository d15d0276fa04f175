#pragma once
// The records of the six-seat puzzle room that both puzzle clients share:
// the room with its six seats, the boards (a colour plane and an item plane
// of 8 columns by 14 rows each), the falling piece and the resolve state of
// the own board, the items and the expel vote. The room screen keeps its
// images, sprites, buttons, chat controls and sounds in a record of its own
// beside this one; everything here is plain data that the rules, the tick
// and the message handlers change and that a test can make fresh.
//
// The marble client's piece is a pair (two colours and an orientation), the
// column client's a column of three blocks (three colours, no orientation):
// the record holds room for three colours and the marble client's drop
// fields; the column rules leave what they do not use alone.
#include <cstdint>

namespace puzzle {

constexpr int32_t seatCount = 6;
constexpr int32_t boardColumns = 8;
constexpr int32_t boardRows = 14;
constexpr int32_t boardCells = boardColumns * boardRows;  // 112
constexpr int32_t topRow = boardRows - 1;
// A new piece starts with its anchor here.
constexpr int32_t startColumn = 3;
constexpr int32_t startRow = topRow;

constexpr uint16_t noSeat = 0xFFFF;
constexpr uint32_t noSwapTarget = 255;
constexpr int32_t nameFieldSize = 14;  // 13 characters and a NUL
constexpr int32_t chatTextSize = 128;
constexpr int32_t itemSlotCount = 12;
constexpr int32_t chainStepsKept = 128;
constexpr int32_t itemResultSize = 256;
// Rows 0-8 of a board: what an ItemSwapFields exchanges.
constexpr int32_t swapRows = 9;
constexpr int32_t swapCells = swapRows * boardColumns;  // 72
constexpr uint32_t swapResultLength = 2 * swapCells;    // 144
constexpr uint32_t endCountdownStart = 72;               // ticks
constexpr int32_t allRowsDead = boardRows;

inline constexpr int32_t cellIndex(int32_t column, int32_t row) { return row * boardColumns + column; }
inline constexpr bool insideBoard(int32_t column, int32_t row)
{
    return column >= 0 && column < boardColumns && row >= 0 && row < boardRows;
}

// What a cell of the colour plane holds.
enum CellCode : uint8_t {
    CellEmpty = 0,
    // 1-6: the six colours
    CellTransparent = 7,  // garbage rows and transparent pieces
    CellDead = 8,         // a topped-out board
};
constexpr uint8_t colourCount = 6;
constexpr uint8_t lastCellCode = CellDead;
inline constexpr bool isColour(uint8_t c) { return c >= 1 && c <= colourCount; }

// An item marker on a cell, an item in a slot, in a flight or a message.
enum ItemKind : uint8_t {
    ItemNone = 0,
    ItemLineRemove = 1,
    ItemTeamLineRemove = 2,
    ItemColourRemove = 3,
    ItemTransparentRemove = 4,
    ItemFieldClear = 5,
    ItemReturnShield = 6,
    ItemLineAdd = 7,
    ItemTeamLineAdd = 8,
    ItemAllTransparent = 9,
    ItemColourTransparent = 10,
    ItemTeamColourTransparent = 11,
    ItemReverseKeys = 12,
    ItemSpeedUp = 13,
    ItemMarkersRemove = 14,
    ItemTransparentDrops = 15,
    ItemSwapFields = 16,
};
constexpr uint8_t lastItemKind = ItemSwapFields;
constexpr uint8_t freeItemSlot = 255;
inline constexpr bool isItemKind(uint32_t k) { return k >= 1 && k <= lastItemKind; }
// Board bytes from outside keep to the codes and kinds a board holds; others are stored as 0.
inline constexpr uint8_t cellFromWire(uint8_t c) { return c <= lastCellCode ? c : uint8_t(CellEmpty); }
inline constexpr uint8_t markerFromWire(uint8_t k) { return k <= lastItemKind ? k : uint8_t(ItemNone); }

enum PuzzleSeatState : uint16_t {
    SeatWatching = 0,
    SeatPlaying = 1,
    SeatToppedOut = 2,
    SeatPractice = 3,
};

// 0 no team, 1-3.
using TeamNumber = uint16_t;
constexpr int32_t teamCount = 4;

enum ResolvePhase : uint32_t {
    PhaseFalling = 0,  // the piece falls
    PhaseRemoval = 1,  // marked cells are to be removed
    PhaseGravity = 2,  // the columns close up, then the next search
    PhaseDrop = 3,     // a loose marble of a landed pair drops (marble client only)
};

// The room's sound slots.
enum PuzzleSound : int {
    SoundSpace = 0,       // the space key drops the piece
    SoundExtraUp = 1,     // garbage rows arrive on the own board
    SoundClear = 2,       // matched cells are removed from the own board
    SoundDie = 3,         // a seat tops out
    SoundAlarm = 4,       // loaded, never played
    SoundWin = 5,         // the result arrives
    SoundItemWing = 6,    // an item flight starts
    SoundItemReturn = 7,  // a return shield catches an item
    puzzleSoundCount = 8,
};

// A seat's field: the colour plane (CellCode) and, directly after it, the
// item plane (ItemKind markers, 0 none), cell index row * 8 + column, row 0
// at the bottom.
struct BoardGrid {
    uint8_t colourPlane[boardCells];
    uint8_t itemPlane[boardCells];
};

struct PuzzleSeat {
    uint16_t seatNumber;  // noSeat when empty
    char id[nameFieldSize];
    char name[nameFieldSize];
    uint64_t money;  // units of 100 won
    uint16_t state;  // PuzzleSeatState
    uint16_t level;
    uint16_t sex;  // 1 male
    uint16_t avatarCodes[6];  // body, face, hair, clothes, pants, accessory
    BoardGrid grid;
    TeamNumber team;
    uint16_t place;    // finishing place given at the top-out
    int32_t deadRows;  // rows of a topped-out board already dead; allRowsDead = all
    uint32_t games;
    uint32_t wins;
    uint32_t resultWon;
    uint64_t moneyChange;  // units of 100 won
    uint32_t moneyRose;
    uint32_t speedMark;        // ItemSpeedUp works on this other seat
    uint32_t reverseMark;      // ItemReverseKeys
    uint32_t transparentMark;  // ItemTransparentDrops
    uint32_t shieldCount;      // ItemReturnShield, 0-5
};

// The room's game state, in the order of the room record (the screen's
// images, buttons, chat controls and sounds live in the room screen's record).
struct PuzzleRoom {
    uint16_t exitReserved;
    // 1 from the game start until the own board tops out or the game ends.
    uint16_t ownGameActive;
    uint32_t chatActive;
    char chatText[chatTextSize];
    uint16_t gameRunning;  // also during the end-of-game countdown
    uint16_t itemPlay;
    uint32_t fullRedraw;
    uint16_t ownSeat;     // noSeat before the room data arrived
    uint16_t masterSeat;  // noSeat before the room data arrived
    uint32_t playerCount;
    PuzzleSeat seats[seatCount];
    uint32_t leaveSent;
    uint32_t playersInGame;
    // The falling piece: the marble pair's first and second colour, or the
    // column's bottom, middle and top colour.
    uint16_t pieceColours[3];
    uint16_t orientation;  // the pair's, 0-3
    int32_t pieceColumn;
    int32_t pieceRow;
    uint16_t nextColours[3];
    uint32_t resolvePhase;  // ResolvePhase
    uint32_t attackCount;
    uint32_t clearedPerStep[chainStepsKept];
    uint32_t chainStep;
    uint32_t fallDelay;    // ticks between two one-row falls
    uint32_t fallCounter;  // ticks since the last fall
    uint32_t speedStage;   // 0-18
    uint32_t clearedInStage;
    uint32_t clearedSinceLanding;
    uint32_t stageStart;  // clock of the stage's beginning
    uint32_t endCountdown;
    uint32_t endCountdownTicks;
    uint8_t itemSlots[itemSlotCount];  // ItemSlots: slot 0 is the item in use; freeItemSlot
    uint8_t itemResult[itemResultSize];
    uint32_t itemResultLength;
    uint32_t speedTurns;
    uint32_t reverseTurns;
    uint32_t transparentTurns;
    uint32_t swapTarget;  // noSwapTarget when no own ItemSwapFields flies
    uint8_t swapColours[swapCells];
    uint8_t swapItems[swapCells];
    uint16_t voteRunning;
    uint16_t voteTargetLook[7];  // level, sex, body, face, hair, clothes, accessory
    char voteTargetId[nameFieldSize];
    char voteTargetName[nameFieldSize];
    uint32_t voteStart;
    // The marble client's landed pair and its loose marble.
    int32_t landedColumn[2];
    int32_t landedRow[2];
    uint32_t looseMarble;
    uint32_t looseColour;
    uint32_t matchFlags[boardCells];  // 0 untouched, 2 seed or start cell, 1 marked
    uint32_t pendingAttack;
    uint32_t attackGauge;  // AttackGauge marks shown, 0-8
    int32_t expelRequestsLeft;
    // Games started in this room, and the one during which the reservation
    // question came up: a yes that comes after that game ended leaves now.
    uint32_t gamesStarted;
    uint32_t reserveAskedIn;
};

inline bool seatOccupied(const PuzzleRoom& room, uint32_t seat)
{
    return seat < uint32_t(seatCount) && room.seats[seat].seatNumber != noSeat;
}
inline bool hasOwnSeat(const PuzzleRoom& room) { return room.ownSeat < seatCount; }
// The own seat plays (1) or practises (3).
bool ownBoardInPlay(const PuzzleRoom& room);

// The screen slot of a seat: 0 for the own seat (the big board), then 1-5
// counting forward from it; without an own seat, from seat 0.
int32_t seatScreenSlot(const PuzzleRoom& room, uint32_t seat);
// The seat shown in a screen slot.
int32_t seatInScreenSlot(const PuzzleRoom& room, int32_t slot);

} // namespace puzzle
