/*
 * Joins the poker rooms to the framework's room driver. Each build sets its configuration before
 * pokerRoomInit, which reads it for the board and panes; frame and quit are the same for both
 * rooms. The step functions create their driver once and reuse it.
 */
#include "poker/room/poker_room_screen.h"

#include "framework2d/shell/screen_state.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/room_functions.h"

namespace poker {

int pokerSixSeatRoomBuild()
{
    pokerRoomContext().config = &sixSeatConfig();
    return pokerRoomInit();
}

int pokerFiveInit()
{
    pokerRoomContext().config = &fiveSeatConfig();
    return pokerRoomInit();
}

fw2d::RoomDriver pokerSixSeatRoomDriver()
{
    return fw2d::RoomDriver{pokerSixSeatRoomBuild, pokerRoomFrame, shared2d::roomQuit};
}

fw2d::RoomDriver pokerFiveSeatRoomDriver()
{
    return fw2d::RoomDriver{pokerFiveInit, pokerRoomFrame, shared2d::roomQuit};
}

int pokerSixSeatRoomStep()
{
    static const fw2d::RoomDriver driver = pokerSixSeatRoomDriver();
    return fw2d::roomScreenStep(driver);
}

int pokerFiveSeatRoomStep()
{
    static const fw2d::RoomDriver driver = pokerFiveSeatRoomDriver();
    return fw2d::roomScreenStep(driver);
}

} // namespace poker
