#include "poker/hand/evaluate_hand.h"

#include "poker/hand/card_strength.h"

namespace poker {
namespace {

constexpr int maxCards = 7;

struct Outputs {
    uint8_t* best;
    int* count;
    int* category;

    void set(int cardCount, HandCategory cat) const
    {
        *count = cardCount;
        *category = cat;
    }
};

// A run of equal ranks in the sorted cards: its cards are s[first ..
// first + size - 1], highest suit first.
struct Group {
    int first;
    int size;
};

bool sameRank(PokerCardCode a, PokerCardCode b) { return cardRank(a) == cardRank(b); }

bool distinctKnownCards(const PokerCardCode* cards, int n)
{
    uint64_t seen = 0;
    for (int i = 0; i < n; ++i) {
        if (!isKnownCard(cards[i]))
            return false;
        const uint64_t bit = uint64_t(1) << cards[i];  // known codes are below 64
        if (seen & bit)
            return false;
        seen |= bit;
    }
    return true;
}

// Strongest first by the strength table: by rank A, K, Q ... 2, within a
// rank by suit 3, 2, 1, 0. The cards are distinct, so the order is total.
void sortStrongestFirst(const PokerCardCode* cards, int n, PokerCardCode* s)
{
    for (int i = 0; i < n; ++i) {
        const PokerCardCode c = cards[i];
        int j = i;
        while (j > 0 && cardStrength(s[j - 1]) > cardStrength(c)) {
            s[j] = s[j - 1];
            --j;
        }
        s[j] = c;
    }
}

void evaluateTwo(const PokerCardCode* s, const Outputs& out)
{
    out.best[0] = s[0];
    out.best[1] = s[1];
    if (sameRank(s[0], s[1])) {
        out.best[5] = s[0];
        out.set(2, HandOnePair);
    } else {
        out.set(2, HandTop);
    }
}

void evaluateThree(const PokerCardCode* s, const Outputs& out)
{
    for (int i = 0; i < 3; ++i)
        out.best[i] = s[i];
    if (sameRank(s[0], s[2])) {
        out.set(3, HandThreeOfAKind);
    } else if (sameRank(s[0], s[1])) {
        out.best[5] = s[0];
        out.set(3, HandOnePair);
    } else if (sameRank(s[1], s[2])) {
        out.best[5] = s[1];
        out.set(3, HandOnePair);
    } else {
        out.set(3, HandTop);
    }
}

void evaluateFour(const PokerCardCode* s, const Outputs& out)
{
    auto copy = [&](int from, int count) {
        for (int i = 0; i < count; ++i)
            out.best[i] = s[from + i];
    };
    if (sameRank(s[0], s[3])) {
        copy(0, 4);
        out.set(4, HandFourOfAKind);
    } else if (sameRank(s[0], s[2])) {
        copy(0, 3);
        out.set(3, HandThreeOfAKind);
    } else if (sameRank(s[1], s[3])) {
        copy(1, 3);
        out.set(3, HandThreeOfAKind);
    } else if (sameRank(s[0], s[1])) {
        copy(0, 4);
        out.best[5] = s[0];
        if (sameRank(s[2], s[3])) {
            out.best[6] = s[2];
            out.set(4, HandTwoPair);
        } else {
            out.set(4, HandOnePair);
        }
    } else if (sameRank(s[1], s[2])) {
        copy(0, 4);
        out.best[5] = s[1];
        out.set(4, HandOnePair);
    } else if (sameRank(s[2], s[3])) {
        copy(0, 4);
        out.best[5] = s[2];
        out.set(4, HandOnePair);
    } else {
        copy(0, 4);
        out.set(4, HandTop);
    }
}

// Pairs and sets, walking the groups strongest first. A group of four ends
// the walk; a group of three takes the first free of T, P1, P2, a group of
// two the first free of P1, P2. False when no group has two or more cards.
bool evaluatePairsAndSets(const PokerCardCode* s, const Group* groups, int k, const Outputs& out)
{
    int t = -1, p1 = -1, p2 = -1;
    for (int g = 0; g < k; ++g) {
        const Group& grp = groups[g];
        if (grp.size >= 4) {
            for (int i = 0; i < 4; ++i)
                out.best[i] = s[grp.first + i];
            out.set(4, HandFourOfAKind);
            return true;
        }
        if (grp.size == 3) {
            if (t < 0)
                t = g;
            else if (p1 < 0)
                p1 = g;
            else if (p2 < 0)
                p2 = g;
        } else if (grp.size == 2) {
            if (p1 < 0)
                p1 = g;
            else if (p2 < 0)
                p2 = g;
        }
    }

    if (t >= 0 && p1 >= 0) {
        for (int i = 0; i < 3; ++i)
            out.best[i] = s[groups[t].first + i];
        out.best[3] = s[groups[p1].first];
        out.best[4] = s[groups[p1].first + 1];
        out.set(5, HandFullHouse);
        return true;
    }
    if (t >= 0) {
        for (int i = 0; i < 3; ++i)
            out.best[i] = s[groups[t].first + i];
        out.set(3, HandThreeOfAKind);
        return true;
    }
    if (p1 < 0)
        return false;

    // The five cards in group order: pairs give their cards, singles are
    // taken only as far as the hand needs them (one for two pair, three for
    // one pair).
    const bool twoPair = p2 >= 0;
    int singlesLeft = twoPair ? 1 : 3;
    int filled = 0;
    for (int g = 0; g < k && filled < 5; ++g) {
        const Group& grp = groups[g];
        if (grp.size == 2) {
            for (int i = 0; i < 2 && filled < 5; ++i)
                out.best[filled++] = s[grp.first + i];
        } else if (grp.size == 1 && singlesLeft > 0) {
            out.best[filled++] = s[grp.first];
            --singlesLeft;
        }
    }
    out.best[5] = s[groups[p1].first];
    if (twoPair) {
        out.best[6] = s[groups[p2].first];
        out.set(5, HandTwoPair);
    } else {
        out.set(5, HandOnePair);
    }
    return true;
}

// Five or more distinct ranks with five or more cards of `suit`.
void evaluateFlush(const PokerCardCode* s, int n, int suit, const Outputs& out)
{
    uint8_t* e = out.best;
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (cardSuit(s[i]) == suit)
            e[m++] = s[i];
    out.set(5, HandFlush);

    auto rank = [&](int i) { return cardRank(e[i]); };
    auto drop = [&](int i, int j) { return rank(i) - rank(j); };
    // Entries from..from+4-to of the hand become entries to..4; the entries
    // behind the fifth keep the flush cards they held.
    auto take = [&](int to, int from) {
        for (int i = to; i < 5; ++i)
            e[i] = e[i + from - to];
    };

    if (rank(0) == rankAce) {
        if (rank(4) == rankTen) {
            out.set(5, HandRoyalStraightFlush);
        } else if (rank(1) == 4) {
            out.set(5, HandBackStraightFlush);
        } else if (m >= 6 && rank(2) == 4) {
            take(1, 2);
            out.set(5, HandBackStraightFlush);
        } else if (m == 7 && rank(3) == 4) {
            take(1, 3);
            out.set(5, HandBackStraightFlush);
        } else if (m >= 6 && drop(1, 5) == 4) {
            take(0, 1);
            out.set(5, HandStraightFlush);
        } else if (m == 7 && drop(2, 6) == 4) {
            take(0, 2);
            out.set(5, HandStraightFlush);
        }
    } else {
        if (drop(0, 4) == 4) {
            out.set(5, HandStraightFlush);
        } else if (m >= 6 && drop(1, 5) == 4) {
            take(0, 1);
            out.set(5, HandStraightFlush);
        } else if (m == 7 && drop(2, 6) == 4) {
            take(0, 2);
            out.set(5, HandStraightFlush);
        }
    }
}

// Five or more distinct ranks, no flush. The back straight is tested before
// the ordinary straights, so A K 6 5 4 3 2 is a back straight.
bool evaluateStraight(const PokerCardCode* s, const Group* groups, int k, const Outputs& out)
{
    auto r = [&](int i) { return s[groups[i].first]; };
    auto rank = [&](int i) { return cardRank(r(i)); };
    auto put = [&](HandCategory cat, int a, int b, int c, int d, int e) {
        out.best[0] = r(a);
        out.best[1] = r(b);
        out.best[2] = r(c);
        out.best[3] = r(d);
        out.best[4] = r(e);
        out.set(5, cat);
        return true;
    };

    if (rank(0) == rankAce) {
        if (rank(4) == rankTen)
            return put(HandMountain, 0, 1, 2, 3, 4);
        if (rank(1) == 4)
            return put(HandBackStraight, 0, 1, 2, 3, 4);
        if (k >= 6 && rank(2) == 4)
            return put(HandBackStraight, 0, 2, 3, 4, 5);
        if (k == 7 && rank(3) == 4)
            return put(HandBackStraight, 0, 3, 4, 5, 6);
        if (k >= 6 && rank(1) - rank(5) == 4)
            return put(HandStraight, 1, 2, 3, 4, 5);
        if (k == 7 && rank(2) - rank(6) == 4)
            return put(HandStraight, 2, 3, 4, 5, 6);
        return false;
    }
    if (rank(0) - rank(4) == 4)
        return put(HandStraight, 0, 1, 2, 3, 4);
    if (k >= 6 && rank(1) - rank(5) == 4)
        return put(HandStraight, 1, 2, 3, 4, 5);
    if (k == 7 && rank(2) - rank(6) == 4)
        return put(HandStraight, 2, 3, 4, 5, 6);
    return false;
}

void evaluateFiveToSeven(const PokerCardCode* s, int n, const Outputs& out)
{
    Group groups[maxCards];
    int k = 0;
    int perSuit[suitCount] = {};
    for (int i = 0; i < n; ++i) {
        if (k > 0 && sameRank(s[groups[k - 1].first], s[i]))
            ++groups[k - 1].size;
        else
            groups[k++] = Group{i, 1};
        ++perSuit[cardSuit(s[i])];
    }

    // Four distinct ranks or fewer leave no room for a straight or a flush.
    if (k <= 4) {
        evaluatePairsAndSets(s, groups, k, out);
        return;
    }
    for (int suit = 0; suit < suitCount; ++suit) {
        if (perSuit[suit] >= 5) {
            evaluateFlush(s, n, suit, out);
            return;
        }
    }
    if (evaluateStraight(s, groups, k, out))
        return;
    // Four of a kind and full house cannot occur with five distinct ranks.
    if (evaluatePairsAndSets(s, groups, k, out))
        return;
    for (int i = 0; i < 5; ++i)
        out.best[i] = s[i];
    out.set(5, HandTop);
}

} // namespace

bool evaluatePokerHand(const PokerCardCode* cards, int n, uint8_t* bestCards, int* bestCount, int* category)
{
    if (!cards || !bestCards || !bestCount || !category)
        return false;
    if (n < 2 || n > maxCards)
        return false;
    if (!distinctKnownCards(cards, n))
        return false;

    PokerCardCode sorted[maxCards];
    sortStrongestFirst(cards, n, sorted);
    const Outputs out{bestCards, bestCount, category};
    switch (n) {
    case 2:
        evaluateTwo(sorted, out);
        break;
    case 3:
        evaluateThree(sorted, out);
        break;
    case 4:
        evaluateFour(sorted, out);
        break;
    default:
        evaluateFiveToSeven(sorted, n, out);
        break;
    }
    return true;
}

} // namespace poker
