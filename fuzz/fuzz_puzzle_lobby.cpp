// The puzzle clients' waiting room over arbitrary server streams (see
// lobby_world.h for the input's form): room lists with capacities and icon
// flags, new rooms, the icon flags' own messages, their answers to enter
// results and notices, with the 20-slot list; the sanitizers catch any read
// or write past a message, a field or the slots.
#include "fuzz/lobby_world.h"
#include "puzzle/client/puzzle_profile.h"
#include "puzzle/screens/puzzle_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzing::LobbyWorld world(puzzle::puzzleBaseProfile(puzzle::beadfallGame()), puzzle::puzzleLobbyVariant());
    world.run(data, size);
    return 0;
}
