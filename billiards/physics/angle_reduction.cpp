#include "billiards/physics/angle_reduction.h"

#include "billiards/physics/physics_math_tables.h"

#include <cmath>

namespace billiards::trig {

namespace {

// Just under pi/4: no reduction needed up to here.
constexpr double quarterPiBelow = 0x1.921fb54442d18p-1;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;

// The product of a 53-bit integer with seven words of 2/pi: ten 32-bit limbs,
// least significant first.
constexpr int productLimbs = 10;
constexpr int productWords = 7;

// Bit `bit` of the limbs; bits outside them read as 0.
uint32_t productBit(const uint32_t (&limbs)[productLimbs], int bit)
{
    if (bit < 0 || bit >= 32 * productLimbs) {
        return 0;
    }
    return (limbs[bit / 32] >> (bit % 32)) & 1u;
}

// Bits [low, low + count) of the limbs as an integer, count <= 53.
uint64_t productBits(const uint32_t (&limbs)[productLimbs], int low, int count)
{
    uint64_t bits = 0;
    for (int i = count - 1; i >= 0; --i) {
        bits = (bits << 1) | productBit(limbs, low + i);
    }
    return bits;
}

} // namespace

ReducedAngle reduceAngle(double a)
{
    if (a <= quarterPiBelow) {
        return {0, {a, 0.0}};
    }
    if (a < mediumAngleLimit) {
        return reduceMediumAngle(a);
    }
    return reduceLargeAngle(a);
}

ReducedAngle reduceMediumAngle(double a)
{
    // k: a / (pi/2) rounded to the nearest integer (the constant pushes the
    // fraction out of the significand). Off by one at a tie costs nothing:
    // the rest is then a hair over pi/4.
    const double k = (a * twoOverPi + 0x1.8p52) - 0x1.8p52;
    // Each k * part is exact (k < 2^20, parts of 33 bits); a - k * part1 is
    // exact too, the two being within a factor of two of each other.
    const double first = a - k * halfPiParts[0];
    const DoubleDouble second = twoSum(first, -(k * halfPiParts[1]));
    const DoubleDouble third = twoSum(second.hi, -(k * halfPiParts[2]));
    const double tail = (second.lo + third.lo) - k * halfPiParts[3];
    const DoubleDouble rest = twoSum(third.hi, tail);
    return {static_cast<int32_t>(static_cast<int64_t>(k) & 3), rest};
}

ReducedAngle reduceLargeAngle(double a)
{
    // a = m * 2^e with m a 53-bit integer.
    int exponent = 0;
    const double fraction = std::frexp(a, &exponent);
    const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int e = exponent - 53;

    // a * 2/pi = m * sum(word[w] * 2^(e - 32(w + 1))). The words whose every
    // bit lands on a multiple of 4 quarter turns (a whole turn) are skipped.
    const int firstWord = e >= 34 ? (e - 34) / 32 + 1 : 0;
    uint64_t accumulator[productLimbs + 1] = {};
    const uint64_t mLow = m & 0xFFFFFFFFu;
    const uint64_t mHigh = m >> 32;
    for (int k = 0; k < productWords; ++k) {
        const uint64_t word = twoOverPiBits[firstWord + k];
        const int limb = productWords - 1 - k;
        const uint64_t low = mLow * word;
        const uint64_t high = mHigh * word;
        accumulator[limb] += low & 0xFFFFFFFFu;
        accumulator[limb + 1] += (low >> 32) + (high & 0xFFFFFFFFu);
        accumulator[limb + 2] += high >> 32;
    }
    uint32_t limbs[productLimbs] = {};
    uint64_t carry = 0;
    for (int i = 0; i < productLimbs; ++i) {
        const uint64_t sum = accumulator[i] + carry;
        limbs[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }

    // The product's binary point sits above bit `point`: the quarter turns
    // are the two bits above it, the fraction the bits below.
    const int point = 32 * (firstWord + productWords) - e;
    int32_t quadrant = static_cast<int32_t>(productBit(limbs, point) | (productBit(limbs, point + 1) << 1));
    for (int bit = point; bit < 32 * productLimbs; ++bit) {
        limbs[bit / 32] &= ~(1u << (bit % 32));
    }

    // Round to the nearest quarter turn: a fraction of one half or more
    // becomes 1 - fraction below the next one.
    const bool negative = productBit(limbs, point - 1) != 0;
    if (negative) {
        quadrant = (quadrant + 1) & 3;
        uint64_t borrow = 1;  // two's complement within `point` bits
        for (uint32_t& limb : limbs) {
            const uint64_t flipped = static_cast<uint64_t>(~limb) + borrow;
            limb = static_cast<uint32_t>(flipped);
            borrow = flipped >> 32;
        }
        for (int bit = point; bit < 32 * productLimbs; ++bit) {
            limbs[bit / 32] &= ~(1u << (bit % 32));
        }
    }

    // The fraction's leading 106 bits as a double-double of quarter turns.
    int top = point - 1;
    while (top >= 0 && productBit(limbs, top) == 0) {
        --top;
    }
    if (top < 0) {
        return {quadrant, {0.0, 0.0}};
    }
    const double head = std::ldexp(static_cast<double>(productBits(limbs, top - 52, 53)), top - 52 - point);
    const double next = std::ldexp(static_cast<double>(productBits(limbs, top - 105, 53)), top - 105 - point);
    const DoubleDouble turns = fastTwoSum(head, next);

    // Times pi/2.
    DoubleDouble rest = twoProduct(turns.hi, halfPi.hi);
    rest.lo += turns.hi * halfPi.lo + turns.lo * halfPi.hi;
    rest = fastTwoSum(rest.hi, rest.lo);
    if (negative) {
        rest = {-rest.hi, -rest.lo};
    }
    return {quadrant, rest};
}

} // namespace billiards::trig
