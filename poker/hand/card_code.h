#pragma once
// PokerCardCode: one byte per card, suit in the high nibble (0-3, 3 the
// highest) and rank in the low nibble (0 = A, 1 = 2 ... 12 = K). Cards the
// player cannot see travel as 255.
#include <cstdint>

namespace poker {

using PokerCardCode = uint8_t;

constexpr PokerCardCode hiddenCard = 255;
constexpr int suitCount = 4;
constexpr int rankCount = 13;
constexpr int rankAce = 0;
constexpr int rankTen = 9;
constexpr int rankKing = 12;

// Frame of the card back in the card sprite set; faces are suit*13 + rank.
constexpr int cardBackFrame = 52;

constexpr PokerCardCode pokerCard(int suit, int rank)
{
    return static_cast<PokerCardCode>((suit << 4) | rank);
}
constexpr int cardSuit(PokerCardCode code) { return code >> 4; }
constexpr int cardRank(PokerCardCode code) { return code & 0x0F; }

// True for a face the player can see: suit 0-3 and rank 0-12. The hidden code
// and anything a damaged message might carry are not faces.
constexpr bool isKnownCard(PokerCardCode code)
{
    return cardSuit(code) < suitCount && cardRank(code) < rankCount;
}

// Sprite frame of a card: its face, or the back for anything that is not a face.
constexpr int cardSpriteFrame(PokerCardCode code)
{
    return isKnownCard(code) ? cardSuit(code) * rankCount + cardRank(code) : cardBackFrame;
}

} // namespace poker
