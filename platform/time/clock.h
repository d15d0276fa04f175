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
    // Returns once `ms` milliseconds of this clock have passed; handles no
    // messages meanwhile.
    virtual void busyWait(uint32_t ms);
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
    // The wait passes at once: the clock moves by it.
    void busyWait(uint32_t ms) override { advance(ms); }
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

// Waits on the clock in force (busyWait): a manual clock moves by the wait.
void busyWait(uint32_t ms);

// Sleeps the calling thread (real time, whatever clock is installed).
void sleepMs(uint32_t ms);

} // namespace plat
