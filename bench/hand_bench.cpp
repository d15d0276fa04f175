// Cost of naming a seven-card hand, as the room does every frame while the
// own seat plays and once per seat at a result. Hands are drawn once from a
// fixed seed so every run measures the same mix.
#include "poker/hand/evaluate_hand.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using poker::PokerCardCode;

std::vector<std::array<PokerCardCode, 7>> sevenCardHands(std::size_t count)
{
    std::vector<PokerCardCode> deck;
    for (int suit = 0; suit < poker::suitCount; ++suit)
        for (int rank = 0; rank < poker::rankCount; ++rank)
            deck.push_back(poker::pokerCard(suit, rank));
    std::mt19937 rng(7);
    std::vector<std::array<PokerCardCode, 7>> hands(count);
    for (auto& hand : hands) {
        for (int i = 0; i < 7; ++i) {
            std::swap(deck[i], deck[i + rng() % (deck.size() - i)]);
            hand[i] = deck[i];
        }
    }
    return hands;
}

void BM_EvaluateSevenCards(benchmark::State& state)
{
    const auto hands = sevenCardHands(4096);
    std::size_t i = 0;
    uint8_t best[poker::bestCardsSize] = {};
    int count = 0, category = 0;
    for (auto _ : state) {
        const auto& hand = hands[i++ & (hands.size() - 1)];
        benchmark::DoNotOptimize(poker::evaluatePokerHand(hand.data(), 7, best, &count, &category));
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateSevenCards);

} // namespace

BENCHMARK_MAIN();
