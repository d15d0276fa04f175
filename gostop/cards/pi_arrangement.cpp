#include "gostop/cards/pi_arrangement.h"

#include "gostop/cards/card_code.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gostop {
namespace {

constexpr int32_t rowPoints = 5;

int32_t points(uint8_t code) { return piValueTable[code]; }

int32_t firstSingle(const uint8_t* pile, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (points(pile[i]) == 1)
            return i;
    return -1;
}

enum class Pass { Done, SwappedRestart };

// One pass over the two rows: either the pile is as it stays, or a single
// was swapped in and the rows are to be looked at again.
Pass onePass(uint8_t* pile, int32_t count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += points(pile[i]);
    if (total <= rowPoints)
        return Pass::Done;
    // The first row.
    int32_t sum = 0;
    int32_t second = count;
    for (int32_t i = 0; i < count; ++i) {
        sum += points(pile[i]);
        if (sum == rowPoints) {
            second = i + 1;
            break;
        }
        if (sum > rowPoints) {
            int32_t one = firstSingle(pile, count);
            if (one < 0)
                return Pass::Done;
            std::swap(pile[i], pile[one]);
            return Pass::SwappedRestart;
        }
    }
    // The second row.
    int32_t rest = 0;
    for (int32_t i = second; i < count; ++i)
        rest += points(pile[i]);
    if (rest <= rowPoints)
        return Pass::Done;
    sum = 0;
    for (int32_t i = second; i < count; ++i) {
        sum += points(pile[i]);
        if (sum == rowPoints)
            return Pass::Done;
        if (sum > rowPoints) {
            int32_t one = firstSingle(pile, count);
            if (one < 0)
                return Pass::Done;
            std::swap(pile[i], pile[one]);
            return Pass::SwappedRestart;
        }
    }
    return Pass::Done;
}

// The first cards in pile order (of those not yet taken) that add up to
// exactly five points, marked in `taken`; false when no choice does.
bool takeRowOfFive(const uint8_t* pile, int32_t count, std::vector<bool>& taken)
{
    // failed[i][s]: from card i on with s points so far, five cannot be reached.
    std::vector<std::array<bool, rowPoints + 1>> failed(size_t(count) + 1);
    std::vector<int32_t> chosen;
    auto search = [&](auto& self, int32_t i, int32_t sum) -> bool {
        if (sum == rowPoints)
            return true;
        if (i >= count || failed[size_t(i)][size_t(sum)])
            return false;
        const int32_t p = points(pile[i]);
        if (!taken[size_t(i)] && p > 0 && sum + p <= rowPoints) {
            chosen.push_back(i);
            if (self(self, i + 1, sum + p))
                return true;
            chosen.pop_back();
        }
        if (self(self, i + 1, sum))
            return true;
        failed[size_t(i)][size_t(sum)] = true;
        return false;
    };
    if (!search(search, 0, 0))
        return false;
    for (int32_t i : chosen)
        taken[size_t(i)] = true;
    return true;
}

// The order for a pile whose swaps would not end: a first row of exactly
// five points, then a second one when the rest is worth more than five,
// each row and the rest in the pile's order.
void arrangeByRows(uint8_t* pile, int32_t count)
{
    std::vector<uint8_t> original(pile, pile + count);
    std::vector<bool> taken(size_t(count), false);
    std::vector<uint8_t> ordered;
    auto moveTaken = [&](const std::vector<bool>& mark) {
        for (int32_t i = 0; i < count; ++i)
            if (mark[size_t(i)])
                ordered.push_back(original[size_t(i)]);
    };
    if (!takeRowOfFive(original.data(), count, taken))
        return;
    moveTaken(taken);
    int32_t rest = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!taken[size_t(i)])
            rest += points(original[size_t(i)]);
    if (rest > rowPoints) {
        std::vector<bool> second(taken);
        if (takeRowOfFive(original.data(), count, second)) {
            std::vector<bool> onlySecond(size_t(count), false);
            for (int32_t i = 0; i < count; ++i)
                onlySecond[size_t(i)] = second[size_t(i)] && !taken[size_t(i)];
            moveTaken(onlySecond);
            taken = second;
        }
    }
    for (int32_t i = 0; i < count; ++i)
        if (!taken[size_t(i)])
            ordered.push_back(original[size_t(i)]);
    std::copy(ordered.begin(), ordered.end(), pile);
}

} // namespace

bool arrangePiCardsBySwaps(uint8_t* pile, int32_t count)
{
    if (!pile || count <= 0)
        return true;
    std::vector<std::vector<uint8_t>> seen;
    for (;;) {
        std::vector<uint8_t> state(pile, pile + count);
        if (std::find(seen.begin(), seen.end(), state) != seen.end())
            return false;
        seen.push_back(std::move(state));
        if (onePass(pile, count) == Pass::Done)
            return true;
    }
}

void arrangePiCards(uint8_t* pile, int32_t count)
{
    if (!pile || count <= 0)
        return;
    std::vector<uint8_t> original(pile, pile + count);
    if (arrangePiCardsBySwaps(pile, count))
        return;
    std::copy(original.begin(), original.end(), pile);
    arrangeByRows(pile, count);
}

} // namespace gostop
