#pragma once
// evaluatePokerHand names the best hand that 2 to 7 cards make, for display
// only (the own hand under the own cards, the winner's hand in the result
// box); the server decides every game.
//
// Outputs:
//   bestCards  7 bytes; entries 0-4 the cards of the hand, strongest first.
//              One pair: entry 5 a card of the pair. Two pair: entries 5 and
//              6 a card of the upper and of the lower pair. Flush: entries
//              behind the fifth may hold further cards of the suit. Entries a
//              case does not name keep what they held.
//   bestCount  number of cards that form the hand.
//   category   HandCategory.
//
// Returns true when the outputs were written. Nothing is written, and the
// result is false, for fewer than 2 or more than 7 cards, or when any card is
// not a distinct known face (a hidden card, a code outside suit 0-3 and rank
// 0-12, a card given twice). Callers set bestCount to 0 first, so such a hand
// simply has no name.
#include <cstdint>

#include "poker/hand/card_code.h"
#include "poker/hand/hand_category.h"

namespace poker {

constexpr int bestCardsSize = 7;

bool evaluatePokerHand(const PokerCardCode* cards, int n, uint8_t* bestCards, int* bestCount, int* category);

} // namespace poker
