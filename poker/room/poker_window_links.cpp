#include "poker/room/poker_window_links.h"

#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/window_records.h"
#include "poker/room/poker_room.h"
#include "poker/room/poker_room_screen.h"

namespace poker {
namespace {

// The room record stays in the screen pool after the room was left; only
// the running room's seats count.
const PokerRoom* runningRoom(uint32_t roomState)
{
    if (fw2d::shell().screenState != roomState)
        return nullptr;
    return pokerRoomContext().room;
}

// The seats of the room running in `roomState`; empty while another screen
// runs.
fw2d::RoomSeatTable seatTableOf(uint32_t roomState)
{
    fw2d::RoomSeatTable t;
    t.playerCount = [roomState]() -> int32_t {
        const PokerRoom* room = runningRoom(roomState);
        return room ? room->playerCount : 0;
    };
    t.seatOccupied = [roomState](uint16_t seat) {
        return runningRoom(roomState) != nullptr && pokerSeatOccupied(seat);
    };
    return t;
}

} // namespace

void linkPokerRoomWindows()
{
    shared2d::linkRoomWindows();
    fw2d::WindowLinks& links = fw2d::windowLinks();
    links.sixSeatRoomState = sixSeatConfig().screenState;
    links.fiveSeatRoomState = fiveSeatConfig().screenState;
    links.sixSeatRoom = seatTableOf(sixSeatConfig().screenState);
    links.fiveSeatRoom = seatTableOf(fiveSeatConfig().screenState);
}

int pokerLinkedSixSeatRoomStep()
{
    int result = pokerSixSeatRoomStep();
    shared2d::pushRoomWindowFlags();
    return result;
}

int pokerLinkedFiveSeatRoomStep()
{
    int result = pokerFiveSeatRoomStep();
    shared2d::pushRoomWindowFlags();
    return result;
}

void pokerOpenGameLobby()
{
    fw2d::gameLobbyOpen();
    const PokerRoom* room = pokerRoomContext().room;
    if (fw2d::GameLobbyWindow* g = fw2d::gameLobbyWindow(); g && room)
        g->playerCount = room->playerCount;
}

} // namespace poker
