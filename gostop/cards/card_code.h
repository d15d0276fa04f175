#pragma once
// The flower cards as the Go-Stop table knows them: a card code is one byte,
// the month (0-11) in the high nibble and the card's index (0-3) within the
// month in the low nibble; 0xC0-0xC2 are the three bonus cards and 0xFF is
// no card, or a card this client may not see. Each card has a kind (gwang,
// yeol, tti or pi) and a value in pi points; the tables below give both for
// every byte, so a code from outside reads as a plain pi without points.
#include <array>
#include <cstddef>
#include <cstdint>

namespace gostop {

using GostopCardCode = uint8_t;

constexpr uint8_t noCard = 0xFF;
constexpr uint8_t sakeCup = 0x80;  // the yeol card of month 8 that may count as a double pi
constexpr uint8_t firstBonusCard = 0xC0;
constexpr int32_t bonusCardCount = 3;
constexpr uint8_t bonusMonth = 0xC;

constexpr uint8_t cardMonth(uint8_t code) { return uint8_t(code >> 4); }
constexpr bool sameMonth(uint8_t a, uint8_t b) { return cardMonth(a) == cardMonth(b); }
constexpr bool isBonusCard(uint8_t code) { return cardMonth(code) == bonusMonth; }
// The bonus card's number k (code 0xC0 + k).
constexpr int32_t bonusIndex(uint8_t code) { return code & 0xF; }

// A code that names a card: 0x00-0xB3 with index 0-3, or 0xC0-0xC2.
constexpr bool namesCard(uint8_t code)
{
    return (code <= 0xB3 && (code & 0xF) <= 3) || (code >= firstBonusCard && code < firstBonusCard + bonusCardCount);
}
// A code that may stand in a card field: a card, or 0xFF.
constexpr bool validCardField(uint8_t code) { return code == noCard || namesCard(code); }
// A field read from outside: the code when valid, else 0xFF.
constexpr uint8_t cardOrNone(uint8_t code) { return validCardField(code) ? code : noCard; }

enum CardKind : int32_t { CardPi = 0, CardGwang = 1, CardYeol = 2, CardTti = 3 };

namespace detail {
constexpr std::array<int32_t, 256> buildKinds()
{
    std::array<int32_t, 256> t{};
    for (uint8_t c : {0x00, 0x20, 0x70, 0xA0, 0xB0})
        t[c] = CardGwang;
    for (uint8_t c : {0x10, 0x30, 0x40, 0x50, 0x60, 0x71, 0x80, 0x90, 0xB1})
        t[c] = CardYeol;
    for (uint8_t c : {0x01, 0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x81, 0x91, 0xB2})
        t[c] = CardTti;
    return t;
}
constexpr std::array<int32_t, 256> buildPiValues(const std::array<int32_t, 256>& kinds)
{
    std::array<int32_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = kinds[std::size_t(c)] == CardPi ? 1 : 0;
    for (uint8_t c : {0x80, 0xA1, 0xB3, 0xC1})
        t[c] = 2;
    t[0xC2] = 3;
    return t;
}
} // namespace detail

// GostopCardCode -> CardKind; every byte that is no gwang, yeol or tti is pi.
inline constexpr std::array<int32_t, 256> cardKindTable = detail::buildKinds();
// GostopCardCode -> pi points: 1 for pi, 2 for the double pi cards (the sake
// cup, 0xA1, 0xB3, 0xC1), 3 for 0xC2, 0 for gwang, yeol and tti.
inline constexpr std::array<int32_t, 256> piValueTable = detail::buildPiValues(cardKindTable);

// The frame of a card in the card sprite: small set (big = 0) month x 4 +
// index, bonus cards 48-50, the back 51; the big set 53 further on, its back
// 104. A code that names no card shows the back.
int32_t cardSpriteFrame(uint8_t code, int32_t big);
constexpr int32_t cardBackFrame = 51;
constexpr int32_t bigCardFrameOffset = 53;

} // namespace gostop
