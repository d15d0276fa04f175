#pragma once
// MoneyClass: the class 0-8 of a money count by its decimal size, and the
// level name of each class. The bounds and the names differ between the
// clients, so each client hands its own MoneyClassProfile to the player
// context; the poker client's is the default.
#include <array>
#include <cstdint>

namespace fw2d {

constexpr int moneyClassCount = 9;
constexpr int levelNameSize = 8;  // bytes per name entry, NUL included

struct MoneyClassProfile {
    // Class k + 1 holds money up to bounds[k] (inclusive); above the last
    // bound is class 8; no money at all is class 0.
    std::array<uint64_t, moneyClassCount - 2> bounds{};
    // CP949, NUL-terminated.
    std::array<std::array<char, levelNameSize>, moneyClassCount> levelNames{};
};

// Poker: bounds 9,999 to 9,999,999,999 stored units, names "바보" .. "도신".
const MoneyClassProfile& pokerMoneyClasses();
// Go-Stop: bounds 99 to 99,999,999, the poker client's names.
const MoneyClassProfile& goStopMoneyClasses();
// Puzzle clients: the Go-Stop bounds with their own names ("영웅", "초인", "겜신").
const MoneyClassProfile& puzzleMoneyClasses();

// Money is compared as an unsigned 64-bit count in units of 100 won.
uint16_t moneyClassOf(const MoneyClassProfile& profile, uint64_t money);

// The CP949 name of a class; "" for a class outside 0-8.
const char* levelNameOf(const MoneyClassProfile& profile, int moneyClass);

} // namespace fw2d
