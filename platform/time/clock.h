#pragma once
// The one millisecond clock of every program: unsigned 32-bit milliseconds,
// compared by unsigned subtraction so that the wrap after 49.7 days is harmless.
// Tests put a ManualClock in place of the system clock with ScopedClock.
#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t now() = 0;
};

// Milliseconds of the current clock (the system's monotonic clock by default).
uint32_t timeGetTime();

// The clock in force; never null.
Clock& currentClock();

// A clock that moves only when told: for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t now() override { return now_; }
    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t ms) { now_ = ms; }

private:
    uint32_t now_;
};

// Installs a clock for the lifetime of this object, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// Sleeps the calling thread (real time, whatever clock is installed).
void sleepMs(uint32_t ms);

} // namespace plat
