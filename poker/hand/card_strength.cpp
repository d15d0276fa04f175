/*
 * Computes each card's sort key ahead of use, into a table.
 */
#include "poker/hand/card_strength.h"

namespace poker {

void cardStrengthTableBuild(CardStrengthTable& table)
{
    // Columns 13-15 get their value only here.
    for (auto& row : table.value)
        for (int32_t& v : row)
            v = 0;
    for (int suit = 0; suit < suitCount; ++suit)
        for (int rank = 0; rank < rankCount; ++rank)
            table.value[suit][rank] = cardStrength(pokerCard(suit, rank));
}

} // namespace poker
