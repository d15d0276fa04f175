#pragma once
// The parts of the room's frame, composed by gsDrawRoom in a fixed order
// over the board. They read the room's records; only the three timed
// displays end themselves while drawn.
#include "framework2d/shell/shell_state.h"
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

// The room's game sprite.
inline const fw2d::SpriteSet& gsGameSprites() { return gsRoom().gameSprites; }
// The main mouse is over the rectangle, edges included.
inline bool gsMouseIn(const RoomRect& r)
{
    const fw2d::MouseState& m = fw2d::mainMouse();
    return shared2d::rectContains(r, m.x, m.y);
}
// The pulse over a chosen or pointed card: frames 0-1-2-1, 134 ms each.
constexpr uint32_t gsPulseMs = 134;
constexpr uint32_t gsPulseFrames = 3;
// Where the chat line is typed; its frame sits 7 left and 5 above.
constexpr int32_t gsChatEditX = 8;
constexpr int32_t gsChatEditY = 556;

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
