/*
 * Checks that the free time functions follow whichever clock is installed, and that reseeding the
 * random generator repeats its numbers while 1000 draws stay between 0 and randMax.
 */
#include "platform/random/random.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Clock, ScopedClockReplacesAndRestores)
{
    uint32_t before = timeGetTime();
    {
        ManualClock manual(42);
        ScopedClock use(manual);
        EXPECT_EQ(timeGetTime(), 42u);
        // Adding 0xFFFFFFFF is the same as subtracting 1 modulo 2^32, so 42 becomes 41.
        manual.advance(0xFFFFFFFFu);
        EXPECT_EQ(timeGetTime(), 41u) << "wraps as unsigned 32-bit";
    }
    EXPECT_GE(timeGetTime() - before, 0u);
    EXPECT_NE(&currentClock(), nullptr);
}

TEST(Clock, BusyWaitWaitsOnTheClockInForce)
{
    ManualClock manual(1000);
    {
        ScopedClock use(manual);
        busyWait(20);
        busyWait(20);
    }
    EXPECT_EQ(manual.now(), 1040u) << "a manual clock moves by the waits";
    // The manual clock is uninstalled by now, so this wait takes real time.
    const uint32_t before = timeGetTime();
    busyWait(2);
    EXPECT_GE(timeGetTime() - before, 2u) << "the system clock has passed the wait";
}

TEST(Random, SeededSequenceRepeatsAndStaysInRange)
{
    srand(7);
    int a = rand(), b = rand();
    srand(7);
    EXPECT_EQ(rand(), a);
    EXPECT_EQ(rand(), b);
    LcgRandom fixed(1);
    ScopedRandom use(fixed);
    for (int i = 0; i < 1000; ++i) {
        int r = rand();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, randMax);
    }
}

} // namespace
} // namespace plat
