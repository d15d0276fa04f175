#pragma once
// The room's assets and drawing: the board, the card and game sprites, the
// nine buttons, the sound clips and their slots, the vote page's picture and
// the frame's composition. Each is one call of the set-up or the frame step;
// until the drawing is built they load and draw nothing.
#include "poker/room/poker_room.h"

namespace poker {

// Board, sprites, buttons and sounds; 1, or 0 after the failing file's box.
int pokerRoomLoadAssets(PokerRoom& room);
// The expel vote page's picture (game sprite frame 42).
void pokerRoomSetUpPictures(PokerRoom& room);

} // namespace poker
