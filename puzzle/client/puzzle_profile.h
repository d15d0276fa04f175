#pragma once
// The profiles of the two puzzle clients for the shared 2D shell: their
// states (1 login, 2 room, 4 channel, 5 waiting room, 6 quit, 7 close), the
// 62 ms tick whose timer has the identifier 1, versions 200 and 230, titles,
// money classes, the 20-room list with its icons, the start-up settings
// (pzResourcesInit, hexaResourcesInit) and the puzzle screens and windows.
#include "framework2d/shell/client_profile.h"
#include "puzzle/room/puzzle_variant.h"
#include "puzzle/screens/puzzle_screens.h"

namespace puzzle {

// The timer of the tick: the identifier the tick thread sends, every 62 ms.
constexpr uintptr_t puzzleTickTimerId = 1;
constexpr uint32_t puzzleTickMs = 62;

// A game's states, title, version, classes, room list and start-up
// settings, with an empty step table (tests fill in the screens they drive).
fw2d::ClientProfile puzzleBaseProfile(const PuzzleProgram& game);

// The room of a game's program. The screens and the room describe a game
// apart (neither library needs the other); the program joins them here by
// the program's name.
const PuzzleVariant& puzzleRoomVariantOf(const PuzzleProgram& game);

// The whole clients.
const fw2d::ClientProfile& beadfallProfile();
const fw2d::ClientProfile& hexaProfile();

// The start-up of a game's screens beyond the framework's: the screens' and
// windows' variants, the windows and the links; 1, or 0 after the failing
// window's box.
int puzzleScreensInit(const PuzzleProgram& game, fw2d::WorkPool& pool);

} // namespace puzzle
