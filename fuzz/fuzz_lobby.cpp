// The waiting room's message handling over arbitrary server streams (see
// lobby_world.h for the input's form). Every message goes through the
// handlers (room and user lists, list updates, enter results, notices,
// invitations, user information, chat kinds, unknown codes), with the 1:1
// chat and user information links set so that their paths run too; the
// sanitizers catch any read or write past a message or a field.
#include "fuzz/lobby_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzing::LobbyWorld world(fw2d::pokerBaseProfile(), fw2d::frameworkLobbyVariant());
    world.run(data, size);
    return 0;
}
