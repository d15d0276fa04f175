/*
 * Brings one seat's grid to rest with resolveGrid and the search the caller passes in; an
 * out-of-range seat is ignored.
 */
#include "puzzle/game/seat_board.h"

namespace puzzle {

void resolveSeatBoard(PuzzleGame& g, uint16_t seat, MatchSearch search)
{
    if (seat >= seatCount)
        return;
    const ChainNumberPlace place = seatChainNumberPlace(*g.layout, seatScreenSlot(*g.room, seat));
    PuzzlePoint last{};
    const int32_t steps = resolveGrid(g.room->seats[seat].grid, search, &place, &last);
    // One step is a plain clear and shows nothing; from 2 steps on, the number appears at the
    // point resolveGrid left in last.
    if (steps >= 2)
        effectAdd(*g.effects, EffectSeatChain, last.x, last.y, chainNumberValue(uint32_t(steps)));
}

void settleSeatBoard(PuzzleGame& g, uint16_t seat, MatchSearch search)
{
    if (seat >= seatCount)
        return;
    BoardGrid& grid = g.room->seats[seat].grid;
    applyGravityToGrid(grid);
    resolveGrid(grid, search, nullptr, nullptr);
}

} // namespace puzzle
