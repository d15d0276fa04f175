#pragma once
// The own board's resolve cycle, shared by both rule sets: the effect
// counters counted down at a landing, the chain bookkeeping after each
// search (the step's count and chain number, or the attack of the finished
// chain), the removal and gravity steps, and the top-out.
#include "puzzle/game/board_grid.h"
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

// How a rule set turns the cells cleared in each chain step into attack:
// each step above `base` cells gives the cells beyond it; a chain of two or
// more steps clearing `totalMin` cells or more adds (steps + total + adjust) / 2.
struct AttackRule {
    uint32_t base;
    uint32_t totalMin;
    int32_t adjust;
};
constexpr AttackRule marbleAttack{4, 6, -1};
constexpr AttackRule columnAttack{3, 5, 0};
constexpr uint32_t attackCap = 24;

// The attack of a chain of `steps` steps; also adds the cleared cells to the
// stage and landing counts (`cleared` receives the total).
uint32_t attackLines(const uint32_t* clearedPerStep, uint32_t steps, const AttackRule& rule, uint32_t* cleared);

// Each effect counter above 0 drops by one; one that runs out is reported
// (flushed at once) and the own effect icons are redrawn.
void countDownEffects(PuzzleGame& g);

// After a search of the own board: a marked step is counted (phase 1, the
// chain number from the second step on); nothing marked ends the chain with
// its attack.
void afterOwnSearch(PuzzleGame& g, bool marked, const AttackRule& rule);

// The chain counters restart for a new landing.
void restartChain(PuzzleRoom& room);

// Phase 1: the marked cells and the transparent pieces beside them go; their
// markers move into the item slots.
void removeMatched(PuzzleGame& g);
// Phase 2: the columns close up, then the next search; at the chain's end
// the next piece and the item roll.
void applyGravity(PuzzleGame& g);

// The own board is full: after the landing and top-out messages and the
// piece written into the start cells.
void topOutOwnBoard(PuzzleGame& g);

// The own board was pushed up under the piece (garbage rows, items 7 and 8):
// the piece is lifted out, up to three rows, and the next one comes when it
// no longer fits.
void liftOwnPiece(PuzzleGame& g);

} // namespace puzzle
