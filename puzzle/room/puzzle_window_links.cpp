#include "puzzle/room/puzzle_window_links.h"

#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/window_records.h"
#include "shared2d/room/room_window_links.h"
#include "puzzle/room/puzzle_room.h"

namespace puzzle {
namespace {

// The room record stays in the screen pool after the room was left; only
// the running room's seats count.
PuzzleRoom* runningRoom()
{
    const PuzzleRoomContext& c = puzzleRoomContext();
    return fw2d::shell().screenState == c.screenState ? c.room : nullptr;
}

} // namespace

void linkPuzzleRoomWindows()
{
    shared2d::linkRoomWindows();
    fw2d::RoomSeatTable& t = fw2d::windowLinks().sixSeatRoom;
    t.playerCount = []() -> int32_t {
        const PuzzleRoom* room = runningRoom();
        return room ? int32_t(room->playerCount) : 0;
    };
    t.seatOccupied = [](uint16_t seat) {
        const PuzzleRoom* room = runningRoom();
        return room && seatOccupied(*room, seat);
    };
    // The room counts the requests it may still make in this room.
    t.expelVoteSent = [] {
        if (PuzzleRoom* room = runningRoom())
            --room->expelRequestsLeft;
    };
}

int puzzleLinkedRoomStep(const PuzzleVariant& variant)
{
    const int result = puzzleRoomStep(variant);
    shared2d::pushRoomWindowFlags();
    return result;
}

} // namespace puzzle
