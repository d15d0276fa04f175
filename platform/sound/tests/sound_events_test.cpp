/*
 * Checks the event group alone and with a second thread blocked in waitAny. The threaded tests
 * need no sleeps, because set and close leave lasting state behind.
 */
#include "platform/sound/sound_events.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace plat {
namespace {

TEST(SoundEvents, WaitWakesWithTheEventSetByAnotherThread)
{
    SoundEvents events(64);
    auto waiter = std::async(std::launch::async, [&] { return events.waitAny(); });
    // May run before or after the waiter blocks; the event stays set, so the result is 41 either
    // way.
    events.set(41);
    EXPECT_EQ(waiter.get(), 41);
}

TEST(SoundEvents, EventsStaySetUntilResetAndTheLowestWins)
{
    SoundEvents events(64);
    ASSERT_TRUE(events.set(63));
    ASSERT_TRUE(events.set(7));
    ASSERT_TRUE(events.set(7));  // setting twice is one set event
    EXPECT_EQ(events.waitAny(), 7);
    EXPECT_EQ(events.waitAny(), 7);  // manual reset: still set
    ASSERT_TRUE(events.reset(7));
    EXPECT_FALSE(events.isSet(7));
    EXPECT_EQ(events.waitAny(), 63);
}

TEST(SoundEvents, IndexesOutsideTheGroupAreRefused)
{
    SoundEvents events(64);
    // 64 is the first index past a group of 64, whose last is 63.
    for (int index : {-1, 64, 1000}) {
        EXPECT_FALSE(events.set(index)) << index;
        EXPECT_FALSE(events.reset(index)) << index;
        EXPECT_FALSE(events.isSet(index)) << index;
    }
}

TEST(SoundEvents, CloseEndsAWaitingThreadWithFailure)
{
    SoundEvents events(64);
    auto waiter = std::async(std::launch::async, [&] { return events.waitAny(); });
    events.close();
    EXPECT_EQ(waiter.get(), -1);
    // A closed group refuses new events, and later waits return at once.
    EXPECT_FALSE(events.set(0));
    EXPECT_EQ(events.waitAny(), -1);
}

} // namespace
} // namespace plat
