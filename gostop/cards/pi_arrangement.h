#pragma once
// The order of a pi pile for its drawing in rows of five points: the first
// row should end on a card at exactly five points, and the second likewise,
// so that no double or triple pi straddles a row's end. The arrangement
// swaps a single pi forward into the place of the card that would straddle
// and starts over. With several double pi and the triple pi those swaps can
// undo each other for ever; there the pile takes another order that keeps
// the first row, and then the second, at exactly five points where some
// cards of the pile add up to five.
#include <cstdint>

namespace gostop {

// Arranges count codes in place by their piValueTable points.
void arrangePiCards(uint8_t* pile, int32_t count);

// The swapping rule alone: false (the pile left as the last swap made it)
// when it came back to an order it had already had, that is, when it would
// swap for ever.
bool arrangePiCardsBySwaps(uint8_t* pile, int32_t count);

} // namespace gostop
