/*
 * Runs the own board's resolve cycle, with room.resolvePhase naming the next step. afterOwnSearch
 * counts a marked step and asks for removal, removeMatched empties the cells and asks for gravity,
 * and applyGravity closes the columns and searches again, until a search marks nothing and the
 * chain is turned into attack. The chain counters gather over the whole cycle and are not reset at
 * its end, so restartChain has to run before the first search of a new landing.
 */
#include "puzzle/game/own_board.h"

#include "puzzle/game/items.h"
#include "puzzle/game/outgoing.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>

namespace puzzle {

uint32_t attackLines(const uint32_t* clearedPerStep, uint32_t steps, const AttackRule& rule, uint32_t* cleared)
{
    *cleared = 0;
    steps = std::min<uint32_t>(steps, chainStepsKept);
    if (steps == 0)
        return 0;
    uint32_t attack = 0;
    uint32_t total = 0;
    for (uint32_t i = 0; i < steps; ++i) {
        if (clearedPerStep[i] > rule.base)
            attack += clearedPerStep[i] - rule.base;
        total += clearedPerStep[i];
    }
    // Marble rule, steps clearing 5 and 4 cells: the first gives 5 - 4 = 1, the second nothing;
    // the total 9 reaches 6, so (2 + 9 - 1) / 2 = 5 is added and the attack is 6. The sum is
    // formed signed because adjust may be negative.
    if (steps >= 2 && total >= rule.totalMin)
        attack += uint32_t(int32_t(steps + total) + rule.adjust) / 2;
    *cleared = total;
    return std::min(attack, attackCap);
}

void countDownEffects(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    struct Counter {
        uint32_t* turns;
        uint16_t kind;
    } counters[] = {
        {&room.speedTurns, ItemSpeedUp},
        {&room.reverseTurns, ItemReverseKeys},
        {&room.transparentTurns, ItemTransparentDrops},
    };
    for (const Counter& c : counters) {
        if (*c.turns == 0)
            continue;
        // Only the change from 1 to 0 is reported, so an effect ends with one message. Counters at
        // 0 were skipped above, which also keeps the unsigned value from wrapping.
        if (--*c.turns == 0) {
            queueOneValue(g, MsgPuzzleEffectEnd, c.kind);
            flushMessages(g);
            g.host->drawEffectIcons();
        }
    }
}

void restartChain(PuzzleRoom& room)
{
    room.resolvePhase = PhaseFalling;
    room.attackCount = 0;
    room.chainStep = 0;
    room.clearedSinceLanding = 0;
}

void afterOwnSearch(PuzzleGame& g, bool marked, const AttackRule& rule)
{
    PuzzleRoom& room = *g.room;
    if (marked) {
        // Counts are kept for the first 128 steps only. chainStep goes on counting, and
        // attackLines cuts it back to 128 before it reads the array.
        if (room.chainStep < uint32_t(chainStepsKept))
            room.clearedPerStep[room.chainStep] = uint32_t(countFlagged(room.matchFlags));
        ++room.chainStep;
        room.resolvePhase = PhaseRemoval;
        if (room.chainStep >= 2) {
            const PuzzlePoint at = chainNumberPoint(room.matchFlags, ownChainNumberPlace(*g.layout));
            effectAdd(*g.effects, EffectOwnChain, at.x, at.y, chainNumberValue(room.chainStep));
        }
        return;
    }
    uint32_t cleared = 0;
    room.attackCount = attackLines(room.clearedPerStep, room.chainStep, rule, &cleared);
    room.clearedInStage += cleared;
    room.clearedSinceLanding += cleared;
    if (room.attackCount >= 1) {
        const PuzzlePoint at = g.effects->anchors[0];
        // The value stored is one less than the count, 0-23 for an attack of 1-24; the check above
        // keeps it from wrapping at 0.
        effectAdd(*g.effects, EffectAttack, at.x, at.y, uint16_t(room.attackCount - 1));
        room.pendingAttack += room.attackCount;
    }
}

namespace {

// A removed cell's marker goes into the first free item slot; lost when
// all are taken. True when it was kept.
bool collectMarker(PuzzleRoom& room, uint8_t& marker)
{
    // The marker is wiped before the slots are searched, so the emptied cell keeps none even when
    // no slot is free.
    const uint8_t kind = marker;
    marker = ItemNone;
    if (!isItemKind(kind))
        return false;
    for (uint8_t& slot : room.itemSlots) {
        if (slot == freeItemSlot) {
            slot = kind;
            return true;
        }
    }
    return false;
}

} // namespace

void removeMatched(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    BoardGrid& grid = ownGrid(g);
    g.host->playSound(SoundClear);
    bool collected = false;
    constexpr int32_t dc[4] = {-1, 1, 0, 0};  // left, right, below, above
    constexpr int32_t dr[4] = {0, 0, -1, 1};
    for (int32_t i = 0; i < boardCells; ++i) {
        if (room.matchFlags[i] != FlagMarked)
            continue;
        grid.colourPlane[i] = CellEmpty;
        collected |= collectMarker(room, grid.itemPlane[i]);
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t c = i % boardColumns + dc[k];
            const int32_t r = i / boardColumns + dr[k];
            // The bounds check must come first: column -1 of row 3 would give index 23, which is
            // column 7 of row 2. A transparent cell beside two marked ones is taken once, since it
            // is already empty at the second visit.
            if (!insideBoard(c, r) || cellAt(grid, c, r) != CellTransparent)
                continue;
            grid.colourPlane[cellIndex(c, r)] = CellEmpty;
            collected |= collectMarker(room, grid.itemPlane[cellIndex(c, r)]);
        }
    }
    g.host->redrawOwnBoard();
    room.resolvePhase = PhaseGravity;
    if (collected)
        g.host->drawItemSlots();
}

void applyGravity(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    applyGravityToGrid(ownGrid(g));
    // Set before the search, because a match moves the phase on to PhaseRemoval. If it is still
    // PhaseFalling afterwards the chain has ended, and clearedSinceLanding then holds the chain's
    // total for the item roll.
    room.resolvePhase = PhaseFalling;
    g.rules->clearOwnBoard(g);
    if (room.resolvePhase == PhaseFalling) {
        g.rules->nextPiece(g);
        rollItems(g, room.clearedSinceLanding);
    }
    g.host->redrawOwnBoard();
}

void topOutOwnBoard(PuzzleGame& g)
{
    PuzzleRoom& room = *g.room;
    PuzzleSeat& seat = ownSeatRecord(g);
    seat.state = SeatToppedOut;
    seat.deadRows = 0;
    // The place is read before the count drops: with four still playing, this seat gets place 4
    // and the next to top out gets 3.
    seat.place = uint16_t(room.playersInGame);
    if (room.playersInGame > 0)
        --room.playersInGame;
    killRow(seat.grid, 0);
    g.host->redrawOwnBoard();
    room.ownGameActive = 0;
    g.host->playSound(SoundDie);
}

bool ownCellOpen(PuzzleGame& g, int32_t column, int32_t row) { return cellOpen(ownGrid(g), column, row); }

void liftOwnPiece(PuzzleGame& g)
{
    constexpr int32_t tries = 3;
    for (int32_t i = 0; i < tries; ++i) {
        if (!g.rules->raisePiece(g)) {
            g.rules->nextPiece(g);
            return;
        }
    }
}

} // namespace puzzle
