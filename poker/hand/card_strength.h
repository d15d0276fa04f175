#pragma once
// CardStrengthTable: the sort key of every card, indexed by the PokerCardCode
// itself (suit*16 + rank). Lower is stronger: A of suit 3, 2, 1, 0, then K of
// suit 3 ... down to 2 of suit 0 (55). Entries of ranks 13-15 stay 0 and are
// never looked at.
#include <cstdint>

#include "poker/hand/card_code.h"

namespace poker {

struct CardStrengthTable {
    int32_t value[suitCount][16];
};

// Strength of a known card (see isKnownCard); meaningless for other codes.
constexpr int32_t cardStrength(PokerCardCode code)
{
    const int suit = cardSuit(code);
    const int rank = cardRank(code);
    return rank == rankAce ? 3 - suit : 59 - 4 * rank - suit;
}

// All 64 entries 0, then the 52 card values.
void cardStrengthTableBuild(CardStrengthTable& table);

} // namespace poker
