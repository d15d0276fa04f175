/*
 * Keeps the pointer to the current room context, which a scoped context swaps for its own and puts
 * back at its end, and converts between seats and places by adding or subtracting the own seat
 * modulo the seat count.
 */
#include "shared2d/room/room_binding.h"

namespace shared2d {
namespace {

RoomCommonContext*& current()
{
    static RoomCommonContext program;
    static RoomCommonContext* ctx = &program;
    return ctx;
}

int32_t origin(uint16_t ownSeat, int32_t seatCount) { return ownSeat < seatCount ? ownSeat : 0; }

// In C++ -1 % 6 is -1; adding 6 and taking the remainder again gives 5.
int32_t wrap(int32_t value, int32_t seatCount) { return ((value % seatCount) + seatCount) % seatCount; }

} // namespace

RoomCommonContext& roomCommonContext() { return *current(); }

ScopedRoomCommonContext::ScopedRoomCommonContext()
    : mine_(std::make_unique<RoomCommonContext>()), earlier_(current())
{
    current() = mine_.get();
}

ScopedRoomCommonContext::~ScopedRoomCommonContext() { current() = earlier_; }

int32_t seatAtPlace(uint16_t ownSeat, int32_t place, int32_t seatCount)
{
    if (seatCount <= 0)
        return 0;
    return wrap(origin(ownSeat, seatCount) + wrap(place, seatCount), seatCount);
}

int32_t placeOfSeat(uint16_t ownSeat, int32_t seat, int32_t seatCount)
{
    if (seatCount <= 0)
        return 0;
    return wrap(wrap(seat, seatCount) + seatCount - origin(ownSeat, seatCount), seatCount);
}

} // namespace shared2d
