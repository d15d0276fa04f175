#include "gostop/room/gostop_window_links.h"

#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "gostop/room/gostop_room.h"
#include "shared2d/room/room_window_links.h"

namespace gostop {
namespace {

// The room record stays in the screen pool after the room was left; only
// the running room's seats count.
const GostopRoom* runningRoom()
{
    if (fw2d::shell().screenState != gostopRoomScreenState)
        return nullptr;
    return gostopRoomContext().room;
}

} // namespace

void linkGostopRoomWindows()
{
    shared2d::linkRoomWindows();
    fw2d::WindowLinks& links = fw2d::windowLinks();
    links.sixSeatRoomState = gostopRoomScreenState;
    links.sixSeatRoom.playerCount = []() -> int32_t {
        const GostopRoom* room = runningRoom();
        return room ? room->playerCount : 0;
    };
    links.sixSeatRoom.seatOccupied = [](uint16_t seat) { return runningRoom() != nullptr && gsSeatOccupied(seat); };
}

int gsLinkedRoomStep()
{
    const int result = gsRoomStep();
    shared2d::pushRoomWindowFlags();
    return result;
}

} // namespace gostop
