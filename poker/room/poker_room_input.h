#pragma once
// The parts of the room input that other input files share: the answers to
// the room's popup pages and the conditions under which the own cards may
// be chosen or peeked at.
#include "poker/room/poker_room.h"

#include <cstdint>

namespace poker {

// Seconds the player has for an own decision; the countdown starts at
// countdownFrom.
constexpr uint32_t turnSeconds = 20;
constexpr uint32_t countdownFrom = 15;

// Acts on the pressed button (1 or 2) of the current popup page.
void pokerAnswerPopup(uint32_t page, int button);

// The own seat plays in a running game with the three first cards in hand
// and no open card chosen yet (the dealing animation is not looked at).
bool pokerOwnChoicePending();
// The own seat plays in a running game and holds its seven cards.
bool pokerOwnPeekPossible();
// Sends the open-card choice and stops the turn timer.
void pokerChooseOpenCard(uint16_t index);
// Leaves the room by the player's own request: at most once per room.
void pokerSendOwnLeave();

} // namespace poker
