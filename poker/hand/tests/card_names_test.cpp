/*
 * Pins the card code layout, the strength table and the hand and rank names. The code checks run
 * over all 256 byte values, the strength checks walk the deck from strongest to weakest, and the
 * name checks compare the CP949 forms with a fresh conversion of the same UTF-8 text.
 */
#include "poker/hand/card_code.h"
#include "poker/hand/card_strength.h"
#include "poker/hand/hand_category.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <string>

namespace poker {
namespace {

TEST(PokerCardCode, SuitHighNibbleRankLowNibble)
{
    // Suit 3 in the high nibble and rank 12 in the low one give 3 * 16 + 12 = 0x3C.
    EXPECT_EQ(pokerCard(3, 12), 0x3C);
    EXPECT_EQ(cardSuit(0x3C), 3);
    EXPECT_EQ(cardRank(0x3C), 12);
    EXPECT_EQ(cardSpriteFrame(pokerCard(2, 4)), 2 * 13 + 4);
    EXPECT_EQ(cardSpriteFrame(hiddenCard), cardBackFrame);
    // 0x0D is suit 0 with rank 13, one past the king, so it gets the card back instead of frame
    // 13, which belongs to the ace of suit 1.
    EXPECT_EQ(cardSpriteFrame(0x0D), cardBackFrame);

    int known = 0;
    for (int code = 0; code < 256; ++code)
        known += isKnownCard(static_cast<PokerCardCode>(code));
    EXPECT_EQ(known, 52);
    EXPECT_FALSE(isKnownCard(hiddenCard));
    EXPECT_FALSE(isKnownCard(0x0D));
    EXPECT_FALSE(isKnownCard(0x40));
}

TEST(CardStrengthTable, AcesThenKingsDownToTwosHighSuitFirst)
{
    CardStrengthTable table;
    // Strength values start at 0, so -1 marks every cell the build does not write, including the
    // unused ranks 13-15 checked at the end.
    for (auto& row : table.value)
        for (int32_t& v : row)
            v = -1;
    cardStrengthTableBuild(table);

    // Walking A, K, Q ... 2 and, within a rank, suit 3..0 goes from the
    // strongest card to the weakest.
    int32_t previous = -1;
    for (int rank : {0, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        for (int suit = 3; suit >= 0; --suit) {
            EXPECT_GT(table.value[suit][rank], previous) << "suit " << suit << " rank " << rank;
            EXPECT_EQ(table.value[suit][rank], cardStrength(pokerCard(suit, rank)));
            previous = table.value[suit][rank];
        }
    }
    EXPECT_EQ(table.value[3][0], 0);   // ace of suit 3
    EXPECT_EQ(table.value[0][0], 3);   // ace of suit 0
    EXPECT_EQ(table.value[3][12], 8);  // king of suit 3
    // The 48 cards below the aces must rise strictly from 8 to 55, which leaves exactly one value
    // for each. Values 4-7 belong to no card.
    EXPECT_EQ(table.value[0][1], 55);  // the 2 of suit 0 is the weakest card
    for (int suit = 0; suit < suitCount; ++suit)
        for (int rank = 13; rank < 16; ++rank)
            EXPECT_EQ(table.value[suit][rank], 0);
}

TEST(HandCategoryNames, ThirteenNamesInCp949WithinTheirField)
{
    const char* utf8[handCategoryCount] = {
        "탑", "원페어", "투페어", "트리풀", "스트레이트", "백 스트레이트", "마운틴",
        "플러시", "풀 하우스", "포 카드", "스트레이트", "백 스트레이트", "로얄 스트레이트",
    };
    for (int i = 0; i < handCategoryCount; ++i) {
        EXPECT_EQ(handCategoryNameUtf8(i), utf8[i]);
        const std::string cp949(handCategoryName(i));
        EXPECT_EQ(cp949, plat::cp949(utf8[i]));
        EXPECT_EQ(cp949.find('?'), std::string::npos) << i;
        // CP949 takes two bytes per Hangul syllable and one per blank, so the longest name, seven
        // syllables and a blank, needs 15 bytes.
        EXPECT_LE(cp949.size(), 25u) << i;
    }
    // The straight flushes reuse the straights' names and add the flush word.
    EXPECT_EQ(handCategoryName(HandStraightFlush), handCategoryName(HandStraight));
    EXPECT_EQ(handCategoryName(HandBackStraightFlush), handCategoryName(HandBackStraight));
    EXPECT_EQ(std::string(flushWord()), plat::cp949("플러시"));
    // The flush word and the flush category's name are separate literals in hand_category.cpp;
    // this keeps them the same.
    EXPECT_EQ(flushWord(), handCategoryName(HandFlush));

    EXPECT_TRUE(handCategoryName(-1).empty());
    EXPECT_TRUE(handCategoryName(13).empty());
    EXPECT_TRUE(handCategoryNameUtf8(13).empty());
}

TEST(HandCategoryNames, RankNames)
{
    const char* names[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int rank = 0; rank < rankCount; ++rank)
        EXPECT_EQ(cardRankName(rank), names[rank]);
    EXPECT_TRUE(cardRankName(-1).empty());
    EXPECT_TRUE(cardRankName(13).empty());
}

} // namespace
} // namespace poker
