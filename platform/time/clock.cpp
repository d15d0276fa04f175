#include "platform/time/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

class SystemClock final : public Clock {
public:
    uint32_t now() override
    {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        return static_cast<uint32_t>(ms);
    }
};

SystemClock systemClock;
std::atomic<Clock*> installed{&systemClock};

} // namespace

void Clock::busyWait(uint32_t ms)
{
    const uint32_t start = now();
    // Short sleeps in place of a spin: the thread stays off the other work
    // of the machine and returns within a millisecond of the time.
    while (now() - start < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

uint32_t timeGetTime() { return installed.load()->now(); }

void busyWait(uint32_t ms) { installed.load()->busyWait(ms); }

Clock& currentClock() { return *installed.load(); }

ScopedClock::ScopedClock(Clock& clock) : previous_(installed.exchange(&clock)) {}

ScopedClock::~ScopedClock() { installed.store(previous_); }

void sleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace plat
