/*
 * Builds one driver for each of the two game variants, once, and steps the room screen with the
 * one whose record the caller passed.
 */
#include "framework2d/shell/screen_state.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/room/puzzle_room.h"

namespace puzzle {

fw2d::RoomDriver puzzleRoomDriver(const PuzzleVariant& variant)
{
    const PuzzleVariant* v = &variant;
    // The variant is stored before the init runs, because the init reads its files and texts.
    return fw2d::RoomDriver{[v] {
                                puzzleRoomContext().variant = v;
                                return puzzleRoomInit();
                            },
                            puzzleRoomFrame, shared2d::roomQuit};
}

int puzzleRoomStep(const PuzzleVariant& variant)
{
    static const fw2d::RoomDriver beadfall = puzzleRoomDriver(beadfallVariant());
    static const fw2d::RoomDriver hexa = puzzleRoomDriver(hexaVariant());
    return fw2d::roomScreenStep(&variant == &hexaVariant() ? hexa : beadfall);
}

} // namespace puzzle
