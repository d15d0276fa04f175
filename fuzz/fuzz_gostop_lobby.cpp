// The Go-Stop client's waiting room over arbitrary server streams (see
// lobby_world.h for the input's form): room lists and new rooms of
// three-seat rooms without capacities, its answers to enter results and
// notices, its invitation page, with the 15-slot list; the sanitizers catch
// any read or write past a message, a field or the slots.
#include "fuzz/lobby_world.h"
#include "gostop/client/gostop_profile.h"
#include "gostop/screens/gostop_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzing::LobbyWorld world(gostop::goStopBaseProfile(), gostop::goStopLobbyVariant());
    world.run(data, size);
    return 0;
}
