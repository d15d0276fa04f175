#pragma once
// The seat panels of the room screen: each occupied seat's panel frame,
// seat number, ID, level badge, record and money (the own seat also its
// class name, team mark and chosen team button), the avatars and, between
// games, the waiting pictures, and the room master's mark. Texts are drawn
// in the current drawing pass.
#include "puzzle/draw/board_draw.h"

namespace puzzle {

// Every occupied seat's panel and avatar, while the own seat is seated
// (the column client's hexaDrawSeatPanel is this with its look).
void drawSeatPanel(const PuzzleScene& scene);

// The panel of the seat in a screen slot without its avatar: frame, label,
// texts, badge and the master's mark (the scene under the moving pictures
// repaints these for the lower small boards).
void drawPanelOfSlot(const PuzzleScene& scene, int32_t slot, Blit blit);

} // namespace puzzle
