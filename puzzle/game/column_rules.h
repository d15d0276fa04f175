#pragma once
// The column client's board rules: the falling column of three blocks
// (bottom, middle, top colour; blocks above row 13 are off the board and
// neither tested, drawn nor written), the up key that cycles its colours,
// its moves and landing, the next column and the top-out, and the line
// search (straight runs of three or more in four directions) on the own
// board and on the others' small boards.
#include "puzzle/game/puzzle_game.h"

#include <cstdint>

namespace puzzle {

extern const SpeedStage columnSpeedStages[speedStageCount];

// The bottom block takes the middle colour, the middle the top, the top the
// old bottom; 1.
int cycleColumnColours(PuzzleGame& g);
int hexaMovePieceLeft(PuzzleGame& g);
int hexaMovePieceRight(PuzzleGame& g);
int hexaMovePieceDown(PuzzleGame& g);
int hexaRaisePiece(PuzzleGame& g);
void hexaLandPiece(PuzzleGame& g);
void hexaNextPiece(PuzzleGame& g);
void hexaClearOwnBoard(PuzzleGame& g);
void hexaClearSeatBoard(PuzzleGame& g, uint16_t seat);
void hexaSettleBoard(PuzzleGame& g, uint16_t seat);

} // namespace puzzle
