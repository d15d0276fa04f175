// A room tick takes no memory: a few hundred frames of a room in the middle
// of a hand (drawing, messages, the turn timer's countdown with its lines and
// alarms, the default answer) under a counting allocator, which this test
// program alone replaces. Calls into the platform's services (text, the
// window) are left aside: what the toolkit behind them does with memory is
// the platform's own.
#include "framework2d/shell/resources.h"
#include "platform/surface/service_call.h"
#include "platform/time/clock.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/turn_timer.h"
#include "testsupport/roomstage/poker_room_stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Allocations on the counting thread while counting is on.
thread_local bool counting = false;
thread_local long allocations = 0;

// What a platform service does inside a call is the platform's own.
bool countable() { return counting && plat::serviceCallDepth == 0; }

void* take(std::size_t size)
{
    if (countable())
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* takeAligned(std::size_t size, std::align_val_t align)
{
    if (countable())
        ++allocations;
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) { return takeAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return takeAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace poker {
namespace {

class FrameMemoryTest : public ::testing::TestWithParam<const PokerRoomConfig*> {};

INSTANTIATE_TEST_SUITE_P(Rooms, FrameMemoryTest, ::testing::Values(&sixSeatConfig(), &fiveSeatConfig()),
                         [](const ::testing::TestParamInfo<const PokerRoomConfig*>& info) {
                             return info.param->seatCount == 6 ? std::string("SixSeats") : std::string("FiveSeats");
                         });

TEST_P(FrameMemoryTest, HundredsOfFramesMidHandTakeNoMemory)
{
    plat::ManualClock clock(500000);
    plat::ScopedClock scopedClock(clock);
    PokerRoomStage stage(*GetParam());
    ASSERT_EQ(stage.failure(), "");
    PokerRoomContext& c = pokerRoomContext();
    // The own turn has just begun: the frames run through the countdown's
    // lines and alarms to the default answer.
    shared2d::turnTimerStart(*c.timer, TimerBetting);
    // The first frames fill the fonts' and glyphs' caches.
    for (int i = 0; i < 3; ++i)
        pokerRoomFrame();

    constexpr int frames = 300;  // 21 seconds of ticks
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i) {
        clock.advance(71);
        pokerRoomFrame();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(c.timer->kind, TimerOff) << "the countdown ran to its end";
}

} // namespace
} // namespace poker
