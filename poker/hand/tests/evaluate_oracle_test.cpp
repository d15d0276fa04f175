// The evaluator against a brute-force oracle: every 5-card subset of the hand
// is scored on its own terms and the best one kept. The oracle knows nothing
// of sorting, grouping or the evaluator's step order; it only knows the
// categories and their order as the room ranks them.
#include "platform/compiler/false_alarms.h"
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
using test::untouched;

// Ace high for comparisons: 2 = 1 ... K = 12, A = 13.
int high(int rank) { return rank == rankAce ? 13 : rank; }

// Up to seven cards, held without allocating: the oracle runs millions of times.
struct Hand {
    std::array<PokerCardCode, 7> cards{};
    int n = 0;

    void add(PokerCardCode c) { cards[n++] = c; }
    const PokerCardCode* begin() const { return cards.data(); }
    const PokerCardCode* end() const { return cards.data() + n; }
};

// Category first, then tie-break values, most significant first.
using Score = std::array<int, 6>;

// What the oracle expects of one hand.
struct Expected {
    int category = -1;
    std::array<int, 5> ranks{};  // ranks of the cards that form the hand, sorted
    int count = 0;
    int upperPair = -1;          // one pair: the pair; two pair: the upper pair
    int lowerPair = -1;          // two pair: the lower pair
};

struct RankGroup {
    int count;
    int rank;
};

struct RankGroups {
    std::array<RankGroup, 7> groups{};
    int size = 0;
};

// Ranks by multiplicity, then by height: the usual tie-break order.
RankGroups rankGroups(const Hand& hand)
{
    std::array<int, rankCount> count{};
    for (PokerCardCode c : hand)
        ++count[cardRank(c)];
    auto before = [](RankGroup a, RankGroup b) {
        return a.count != b.count ? a.count > b.count : high(a.rank) > high(b.rank);
    };
    RankGroups g;
    for (int r = 0; r < rankCount && g.size < 7; ++r) {
        if (!count[r])
            continue;
        // Insertion keeps the few groups in order as they come.
        const RankGroup group{count[r], r};
        int i = g.size++;
        for (; i > 0 && before(group, g.groups[i - 1]); --i)
            g.groups[i] = g.groups[i - 1];
        g.groups[i] = group;
    }
    return g;
}

Score scoreByGroups(const RankGroups& g, int category)
{
    Score s{category};
    for (int i = 0; i < g.size; ++i)
        s[1 + i] = high(g.groups[i].rank);
    return s;
}

// Pair and set categories of any card count (no straight or flush).
int groupCategory(const RankGroups& g)
{
    const int top = g.groups[0].count;
    const int second = g.size > 1 ? g.groups[1].count : 0;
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

Score scoreFive(const Hand& hand)
{
    const RankGroups g = rankGroups(hand);
    bool flush = true;
    for (PokerCardCode c : hand)
        flush = flush && cardSuit(c) == cardSuit(hand.cards[0]);

    if (g.size == 5) {
        std::array<int, 5> ranks{};
        for (int i = 0; i < 5; ++i)
            ranks[i] = cardRank(hand.cards[i]);
        std::sort(ranks.begin(), ranks.end());
        const bool hasAce = ranks[0] == rankAce;
        int straight = -1;  // category of the straight, -1 none
        int top = 0;
        if (ranks == std::array<int, 5>{0, 9, 10, 11, 12}) {
            straight = HandMountain;
        } else if (ranks == std::array<int, 5>{0, 1, 2, 3, 4}) {
            straight = HandBackStraight;
        } else if (!hasAce && ranks[4] - ranks[0] == 4) {
            straight = HandStraight;
            top = ranks[4];
        }
        if (straight >= 0) {
            // Each straight flush sits as far above a straight flush as its
            // straight sits above a straight.
            const int category = flush ? straight - HandStraight + HandStraightFlush : straight;
            return Score{category, top};
        }
    }
    const int category = groupCategory(g);
    if (flush && category < HandFlush)
        return scoreByGroups(g, HandFlush);
    return scoreByGroups(g, category);
}

Expected expectFor(const Hand& hand, int category)
{
    Expected e;
    e.category = category;
    const RankGroups g = rankGroups(hand);
    for (PokerCardCode c : hand) {
        const int r = cardRank(c);
        // Sets and fours name only their own cards.
        if ((category == HandThreeOfAKind || category == HandFourOfAKind) && r != g.groups[0].rank)
            continue;
        e.ranks[e.count++] = r;
    }
    std::sort(e.ranks.begin(), e.ranks.begin() + e.count);
    if (category == HandOnePair || category == HandTwoPair)
        e.upperPair = g.groups[0].rank;
    if (category == HandTwoPair)
        e.lowerPair = g.groups[1].rank;
    return e;
}

Expected oracle(const Hand& cards)
{
    if (cards.n < 5) {
        // No straight or flush below five cards; the whole hand is named,
        // except that a set among four cards names only itself.
        return expectFor(cards, groupCategory(rankGroups(cards)));
    }
    Score best{-1};
    Hand bestHand;
    for (int mask = 0; mask < (1 << cards.n); ++mask) {
        if (__builtin_popcount(mask) != 5)
            continue;
        Hand hand;
        for (int i = 0; i < cards.n; ++i)
            if (mask & (1 << i))
                hand.add(cards.cards[i]);
        const Score s = scoreFive(hand);
        if (s > best) {
            best = s;
            bestHand = hand;
        }
    }
    return expectFor(bestHand, best[0]);
}

// Checks one hand; returns null when it agrees with the oracle, else what
// went wrong (the caller adds the hand and the outputs).
const char* check(const Hand& cards, const Expected& want, const uint8_t* best, int count, int category)
{
    if (category != want.category)
        return "wrong category";
    if (count != want.count)
        return "wrong count";

    std::array<int, 5> ranks{};
    for (int i = 0; i < count; ++i) {
        if (std::find(cards.begin(), cards.end(), best[i]) == cards.end())
            return "an entry is not one of the cards";
        if (std::find(best, best + i, best[i]) != best + i)
            return "an entry repeats a card";
        ranks[i] = cardRank(best[i]);
    }
    // g++ 12's false alarm on sorting a few entries of an array (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Warray-bounds")
    std::sort(ranks.begin(), ranks.begin() + count);
    SUITE_GCC_FALSE_ALARM_END
    if (!std::equal(ranks.begin(), ranks.begin() + count, want.ranks.begin()))
        return "wrong ranks";

    // Strongest first; a full house lists its set before its pair.
    if (category == HandFullHouse) {
        if (cardRank(best[0]) != cardRank(best[2]) || cardRank(best[3]) != cardRank(best[4]))
            return "full house not set then pair";
    } else {
        for (int i = 1; i < count; ++i)
            if (cardStrength(best[i - 1]) > cardStrength(best[i]))
                return "not strongest first";
    }

    const bool flushKind = category == HandFlush || isStraightFlush(category);
    if (flushKind)
        for (int i = 0; i < bestCardsSize; ++i)
            if (best[i] != untouched && cardSuit(best[i]) != cardSuit(best[0]))
                return "flush entries of another suit";

    if (want.upperPair >= 0 && cardRank(best[5]) != want.upperPair)
        return "entry 5 is not the (upper) pair";
    if (want.lowerPair >= 0 && cardRank(best[6]) != want.lowerPair)
        return "entry 6 is not the lower pair";

    // Entries no case names keep what they held.
    for (int i = count; i < bestCardsSize; ++i) {
        const bool named = flushKind || (i == 5 && want.upperPair >= 0) || (i == 6 && want.lowerPair >= 0);
        if (!named && best[i] != untouched)
            return "an entry no case names was written";
    }
    return nullptr;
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

void checkOne(const Hand& cards, Tally& tally)
{
    const Expected want = oracle(cards);
    uint8_t best[bestCardsSize];
    std::fill(std::begin(best), std::end(best), untouched);
    int count = -1, category = -1;
    const char* problem = "not evaluated";
    if (evaluatePokerHand(cards.cards.data(), cards.n, best, &count, &category))
        problem = check(cards, want, best, count, category);
    if (problem) {
        if (++tally.failures <= 10)
            ADD_FAILURE() << "hand " << cardsText(cards.cards.data(), cards.n) << ": " << problem << "; got category "
                          << category << " count " << count << " entries " << cardsText(best, bestCardsSize)
                          << ", expected category " << want.category << " count " << want.count;
        return;
    }
    ++tally.seen[category];
}

Hand handOf(std::initializer_list<PokerCardCode> cards)
{
    Hand hand;
    for (PokerCardCode c : cards)
        hand.add(c);
    return hand;
}

TEST(EvaluatePokerHandOracle, EveryHandOfTwoToFourCards)
{
    const auto deck = fullDeck();
    Tally tally;
    const int d = static_cast<int>(deck.size());
    for (int a = 0; a < d; ++a)
        for (int b = a + 1; b < d; ++b) {
            checkOne(handOf({deck[a], deck[b]}), tally);
            for (int c = b + 1; c < d; ++c) {
                checkOne(handOf({deck[a], deck[b], deck[c]}), tally);
                for (int e = c + 1; e < d; ++e)
                    checkOne(handOf({deck[a], deck[b], deck[c], deck[e]}), tally);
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
                        checkOne(handOf({deck[a], deck[b], deck[c], deck[e], deck[f]}), tally);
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
            Hand hand;
            for (int i = 0; i < n; ++i) {
                std::swap(shuffled[i], shuffled[i + rng() % (shuffled.size() - i)]);
                hand.add(shuffled[i]);
            }
            checkOne(hand, tally);
        }
    }
    EXPECT_EQ(tally.failures, 0);
    for (int category = 0; category < handCategoryCount; ++category)
        EXPECT_GT(tally.seen[category], 50) << "category " << category;
}

} // namespace
} // namespace poker
