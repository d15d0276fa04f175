// The evaluator against a brute-force oracle: every 5-card subset of the hand
// is scored on its own terms and the best one kept. The oracle knows nothing
// of sorting, grouping or the evaluator's step order; it only knows the
// categories and their order as the room ranks them.
#include "poker/hand/card_strength.h"
#include "poker/hand/evaluate_hand.h"
#include "poker/hand/tests/card_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace poker {
namespace {

using test::cardsText;

// Ace high for comparisons: 2 = 1 ... K = 12, A = 13.
int high(int rank) { return rank == rankAce ? 13 : rank; }

struct Score {
    int category = -1;
    std::vector<int> order;  // tie-break values, most significant first

    auto operator<=>(const Score&) const = default;
};

// What the oracle expects of one hand.
struct Expected {
    int category = -1;
    std::vector<int> ranks;  // ranks of the cards that form the hand, sorted
    int upperPair = -1;      // one pair: the pair; two pair: the upper pair
    int lowerPair = -1;      // two pair: the lower pair
};

// Ranks by multiplicity, then by height: the usual tie-break order.
std::vector<std::pair<int, int>> rankGroups(const std::vector<PokerCardCode>& hand)
{
    std::array<int, rankCount> count{};
    for (PokerCardCode c : hand)
        ++count[cardRank(c)];
    std::vector<std::pair<int, int>> groups;  // (count, rank)
    for (int r = 0; r < rankCount; ++r)
        if (count[r])
            groups.push_back({count[r], r});
    std::sort(groups.begin(), groups.end(), [](auto a, auto b) {
        return a.first != b.first ? a.first > b.first : high(a.second) > high(b.second);
    });
    return groups;
}

Score scoreByGroups(const std::vector<std::pair<int, int>>& groups, int category)
{
    Score s{category, {}};
    for (auto [count, rank] : groups)
        s.order.push_back(high(rank));
    return s;
}

// Pair and set categories of any card count (no straight or flush).
int groupCategory(const std::vector<std::pair<int, int>>& groups)
{
    const int top = groups[0].first;
    const int second = groups.size() > 1 ? groups[1].first : 0;
    if (top == 4)
        return HandFourOfAKind;
    if (top == 3 && second >= 2)
        return HandFullHouse;
    if (top == 3)
        return HandThreeOfAKind;
    if (top == 2 && second == 2)
        return HandTwoPair;
    if (top == 2)
        return HandOnePair;
    return HandTop;
}

Score scoreFive(const std::vector<PokerCardCode>& hand)
{
    const auto groups = rankGroups(hand);
    bool flush = true;
    for (PokerCardCode c : hand)
        flush = flush && cardSuit(c) == cardSuit(hand[0]);

    if (groups.size() == 5) {
        std::vector<int> ranks;
        for (PokerCardCode c : hand)
            ranks.push_back(cardRank(c));
        std::sort(ranks.begin(), ranks.end());
        const bool hasAce = ranks[0] == rankAce;
        int straight = -1;  // category of the straight, -1 none
        int top = 0;
        if (ranks == std::vector<int>{0, 9, 10, 11, 12}) {
            straight = HandMountain;
        } else if (ranks == std::vector<int>{0, 1, 2, 3, 4}) {
            straight = HandBackStraight;
        } else if (!hasAce && ranks[4] - ranks[0] == 4) {
            straight = HandStraight;
            top = ranks[4];
        }
        if (straight >= 0) {
            // Each straight flush sits as far above a straight flush as its
            // straight sits above a straight.
            const int category = flush ? straight - HandStraight + HandStraightFlush : straight;
            return Score{category, {top}};
        }
    }
    const int category = groupCategory(groups);
    if (flush && category < HandFlush)
        return scoreByGroups(groups, HandFlush);
    return scoreByGroups(groups, category);
}

Expected expectFor(const std::vector<PokerCardCode>& hand, int category)
{
    Expected e;
    e.category = category;
    const auto groups = rankGroups(hand);
    for (PokerCardCode c : hand) {
        const int r = cardRank(c);
        // Sets and fours name only their own cards.
        if (category == HandThreeOfAKind || category == HandFourOfAKind) {
            if (r != groups[0].second)
                continue;
        }
        e.ranks.push_back(r);
    }
    std::sort(e.ranks.begin(), e.ranks.end());
    if (category == HandOnePair || category == HandTwoPair)
        e.upperPair = groups[0].second;
    if (category == HandTwoPair)
        e.lowerPair = groups[1].second;
    return e;
}

Expected oracle(const std::vector<PokerCardCode>& cards)
{
    const int n = static_cast<int>(cards.size());
    if (n < 5) {
        // No straight or flush below five cards; the whole hand is named,
        // except that a set among four cards names only itself.
        return expectFor(cards, groupCategory(rankGroups(cards)));
    }
    Score best;
    std::vector<PokerCardCode> bestHand;
    for (int mask = 0; mask < (1 << n); ++mask) {
        if (__builtin_popcount(mask) != 5)
            continue;
        std::vector<PokerCardCode> hand;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i))
                hand.push_back(cards[i]);
        Score s = scoreFive(hand);
        if (bestHand.empty() || s > best) {
            best = s;
            bestHand = hand;
        }
    }
    return expectFor(bestHand, best.category);
}

constexpr uint8_t untouched = 0xEE;

// Checks one hand; returns an empty text when it agrees with the oracle.
std::string check(const std::vector<PokerCardCode>& cards, int& wantCategory)
{
    const Expected want = oracle(cards);
    wantCategory = want.category;
    uint8_t best[bestCardsSize];
    std::fill(std::begin(best), std::end(best), untouched);
    int count = -1, category = -1;
    const int n = static_cast<int>(cards.size());

    if (!evaluatePokerHand(cards.data(), n, best, &count, &category))
        return "hand " + cardsText(cards.data(), n) + ": not evaluated";
    const std::string got = "hand " + cardsText(cards.data(), n) + " -> category " + std::to_string(category) +
                            " count " + std::to_string(count) + " best " + cardsText(best, bestCardsSize);
    if (category != want.category)
        return got + ", expected category " + std::to_string(want.category);
    if (count != static_cast<int>(want.ranks.size()))
        return got + ", expected count " + std::to_string(want.ranks.size());

    std::vector<int> ranks;
    for (int i = 0; i < count; ++i) {
        if (std::find(cards.begin(), cards.end(), best[i]) == cards.end())
            return got + ": entry " + std::to_string(i) + " is not one of the cards";
        if (std::find(best, best + i, best[i]) != best + i)
            return got + ": entry " + std::to_string(i) + " repeats a card";
        ranks.push_back(cardRank(best[i]));
    }
    std::sort(ranks.begin(), ranks.end());
    if (ranks != want.ranks)
        return got + ": wrong ranks";

    // Strongest first; a full house lists its set before its pair.
    if (category == HandFullHouse) {
        if (cardRank(best[0]) != cardRank(best[2]) || cardRank(best[3]) != cardRank(best[4]))
            return got + ": full house not set then pair";
    } else {
        for (int i = 1; i < count; ++i)
            if (cardStrength(best[i - 1]) > cardStrength(best[i]))
                return got + ": not strongest first";
    }

    const bool flushKind = category == HandFlush || isStraightFlush(category);
    if (flushKind)
        for (int i = 0; i < bestCardsSize; ++i)
            if (best[i] != untouched && cardSuit(best[i]) != cardSuit(best[0]))
                return got + ": flush entries of another suit";

    if (want.upperPair >= 0 && cardRank(best[5]) != want.upperPair)
        return got + ": entry 5 is not the (upper) pair";
    if (want.lowerPair >= 0 && cardRank(best[6]) != want.lowerPair)
        return got + ": entry 6 is not the lower pair";

    // Entries no case names keep what they held.
    for (int i = count; i < bestCardsSize; ++i) {
        const bool named = flushKind || (i == 5 && want.upperPair >= 0) || (i == 6 && want.lowerPair >= 0);
        if (!named && best[i] != untouched)
            return got + ": entry " + std::to_string(i) + " was written";
    }
    return {};
}

std::vector<PokerCardCode> fullDeck()
{
    std::vector<PokerCardCode> deck;
    for (int suit = 0; suit < suitCount; ++suit)
        for (int rank = 0; rank < rankCount; ++rank)
            deck.push_back(pokerCard(suit, rank));
    return deck;
}

// Decks that make the rare categories common.
std::vector<PokerCardCode> restrictedDeck(std::vector<int> suits, std::vector<int> ranks)
{
    std::vector<PokerCardCode> deck;
    for (int suit : suits)
        for (int rank : ranks)
            deck.push_back(pokerCard(suit, rank));
    return deck;
}

struct Tally {
    int failures = 0;
    std::array<int, handCategoryCount> seen{};
};

void checkOne(const std::vector<PokerCardCode>& cards, Tally& tally)
{
    int category = -1;
    const std::string problem = check(cards, category);
    if (!problem.empty()) {
        if (++tally.failures <= 10)
            ADD_FAILURE() << problem;
        return;
    }
    ++tally.seen[category];
}

TEST(EvaluatePokerHandOracle, EveryHandOfTwoToFourCards)
{
    const auto deck = fullDeck();
    Tally tally;
    const int d = static_cast<int>(deck.size());
    for (int a = 0; a < d; ++a)
        for (int b = a + 1; b < d; ++b) {
            checkOne({deck[a], deck[b]}, tally);
            for (int c = b + 1; c < d; ++c) {
                checkOne({deck[a], deck[b], deck[c]}, tally);
                for (int e = c + 1; e < d; ++e)
                    checkOne({deck[a], deck[b], deck[c], deck[e]}, tally);
            }
        }
    EXPECT_EQ(tally.failures, 0);
}

TEST(EvaluatePokerHandOracle, EveryHandOfFiveCards)
{
    const auto deck = fullDeck();
    Tally tally;
    const int d = static_cast<int>(deck.size());
    for (int a = 0; a < d; ++a)
        for (int b = a + 1; b < d; ++b)
            for (int c = b + 1; c < d; ++c)
                for (int e = c + 1; e < d; ++e)
                    for (int f = e + 1; f < d; ++f)
                        checkOne({deck[a], deck[b], deck[c], deck[e], deck[f]}, tally);
    EXPECT_EQ(tally.failures, 0);
    for (int category = 0; category < handCategoryCount; ++category)
        EXPECT_GT(tally.seen[category], 0) << "category " << category;
}

TEST(EvaluatePokerHandOracle, RandomHandsOfTwoToSevenCardsFromShapedDecks)
{
    const std::vector<std::vector<PokerCardCode>> decks = {
        fullDeck(),
        restrictedDeck({0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6}),      // back straights and low straights
        restrictedDeck({0, 1, 2, 3}, {0, 7, 8, 9, 10, 11, 12}),   // mountains and high straights
        restrictedDeck({1, 2}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),  // flushes
        restrictedDeck({3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),     // one suit only
        restrictedDeck({2, 3}, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}),  // straight flushes of every kind
        restrictedDeck({0, 1, 2, 3}, {0, 5, 12}),                 // sets, full houses, fours
    };
    std::mt19937 rng(20261214);
    Tally tally;
    for (const auto& deck : decks) {
        for (int round = 0; round < 20000; ++round) {
            auto shuffled = deck;
            const int n = 2 + static_cast<int>(rng() % 6);
            // A partial shuffle: the first n cards are a uniform draw.
            for (int i = 0; i < n; ++i)
                std::swap(shuffled[i], shuffled[i + rng() % (shuffled.size() - i)]);
            shuffled.resize(n);
            checkOne(shuffled, tally);
        }
    }
    EXPECT_EQ(tally.failures, 0);
    for (int category = 0; category < handCategoryCount; ++category)
        EXPECT_GT(tally.seen[category], 50) << "category " << category;
}

} // namespace
} // namespace poker
