// Card codes: kinds, pi points, sprite frames and which bytes name a card.
#include "gostop/cards/card_code.h"

#include <gtest/gtest.h>

namespace gostop {
namespace {

TEST(GostopCardCode, KindsAndPointsOfEveryMonth)
{
    struct Row {
        uint8_t code;
        int32_t kind;
        int32_t points;
    };
    // The high four bits of a code are the month and the low four the card within it, so 0xA1 is
    // the second card of month 0xA. Points are kept apart from the kind: 0x80 is a yeol card and
    // still carries 2 pi points.
    const Row rows[] = {
        {0x00, CardGwang, 0}, {0x01, CardTti, 0},  {0x02, CardPi, 1},    {0x03, CardPi, 1},
        {0x10, CardYeol, 0},  {0x11, CardTti, 0},  {0x70, CardGwang, 0}, {0x71, CardYeol, 0},
        {0x80, CardYeol, 2},  {0x81, CardTti, 0},  {0x82, CardPi, 1},    {0xA0, CardGwang, 0},
        {0xA1, CardPi, 2},    {0xB0, CardGwang, 0}, {0xB1, CardYeol, 0}, {0xB2, CardTti, 0},
        {0xB3, CardPi, 2},    {0xC0, CardPi, 1},   {0xC1, CardPi, 2},    {0xC2, CardPi, 3},
        {0xFF, CardPi, 1},  // no card reads as pi, as every byte outside the table does
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cardKindTable[r.code], r.kind) << std::hex << int(r.code);
        EXPECT_EQ(piValueTable[r.code], r.points) << std::hex << int(r.code);
    }
    int gwang = 0, yeol = 0, tti = 0, pi = 0;
    for (int month = 0; month < 12; ++month)
        for (int i = 0; i < 4; ++i) {
            // Twelve months of four cards run from 0x00 to 0xB3. The bonus codes at 0xC0 stay out
            // of the count, so the four totals below add up to 48.
            int32_t kind = cardKindTable[size_t(month * 16 + i)];
            gwang += kind == CardGwang;
            yeol += kind == CardYeol;
            tti += kind == CardTti;
            pi += kind == CardPi;
        }
    EXPECT_EQ(gwang, 5);
    EXPECT_EQ(yeol, 9);
    EXPECT_EQ(tti, 10);
    EXPECT_EQ(pi, 24);
}

TEST(GostopCardCode, SpriteFrames)
{
    struct Row {
        uint8_t code;
        int32_t big;
        int32_t frame;
    };
    // A month card's frame is month * 4 + index, so 0x13 gives 7. The big set starts 53 frames
    // later: 0xB3 is 47 small and 100 big.
    const Row rows[] = {
        {0x00, 0, 0}, {0x13, 0, 7}, {0xB3, 0, 47}, {0xC0, 0, 48}, {0xC2, 0, 50}, {0xFF, 0, 51},
        {0x00, 1, 53}, {0xB3, 1, 100}, {0xC0, 1, 101}, {0xC2, 1, 103}, {0xFF, 1, 104},
        {0x14, 0, 51}, {0xD0, 1, 104}, {0xC3, 0, 51},  // names no card: the back
    };
    for (const Row& r : rows)
        EXPECT_EQ(cardSpriteFrame(r.code, r.big), r.frame) << std::hex << int(r.code) << " big " << r.big;
}

TEST(GostopCardCode, OnlyTheDeckAndNoCardAreValidFields)
{
    int cards = 0;
    for (int c = 0; c < 256; ++c)
        cards += namesCard(uint8_t(c));
    // The 48 month cards and the three bonus cards 0xC0 to 0xC2. 0xFF is a valid field but names
    // no card.
    EXPECT_EQ(cards, 51);
    EXPECT_TRUE(validCardField(0xFF));
    EXPECT_FALSE(validCardField(0x04));
    EXPECT_FALSE(validCardField(0xC3));
    EXPECT_FALSE(validCardField(0xB4));
    // A byte that names no card becomes noCard, while a real code comes back unchanged.
    EXPECT_EQ(cardOrNone(0x5F), noCard);
    EXPECT_EQ(cardOrNone(0x52), 0x52);
}

} // namespace
} // namespace gostop
