#pragma once
// What the puzzle rules work on and how they reach the outside. A
// PuzzleGame names the room's records, the rule set of the client (the
// marble pair or the block column) and the host: the room screen binds the
// host to the send buffer, the sound events and its partial redraws; tests
// record what the rules ask of it. The clock and the random numbers are the
// platform's (tests install a manual clock and scripted numbers).
#include "puzzle/game/puzzle_effects.h"
#include "puzzle/game/puzzle_layout.h"
#include "puzzle/game/puzzle_room.h"

#include <cstdint>

namespace puzzle {

class PuzzleHost {
public:
    virtual ~PuzzleHost() = default;
    // A whole outgoing message (header included) into the send buffer; it
    // leaves with the next flush.
    virtual void queueMessage(const uint8_t* message, uint32_t length) = 0;
    // Sends everything queued.
    virtual void flushMessages() = 0;
    virtual void playSound(int slot) = 0;
    // The partial redraws; each repaints one area and presents it.
    virtual void redrawOwnBoard() = 0;
    virtual void redrawSeatBoard(uint16_t seat) = 0;
    virtual void drawNextPiece() = 0;
    virtual void drawItemSlots() = 0;
    virtual void drawAttackGauge() = 0;
    virtual void drawEffectIcons() = 0;
    virtual void drawSeatBox(uint16_t seat) = 0;
    // One frame of the moving pictures.
    virtual void drawAnimationLayer() = 0;
    // Returns when `ms` milliseconds of the clock have passed.
    virtual void busyWait(uint32_t ms) = 0;
};

struct SpeedStage {
    uint32_t clearedTarget;
    uint32_t timeMs;
    uint32_t fallDelay;  // ticks
};
constexpr int32_t speedStageCount = 19;

struct PuzzleGame;

// What differs between the two clients' rules. Everything else (the tick,
// the removal and gravity steps, the items) is shared and calls these.
struct PuzzleRules {
    const SpeedStage* speedStages;  // speedStageCount entries
    int32_t pieceBlocks;            // 2 marbles or 3 blocks
    // The up key: the pair turns, the column cycles its colours; 1 when it did.
    int (*turnPiece)(PuzzleGame&);
    int (*movePieceLeft)(PuzzleGame&);
    int (*movePieceRight)(PuzzleGame&);
    int (*movePieceDown)(PuzzleGame&);
    void (*landPiece)(PuzzleGame&);
    void (*nextPiece)(PuzzleGame&);
    int (*raisePiece)(PuzzleGame&);
    // Phase 3, the loose marble's drop; null where a piece never hangs.
    void (*dropLoosePiece)(PuzzleGame&);
    // One match search on the own board with its chain bookkeeping.
    void (*clearOwnBoard)(PuzzleGame&);
    void (*clearSeatBoard)(PuzzleGame&, uint16_t seat);
    void (*settleBoard)(PuzzleGame&, uint16_t seat);
    // The falling piece back at its start (after an own ItemSwapFields).
    void (*pieceToStart)(PuzzleRoom&);
};

const PuzzleRules& marbleRules();
const PuzzleRules& columnRules();

struct PuzzleGame {
    PuzzleRoom* room = nullptr;
    PuzzleLayout* layout = nullptr;
    PuzzleEffects* effects = nullptr;
    const PuzzleRules* rules = &marbleRules();
    PuzzleHost* host = nullptr;
};

// The own seat's record and board; only called while the room has an own seat.
inline PuzzleSeat& ownSeatRecord(PuzzleGame& g) { return g.room->seats[g.room->ownSeat]; }
inline BoardGrid& ownGrid(PuzzleGame& g) { return ownSeatRecord(g).grid; }
// cellOpen on the own board.
bool ownCellOpen(PuzzleGame& g, int32_t column, int32_t row);

} // namespace puzzle
