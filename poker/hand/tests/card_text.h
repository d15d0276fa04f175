#pragma once
// Cards written as text in tests: a rank letter (A 2-9 T J Q K) and a suit
// digit (0-3), separated by blanks: "A1 A0 KQ" is not valid, "A1 A0 K3" is.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compiler/false_alarms.h"
#include "poker/hand/card_code.h"

namespace poker::test {

// What the evaluation's output entries hold before it runs, so that an
// entry it should have written and did not shows.
constexpr uint8_t untouched = 0xEE;

inline PokerCardCode parseCard(std::string_view t)
{
    static constexpr std::string_view ranks = "A23456789TJQK";
    if (t.size() != 2 || ranks.find(t[0]) == std::string_view::npos || t[1] < '0' || t[1] > '3')
        throw std::invalid_argument("bad card text");
    return pokerCard(t[1] - '0', static_cast<int>(ranks.find(t[0])));
}

inline std::vector<PokerCardCode> parseCards(std::string_view text)
{
    std::vector<PokerCardCode> cards;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        cards.push_back(parseCard(text.substr(i, 2)));
        i += 2;
    }
    return cards;
}

inline std::string cardText(PokerCardCode c)
{
    static constexpr std::string_view ranks = "A23456789TJQK";
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    if (!isKnownCard(c))
        return c == hiddenCard ? "??" : "#" + std::to_string(c);
    SUITE_GCC_FALSE_ALARM_END
    return std::string(1, ranks[cardRank(c)]) + char('0' + cardSuit(c));
}

inline std::string cardsText(const PokerCardCode* cards, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += cardText(cards[i]);
    }
    return s;
}

} // namespace poker::test
