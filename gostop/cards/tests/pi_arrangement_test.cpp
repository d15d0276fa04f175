// The pi pile's rows: the worked cases, and every ordering of small piles
// made of the deck's pi points against the arrangement's steps written out
// as they are told.
#include "gostop/cards/card_code.h"
#include "gostop/cards/pi_arrangement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gostop {
namespace {

// Distinct cards of each value: single pi, the four double pi, the triple pi.
const std::vector<uint8_t> singles = {0x02, 0x03, 0x12, 0x13, 0x22, 0x23, 0x32, 0x33, 0x42, 0x43};
const std::vector<uint8_t> doubles = {0x80, 0xA1, 0xB3, 0xC1};
constexpr uint8_t triple = 0xC2;

std::vector<uint8_t> cardsOfPoints(const std::vector<int>& points)
{
    size_t one = 0, two = 0;
    std::vector<uint8_t> cards;
    for (int p : points)
        cards.push_back(p == 1 ? singles[one++] : p == 2 ? doubles[two++] : triple);
    return cards;
}

std::vector<int> pointsOf(const std::vector<uint8_t>& cards)
{
    std::vector<int> out;
    for (uint8_t c : cards)
        out.push_back(piValueTable[c]);
    return out;
}

std::string text(const std::vector<int>& points)
{
    std::ostringstream s;
    for (int p : points)
        s << p;
    return s.str();
}

// The steps as told, one to one; nothing when the pile comes back to an
// order it had (the steps would swap for ever).
std::optional<std::vector<uint8_t>> literalSteps(std::vector<uint8_t> pile)
{
    const int n = int(pile.size());
    auto v = [&](int i) { return piValueTable[pile[size_t(i)]]; };
    auto firstWorthOne = [&]() {
        for (int i = 0; i < n; ++i)
            if (v(i) == 1)
                return i;
        return -1;
    };
    // The piles seen, as byte strings: g++ 12 raises a false alarm
    // (-Wstringop-overread) inside the library's comparison of byte vectors.
    std::set<std::string> seen;
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += v(i);
    // 1. If the points add up to 5 or less, stop.
    if (total <= 5)
        return pile;
step2:
    if (!seen.insert(std::string(pile.begin(), pile.end())).second)
        return std::nullopt;
    {
        int sum = 0;
        int secondRow = -1;
        for (int i = 0; i < n; ++i) {
            sum += v(i);
            if (sum == 5) {
                secondRow = i + 1;
                break;
            }
            if (sum > 5) {
                int one = firstWorthOne();
                if (one < 0)
                    return pile;
                std::swap(pile[size_t(i)], pile[size_t(one)]);
                goto step2;
            }
        }
        // 3. The second row.
        int rest = 0;
        for (int i = secondRow; i < n; ++i)
            rest += v(i);
        if (rest <= 5)
            return pile;
        sum = 0;
        for (int i = secondRow; i < n; ++i) {
            sum += v(i);
            if (sum == 5)
                return pile;
            if (sum > 5) {
                int one = firstWorthOne();
                if (one < 0)
                    return pile;
                std::swap(pile[size_t(i)], pile[size_t(one)]);
                goto step2;
            }
        }
        return pile;
    }
}

std::vector<uint8_t> arranged(std::vector<uint8_t> pile)
{
    arrangePiCards(pile.data(), int32_t(pile.size()));
    return pile;
}

// The points of the first row (the cards up to where 5 is reached or passed).
int firstRowEnd(const std::vector<int>& points)
{
    int sum = 0;
    for (int p : points) {
        sum += p;
        if (sum >= 5)
            return sum;
    }
    return sum;
}

TEST(GostopPiArrangement, WorkedPiles)
{
    struct Case {
        const char* what;
        std::vector<int> pile;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a double pi moves to the front so the first row is exactly five", {1, 1, 1, 1, 2}, {2, 1, 1, 1, 1}},
        {"only double pi: nothing to swap in", {2, 2, 2}, {2, 2, 2}},
        {"five points or fewer stay", {2, 3}, {2, 3}},
        {"a triple pi straddling the second row's end is swapped with the first single",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 3},
         {3, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"swaps that undo each other give rows of exactly five", {2, 2, 2, 1, 2, 3}, {2, 2, 1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> cards = cardsOfPoints(c.pile);
        EXPECT_EQ(text(pointsOf(arranged(cards))), text(c.expected)) << c.what;
    }
    EXPECT_FALSE(literalSteps(cardsOfPoints({2, 2, 2, 1, 2, 3})).has_value()) << "the told steps swap for ever here";
}

TEST(GostopPiArrangement, EveryOrderingOfSmallPilesEndsAndKeepsItsCards)
{
    int orderings = 0, endless = 0;
    for (int size = 0; size <= 10; ++size)
        for (int twos = 0; twos <= 4 && twos <= size; ++twos)
            for (int threes = 0; threes <= 1 && twos + threes <= size; ++threes) {
                std::vector<int> points(size_t(size - twos - threes), 1);
                points.insert(points.end(), size_t(twos), 2);
                points.insert(points.end(), size_t(threes), 3);
                std::sort(points.begin(), points.end());
                do {
                    ++orderings;
                    const std::vector<uint8_t> pile = cardsOfPoints(points);
                    const std::vector<uint8_t> result = arranged(pile);
                    std::vector<uint8_t> a = pile, b = result;
                    std::sort(a.begin(), a.end());
                    std::sort(b.begin(), b.end());
                    ASSERT_EQ(a, b) << text(points) << ": the same cards";
                    std::optional<std::vector<uint8_t>> told = literalSteps(pile);
                    if (told) {
                        ASSERT_EQ(*told, result) << text(points) << ": the steps' own result";
                    } else {
                        ++endless;
                        // Wherever some cards add up to five the first row ends at five.
                        ASSERT_EQ(firstRowEnd(pointsOf(result)), 5) << text(points);
                    }
                } while (std::next_permutation(points.begin(), points.end()));
            }
    EXPECT_GT(orderings, 5000);
    EXPECT_GT(endless, 0) << "the table holds piles the told steps never finish";
}

} // namespace
} // namespace gostop
