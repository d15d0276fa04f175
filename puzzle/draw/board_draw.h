#pragma once
// The pieces of the room screen that the whole frame, the partial redraws
// and the scene under the moving pictures share: the boards with their
// cells, links and item markers, the falling and the next piece, the place
// pictures and results, the attack gauge, the item slots and the effect and
// shield icons. Each draws with the given blit and does not present.
#include "puzzle/draw/puzzle_scene.h"

#include <cstdint>

namespace puzzle {

// A popup page is up (neither none nor the hidden page 0).
bool popupPageShown();
// The own play is on screen: a game runs without its end countdown, the own
// seat plays or practises and no popup page is up. The partial redraws and
// the moving pictures draw only then; the next whole frame shows the rest.
bool ownPlayOnScreen(const PuzzleRoom& room);

// Opens a drawing pass (transparent text background) unless one is open,
// and closes only the pass it opened.
class DrawPass {
public:
    DrawPass();
    ~DrawPass();
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;

private:
    bool mine_;
};

// Opaque over the whole target, or inside the sprite clip rectangle.
enum class Blit : uint8_t { Whole, Clipped };

void drawPicture(const PuzzleScene& scene, Blit blit, int32_t x, int32_t y, int32_t frame);

// The top-left corner of a cell's picture; row 0 is the bottom row.
PuzzlePoint ownCellPoint(const PuzzleLayout& layout, int32_t column, int32_t row);
PuzzlePoint smallCellPoint(const PuzzleLayout& layout, int32_t slot, int32_t column, int32_t row);

// The own board's cells, then the links of equal neighbours (marble room),
// then the item markers.
void drawOwnCells(const PuzzleScene& scene, Blit blit);
// The falling piece shows while the own game runs without an end countdown,
// the own seat plays or practises, the piece falls (phase 0) and no own swap
// is on its way.
bool fallingPieceShown(const PuzzleRoom& room);
// The falling piece, when it shows; parts above the top row are left out.
void drawFallingPiece(const PuzzleScene& scene, Blit blit);
// The next piece in the next-piece box.
void drawNextPieceCells(const PuzzleScene& scene, Blit blit);
// Another seat's cells and item markers in its small board.
void drawSmallCells(const PuzzleScene& scene, int32_t slot, Blit blit);
// A topped-out seat's finishing place on its board.
void drawPlacePicture(const PuzzleScene& scene, int32_t slot, Blit blit);
// The end-of-game result on a board: place, backdrop, panel and money change.
void drawResult(const PuzzleScene& scene, int32_t slot);
// The AttackGauge marks, bottom up.
void drawGaugeMarks(const PuzzleScene& scene);
// The own items from the first slot, and the first item's text.
void drawItemSlotIcons(const PuzzleScene& scene);
// The own effect icons in force and one icon per return shield.
void drawOwnIcons(const PuzzleScene& scene);
// Another seat's effect icons and shields in its two icon boxes.
void drawSeatIcons(const PuzzleScene& scene, int32_t slot, Blit blit);

// The occupied seat shown in a screen slot, or noSeat.
uint16_t seatOfSlot(const PuzzleRoom& room, int32_t slot);
// The seat takes part in the game (plays, topped out or practises).
bool seatInGame(const PuzzleSeat& seat);

} // namespace puzzle
