#pragma once
// The player's side of the room: the decision timer with its countdown and
// automatic answers, the card choice, the decision popup's answers, and the
// room's click and key hook and cursor hook.
#include <cstdint>

namespace gostop {

// Once per room frame: the countdown lines from 10 s, the automatic answer
// at 15 s.
void gsDecisionTick();
// The own player chose a hand card: three of its month in the hand open
// the decision popup (play them at once, or declare first), any other card
// is played.
void gsChooseCard(uint8_t card);
// A play (flag 1: the three cards of the month) goes out and the timer stops.
void gsSendPlay(uint8_t allThree, uint8_t card);
// The answer of the decision popup's first (yes, go) or second (no, stop)
// button; the popup closes.
void gsAnswerDecision(bool first);
// The answer of a room popup page's button.
void gsAnswerPage(uint32_t page, int button);

// The room's click and key hook.
void gsRoomInput();
// The room's message hook: the hand cursor over chat lines and seats.
void gsRoomCursor();

} // namespace gostop
