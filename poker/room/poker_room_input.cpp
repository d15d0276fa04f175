#include "poker/room/poker_handlers.h"

namespace poker {

// Stand-ins: the room input (buttons, keys, the open-card choice, the peek,
// the chat line, popup answers) and the turn timer's countdown and default
// answers come with the room input. Until then the player answers nothing
// and the timer only keeps its kind.
void pokerRoomInput() {}

void pokerTurnTimerTick() {}

} // namespace poker
