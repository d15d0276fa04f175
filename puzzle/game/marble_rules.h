#pragma once
// The marble client's board rules: the falling pair on the own board, its
// turns and moves, its landing with the loose marble that drops a tick
// later, the next pair and the top-out, and the group search (groups of
// three or more marbles of one colour, 4-connected) on the own board and on
// the others' small boards.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

// {dx0, dy0, dx1, dy1} by orientation: marble i lies at (column + dxi, row + dyi).
// The anchor is always the pair's lower-left cell.
extern const int32_t pairOffsets[4][4];
inline bool pairLying(uint16_t orientation) { return (orientation & 1) == 0; }

extern const SpeedStage marbleSpeedStages[speedStageCount];

int rotatePair(PuzzleGame& g);
int movePieceLeft(PuzzleGame& g);
int movePieceRight(PuzzleGame& g);
int movePieceDown(PuzzleGame& g);
// After the board was pushed up under the pair: 1 while the pair still fits.
int raisePiece(PuzzleGame& g);
void landPiece(PuzzleGame& g);
// Phase 3: the loose marble drops onto the stack below it.
void dropLooseMarble(PuzzleGame& g);
void nextPiece(PuzzleGame& g);
void clearOwnBoard(PuzzleGame& g);
void clearSeatBoard(PuzzleGame& g, uint16_t seat);
void settleBoard(PuzzleGame& g, uint16_t seat);

} // namespace puzzle
