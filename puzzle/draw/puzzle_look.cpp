/*
 * Holds one constant look per client, built at compile time and returned by reference, so scenes
 * may keep its address.
 */
#include "puzzle/draw/puzzle_look.h"

namespace puzzle {

const PuzzleLook& marbleLook()
{
    static constexpr PuzzleLook look{PieceShape::Pair, true, 140, 156, 172, 188, 204, 93, 2};
    return look;
}

const PuzzleLook& columnLook()
{
    static constexpr PuzzleLook look{PieceShape::Column, false, 128, 144, 160, 176, 192, 95, 4};
    return look;
}

} // namespace puzzle
