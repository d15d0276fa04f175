#pragma once
// The partial redraws that the rules, the tick, the messages and the items
// ask for after a change: each repaints one area and presents only that
// rectangle, so that a tick never redraws the whole screen. They share one
// guard: nothing is drawn unless the own play is on screen (ownPlayOnScreen);
// the seat redraws also do nothing for the own seat and for an empty seat.
// What they skip, the next whole frame draws. The column client's hexa...
// versions are these with the column look.
#include "puzzle/draw/puzzle_scene.h"

#include <cstdint>

namespace puzzle {

// The own board: cells, links, markers and the falling piece, with the
// moving pictures over it.
void redrawOwnBoard(const PuzzleScene& scene);
// Another seat's small board: cells, markers and a topped-out seat's place.
void redrawSeatBoard(const PuzzleScene& scene, uint16_t seat);
// The next-piece box on the board image, with the moving pictures over it.
void drawNextPiece(const PuzzleScene& scene);
// The item slots and the first item's text.
void drawItemSlots(const PuzzleScene& scene);
// The AttackGauge on the board image.
void drawAttackGauge(const PuzzleScene& scene);
// The own effect and shield icons.
void drawEffectIcons(const PuzzleScene& scene);
// Another seat's effect and shield icons.
void drawSeatBox(const PuzzleScene& scene, uint16_t seat);

} // namespace puzzle
