#pragma once
// Money of the poker room: unsigned counts of 100 won. Deductions stop at 0,
// additions at the largest count, differences are taken in a signed type,
// and a shown amount is the count's digits with "00" appended and thousands
// commas, so that no count overflows on the way to the screen.
#include <cstddef>
#include <cstdint>
#include <string>

namespace poker {

uint64_t moneyAdd(uint64_t a, uint64_t b);
uint64_t moneySub(uint64_t a, uint64_t b);
// a - b, limited to the range of int64_t.
int64_t moneyDifference(uint64_t a, uint64_t b);
// A signed difference as a count that cannot go below 0.
uint64_t moneyNonNegative(int64_t difference);
// The longest shown amount: 20 digits, "00", 7 commas and the NUL.
constexpr std::size_t shownMoneySize = 30;
// Writes "1,234,500" for 12,345 (and "0" for 0) into `out`, which holds
// shownMoneySize bytes; returns the length. Takes no memory: frames use it.
std::size_t formatShownMoney(uint64_t count, char* out);
// The same as a string, for texts made once (results, chat lines).
std::string shownMoney(uint64_t count);

} // namespace poker
