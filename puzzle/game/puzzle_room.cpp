/*
 * Turns the ring of six seats so that the own one lands in screen slot 0, and back again.
 */
#include "puzzle/game/puzzle_room.h"

namespace puzzle {

int32_t seatScreenSlot(const PuzzleRoom& room, uint32_t seat)
{
    const int32_t own = hasOwnSeat(room) ? room.ownSeat : 0;
    // Own seat 4, seat 1: 1 - 4 = -3 stays -3 under %, and adding 6 gives slot 3.
    return ((int32_t(seat % seatCount) - own) % seatCount + seatCount) % seatCount;
}

int32_t seatInScreenSlot(const PuzzleRoom& room, int32_t slot)
{
    const int32_t own = hasOwnSeat(room) ? room.ownSeat : 0;
    return (own + slot % seatCount + seatCount) % seatCount;
}

bool ownBoardInPlay(const PuzzleRoom& room)
{
    if (!hasOwnSeat(room))
        return false;
    const uint16_t state = room.seats[room.ownSeat].state;
    return state == SeatPlaying || state == SeatPractice;
}

} // namespace puzzle
