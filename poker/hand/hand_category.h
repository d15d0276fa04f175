#pragma once
// HandCategory and the names the room shows for hands and ranks. The order of
// the values is the order of strength as the room ranks hands: the back
// straight (A-5-4-3-2) above an ordinary straight, the mountain (A-K-Q-J-10)
// above both, and the straight flushes in the same order.
#include <cstdint>
#include <string_view>

namespace poker {

enum HandCategory : int32_t {
    HandTop = 0,              // no pair (high card)
    HandOnePair = 1,
    HandTwoPair = 2,
    HandThreeOfAKind = 3,
    HandStraight = 4,
    HandBackStraight = 5,     // A-5-4-3-2
    HandMountain = 6,         // A-K-Q-J-10
    HandFlush = 7,
    HandFullHouse = 8,
    HandFourOfAKind = 9,
    HandStraightFlush = 10,
    HandBackStraightFlush = 11,
    HandRoyalStraightFlush = 12,
};

constexpr int handCategoryCount = 13;

// The straight flushes are named by their straight's name followed by the
// flush word on a second line or after a blank.
constexpr bool isStraightFlush(int category)
{
    return category >= HandStraightFlush && category <= HandRoyalStraightFlush;
}

// Hand names as UTF-8 (the source form) and as the CP949 bytes the room draws
// and writes into its texts. Empty for a value outside 0-12.
std::string_view handCategoryNameUtf8(int category);
std::string_view handCategoryName(int category);

// The word that follows a straight flush's name.
std::string_view flushWordUtf8();
std::string_view flushWord();

// Rank labels by rank 0-12 ("A", "2" ... "10", "J", "Q", "K"); plain ASCII, so
// the same bytes in either encoding. Empty for a rank outside 0-12.
std::string_view cardRankName(int rank);

} // namespace poker
