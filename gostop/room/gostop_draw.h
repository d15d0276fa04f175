#pragma once
// The parts of the room's frame, composed by gsDrawRoom in a fixed order
// over the board. They read the room's records; only the three timed
// displays end themselves while drawn.
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_room.h"

#include <cstdint>

namespace gostop {

void gsDrawDeclareButtonBase();
void gsDrawTurnMarker();
void gsDrawSeatPanels();
void gsDrawPiles();
void gsDrawSeatBadges();
void gsDrawHandHints();
void gsDrawRevealBox();
void gsDrawBanner();
void gsDrawDecisionPopup();
void gsDrawResultBox();
void gsDrawDeclareButton();

// Text helpers of the drawing pass: colours as (red, green, blue), texts in
// CP949 with the current font.
void gsTextColour(uint8_t r, uint8_t g, uint8_t b);
void gsTextAt(int32_t x, int32_t y, const char* text);
// Formats into a 256-byte buffer (cut there) and writes it at (x, y); the
// format is always the program's own.
void textOutf(int32_t x, int32_t y, const char* formatCp949, ...) __attribute__((format(printf, 3, 4)));
// A card of a set at a point, from the room's card sprite.
void gsDrawCard(int32_t x, int32_t y, uint8_t code, int32_t set);
// The card set of a seat's display position.
int32_t gsSetOfSeat(int32_t seat);
// The own hand is being slid into order (it is not drawn in place).
bool gsHandSortRunning();
// A pile of a seat is in flight (it is not drawn in place).
bool gsPileInFlight(int32_t seat, int32_t kind);

// The card sprite on the back buffer: the flights' canvas in the program.
class SpriteCardCanvas : public CardCanvas {
public:
    void drawCard(int32_t x, int32_t y, uint8_t code, int32_t set) override { gsDrawCard(x, y, code, set); }
};

} // namespace gostop
