#pragma once
// One 62 ms tick of the own game: the end-of-game countdown, the dead rows of
// topped-out boards, the attack gauge, the speed stages with the fall delay,
// and one step of the own board's resolve phase (fall, loose-marble drop,
// removal, gravity). Both clients run it with their own rules; the room
// calls it once per frame and, to let the own board come to rest before a
// message or an item meets it, more often through resolveToRest.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

// The longest a resolve-to-rest loop runs: well above the longest chain a
// board of 112 cells can hold (a step clears at least three and takes two
// ticks).
constexpr int32_t restTickLimit = 256;
constexpr uint32_t restWaitMs = 20;

void puzzleGameTick(PuzzleGame& g);
// The column client's tick: the same steps with the column rules (its
// speed table, no drop phase), which the game's rules carry.
inline void hexaGameTick(PuzzleGame& g) { puzzleGameTick(g); }

// 1 when the own player may start a game now (teamStartRule), else 0.
int canStartGame(const PuzzleRoom& room);

// True while a tick can move the own board's resolve phase on: a game runs,
// no end countdown, the own seat plays or practises.
bool ownBoardCanResolve(const PuzzleRoom& room);
// Own-game ticks with 20 ms busy waits until the resolve phase is 0; only
// while a tick can advance it, and at most restTickLimit ticks.
void resolveToRest(PuzzleGame& g);

} // namespace puzzle
