#include "poker/room/poker_room_assets.h"

namespace poker {

// Stand-ins: the assets and the drawing of the room come with the room's
// drawing; the model and the messages run without them.
int pokerRoomLoadAssets(PokerRoom&) { return 1; }

void pokerRoomSetUpPictures(PokerRoom&) {}

void pokerRoomDraw() {}

} // namespace poker
