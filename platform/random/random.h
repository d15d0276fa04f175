#pragma once
// The programs' random numbers: rand() semantics (0 to 32767) from a generator
// that tests can replace or seed.
#include <cstdint>

namespace plat {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(uint32_t seed) = 0;
    virtual int next() = 0;  // 0 to randMax
};

constexpr int randMax = 32767;

// The generator in force: a linear congruential generator by default.
RandomSource& currentRandom();
inline void srand(uint32_t seed) { currentRandom().seed(seed); }
inline int rand() { return currentRandom().next(); }

// The default generator, usable on its own by tests.
class LcgRandom final : public RandomSource {
public:
    explicit LcgRandom(uint32_t seed = 1) : state_(seed) {}
    void seed(uint32_t seed) override { state_ = seed; }
    int next() override
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

// Installs a generator for the lifetime of this object.
class ScopedRandom {
public:
    explicit ScopedRandom(RandomSource& source);
    ~ScopedRandom();
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;

private:
    RandomSource* previous_;
};

} // namespace plat
