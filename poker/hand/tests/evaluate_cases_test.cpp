// Hands whose outcome and layout are spelled out: which entries of bestCards
// a case writes, in which order, and which it leaves alone.
#include "poker/hand/evaluate_hand.h"
#include "poker/hand/tests/card_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace poker {
namespace {

using test::cardsText;
using test::parseCard;
using test::parseCards;
using test::untouched;

// Seven entries; ".." stands for an entry that keeps what it held.
std::array<uint8_t, bestCardsSize> parseEntries(std::string_view text)
{
    std::array<uint8_t, bestCardsSize> entries;
    entries.fill(untouched);
    std::size_t at = 0;
    for (int i = 0; i < bestCardsSize; ++i) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        // Text with fewer than seven entries ends in an empty token, which parseCard rejects by
        // throwing. Text behind the seventh entry is not read.
        const std::string_view token = text.substr(at, 2);
        entries[i] = token == ".." ? untouched : parseCard(token);
        at += 2;
    }
    return entries;
}

// One row of the table. The cards are passed in the order written, and the entries give the state
// of all seven bytes after the call, in the form parseEntries reads.
struct Case {
    const char* what;
    const char* cards;
    int category;
    // Can be smaller than the number of entries written: a lone pair of two cards has count 2 but
    // fills entry 5 as well.
    int count;
    const char* entries;
};

// Equal ranks are listed higher suit first, so A0 A1 comes out as A1 A0. A pair stays in its place
// by strength: 80 81 among K2 J3 52 gives K2 J3 81 80 52, and only entry 5 tells which cards are
// the pair. Entries 5 and 6 of flush kinds may repeat a card. For A3 73 63 53 43 33 23 the
// expected bytes are the suit in order with 53 43 33 23 placed over entries 1-4, which leaves 33
// 23 behind them a second time.
const Case cases[] = {
    // Two to four cards.
    {"two aces of suits 1 and 0", "A0 A1", HandOnePair, 2, "A1 A0 .. .. .. A1 .."},
    {"two cards, no pair", "21 K0", HandTop, 2, "K0 21 .. .. .. .. .."},
    {"three of a kind of three", "70 72 71", HandThreeOfAKind, 3, "72 71 70 .. .. .. .."},
    {"three cards, lower pair", "53 A0 52", HandOnePair, 3, "A0 53 52 .. .. 53 .."},
    {"four cards, pair and two singles", "90 33 91 K2", HandOnePair, 4, "K2 91 90 33 .. 91 .."},
    {"four cards, two pair", "50 A1 52 A3", HandTwoPair, 4, "A3 A1 52 50 .. A3 52"},
    {"four cards, lower set names only itself", "90 K1 92 93", HandThreeOfAKind, 3, "93 92 90 .. .. .. .."},
    {"four of a kind of four, suits high first", "Q0 Q2 Q1 Q3", HandFourOfAKind, 4, "Q3 Q2 Q1 Q0 .. .. .."},
    // Pairs and sets of five to seven cards.
    {"K K Q Q 6", "K0 Q1 K3 Q2 62", HandTwoPair, 5, "K3 K0 Q2 Q1 62 K3 Q2"},
    {"two pair, kicker between the pairs", "K0 K1 93 51 50 31 20", HandTwoPair, 5, "K1 K0 93 51 50 K1 51"},
    {"three pairs: the third pair gives the kicker", "A0 A1 K0 K1 Q0 Q1 50", HandTwoPair, 5, "A1 A0 K1 K0 Q1 A1 K1"},
    {"one pair with three kickers", "80 81 K2 J3 52 41 33", HandOnePair, 5, "K2 J3 81 80 52 81 .."},
    {"set among seven", "70 71 72 K0 91 43 22", HandThreeOfAKind, 3, "72 71 70 .. .. .. .."},
    {"K K K Q Q Q 5", "K0 K1 K2 Q0 Q1 Q2 50", HandFullHouse, 5, "K2 K1 K0 Q2 Q1 .. .."},
    {"set and two pairs", "50 51 52 A0 A1 K0 K1", HandFullHouse, 5, "52 51 50 A1 A0 .. .."},
    {"four beat a higher set", "A0 A1 A2 K0 K1 K2 K3", HandFourOfAKind, 4, "K3 K2 K1 K0 .. .. .."},
    {"top of seven", "A0 K1 93 71 52 32 20", HandTop, 5, "A0 K1 93 71 52 .. .."},
    // Straights.
    {"A K 9 5 4 3 2 mixed", "A0 K1 92 53 40 31 22", HandBackStraight, 5, "A0 53 40 31 22 .. .."},
    {"A K 6 5 4 3 2 mixed: back straight, not six high", "A0 K1 61 52 43 30 22", HandBackStraight, 5,
     "A0 52 43 30 22 .. .."},
    {"back straight of five", "30 A1 22 53 40", HandBackStraight, 5, "A1 53 40 30 22 .. .."},
    {"mountain", "A0 K1 Q2 J3 T0 20 31", HandMountain, 5, "A0 K1 Q2 J3 T0 .. .."},
    {"straight below an ace and a king", "A0 T1 92 83 70 61 K2", HandStraight, 5, "T1 92 83 70 61 .. .."},
    {"straight from the third rank", "K0 Q1 92 83 70 61 52", HandStraight, 5, "92 83 70 61 52 .. .."},
    {"pair inside a straight", "90 81 72 63 50 51", HandStraight, 5, "90 81 72 63 51 .. .."},
    // Flushes.
    {"flush of seven", "A3 J3 93 73 53 33 K3", HandFlush, 5, "A3 K3 J3 93 73 53 33"},
    {"flush of five among seven", "A2 J2 92 72 42 K1 Q0", HandFlush, 5, "A2 J2 92 72 42 .. .."},
    {"royal among seven", "A2 K2 Q2 J2 T2 92 31", HandRoyalStraightFlush, 5, "A2 K2 Q2 J2 T2 92 .."},
    {"back straight flush of five", "A1 51 41 31 21 K2 Q0", HandBackStraightFlush, 5, "A1 51 41 31 21 .. .."},
    {"back straight flush, six of the suit", "A3 63 53 43 33 23 K1", HandBackStraightFlush, 5,
     "A3 53 43 33 23 23 .."},
    {"back straight flush, seven of the suit", "A3 73 63 53 43 33 23", HandBackStraightFlush, 5,
     "A3 53 43 33 23 33 23"},
    {"straight flush", "90 80 70 60 50", HandStraightFlush, 5, "90 80 70 60 50 .. .."},
    {"straight flush below a king of the suit", "K2 92 82 72 62 52 A0", HandStraightFlush, 5,
     "92 82 72 62 52 52 .."},
    {"straight flush below an ace and a queen of the suit", "A1 Q1 91 81 71 61 51", HandStraightFlush, 5,
     "91 81 71 61 51 61 51"},
    {"straight flush from the second card, seven of the suit", "K1 Q1 J1 T1 91 81 21", HandStraightFlush, 5,
     "K1 Q1 J1 T1 91 81 21"},
    {"flush beats an off-suit straight", "A0 K0 Q0 J1 T0 50 20", HandFlush, 5, "A0 K0 Q0 T0 50 20 .."},
};

TEST(EvaluatePokerHand, NamedHandsAndTheirLayout)
{
    for (const Case& c : cases) {
        const auto cards = parseCards(c.cards);
        uint8_t best[bestCardsSize];
        // The marker 0xEE would be suit 14, so it equals no card. An entry shown as \"..\"
        // therefore matches only if the evaluator left it alone.
        std::fill(std::begin(best), std::end(best), untouched);
        // -1 is neither a count nor a category, so an output that was not written cannot match its
        // row.
        int count = -1, category = -1;
        // A refused hand ends the whole test here, since its outputs would mean nothing. The
        // mismatches below are only recorded, so the later rows still run.
        ASSERT_TRUE(evaluatePokerHand(cards.data(), static_cast<int>(cards.size()), best, &count, &category))
            << c.what;
        const auto want = parseEntries(c.entries);
        EXPECT_EQ(category, c.category) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // Compares all seven bytes, not just the first count of them, so a stray write behind the
        // hand fails too.
        EXPECT_EQ(std::vector<uint8_t>(best, best + bestCardsSize), std::vector<uint8_t>(want.begin(), want.end()))
            << c.what << ": got " << cardsText(best, bestCardsSize) << ", want " << c.entries;
    }
}

// The order of the cards given does not matter.
TEST(EvaluatePokerHand, SameResultForEveryOrderOfTheCards)
{
    // Five cards of suit 3 make a flush, while the two queens form a pair that must lose to it in
    // every order. The 7, 6, 5 and 4 have no fifth neighbour, so no straight comes into play.
    auto cards = parseCards("A3 73 63 53 43 Q1 Q2");
    // next_permutation stops after the last order in sorted sequence, so only a sorted start
    // reaches all 7! = 5040 orders of the seven distinct cards.
    std::sort(cards.begin(), cards.end());
    // The sorted order supplies the reference. The test shows that the orders agree with each
    // other, not that the hand is named correctly; the table above covers that.
    uint8_t first[bestCardsSize] = {};
    int firstCount = 0, firstCategory = 0;
    ASSERT_TRUE(evaluatePokerHand(cards.data(), 7, first, &firstCount, &firstCategory));
    do {
        // Zeroed like the reference, so entries the evaluator leaves alone compare equal in both
        // arrays.
        uint8_t best[bestCardsSize] = {};
        int count = 0, category = 0;
        ASSERT_TRUE(evaluatePokerHand(cards.data(), 7, best, &count, &category));
        ASSERT_EQ(category, firstCategory);
        ASSERT_EQ(count, firstCount);
        ASSERT_TRUE(std::equal(best, best + bestCardsSize, first)) << cardsText(cards.data(), 7);
    } while (std::next_permutation(cards.begin(), cards.end()));
}

// Hands the evaluator refuses write nothing at all, so a caller that set the
// count to 0 shows no hand name.
TEST(EvaluatePokerHand, RefusedHandsWriteNothing)
{
    // The ace of suit 0 has code 0x00, so a zero byte is a real card and not an empty place.
    const PokerCardCode a0 = pokerCard(0, 0), k3 = pokerCard(3, 12), q1 = pokerCard(1, 11);
    struct Refused {
        const char* what;
        std::vector<PokerCardCode> cards;
    };
    // Each row has one reason to be refused. The eight cards are all known and distinct, so only
    // their number counts against them, and the repeated K3 stands apart from its twin, so
    // comparing neighbours alone would miss it.
    const Refused refused[] = {
        {"no card", {}},
        {"one card", {a0}},
        {"eight cards", parseCards("A0 A1 A2 A3 K0 K1 K2 K3")},
        {"a hidden card", {a0, hiddenCard}},
        {"hidden cards of a seat at the result", {hiddenCard, hiddenCard, k3, q1, a0, pokerCard(2, 5), hiddenCard}},
        {"rank 13", {a0, pokerCard(1, 13)}},
        {"rank 15", {a0, k3, 0x0F}},
        {"suit 4", {a0, 0x40, k3}},
        {"a card given twice", {a0, k3, q1, k3, pokerCard(2, 4)}},
    };
    for (const Refused& r : refused) {
        uint8_t best[bestCardsSize];
        std::fill(std::begin(best), std::end(best), untouched);
        // The count starts at 0 as callers set it, and 77 lies outside the categories 0-12, so a
        // category written before the refusal would show.
        int count = 0, category = 77;
        EXPECT_FALSE(evaluatePokerHand(r.cards.data(), static_cast<int>(r.cards.size()), best, &count, &category))
            << r.what;
        EXPECT_EQ(count, 0) << r.what;
        EXPECT_EQ(category, 77) << r.what;
        EXPECT_TRUE(std::all_of(std::begin(best), std::end(best), [](uint8_t b) { return b == untouched; }))
            << r.what;
    }

    // Two good cards, so each call below can fail only through the one argument it spoils: a null
    // pointer in each position in turn, then a negative count.
    const PokerCardCode two[] = {a0, k3};
    uint8_t best[bestCardsSize] = {};
    int count = 0, category = 0;
    EXPECT_FALSE(evaluatePokerHand(nullptr, 2, best, &count, &category));
    EXPECT_FALSE(evaluatePokerHand(two, 2, nullptr, &count, &category));
    EXPECT_FALSE(evaluatePokerHand(two, 2, best, nullptr, &category));
    EXPECT_FALSE(evaluatePokerHand(two, 2, best, &count, nullptr));
    EXPECT_FALSE(evaluatePokerHand(two, -3, best, &count, &category));
}

} // namespace
} // namespace poker
