#pragma once
// The room's assets: the board, the card and game sprites, the nine buttons,
// the sound clips and their slots and the vote page's picture, each one call
// of the set-up. The frame's composition is pokerRoomDraw (poker_draw.h).
#include "poker/room/poker_room.h"

namespace poker {

// Board (the configuration's), sprites, buttons and sounds; 1, or 0 after
// the failing file's box.
int pokerRoomLoadAssets(PokerRoom& room, const PokerRoomConfig& config);
// The expel vote page's picture (game sprite frame 42).
void pokerRoomSetUpPictures(PokerRoom& room);

} // namespace poker
