#include "poker/client/poker_profile.h"

#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/secondary_windows.h"
#include "poker/room/poker_window_links.h"

namespace poker {
namespace {

// The waiting room sets its room type from the player's click on a room or
// on the make form's choice; until then it is 0, the five-seat room. A room
// the server puts the player into without a click (the demo server's tour
// takes it into its six-seat room 1) is taken as a six-seat room.
int pokerLobbyStep()
{
    const uint32_t before = fw2d::screenSubStates().lobby;
    int result = fw2d::lobbyScreenStep();
    fw2d::LobbyScreen* screen = fw2d::lobbyContext().screen;
    if (before != 2 && fw2d::screenSubStates().lobby == 2 && screen)
        screen->roomType = fw2d::RoomTypeSixSeats;
    return result;
}

int pokerSecondaryWindowsInit(fw2d::WorkPool& pool)
{
    if (!fw2d::secondaryWindowsInit(pool))
        return 0;
    linkPokerRoomWindows();
    return 1;
}

} // namespace

const fw2d::ClientProfile& pokerProfile()
{
    static const fw2d::ClientProfile profile = [] {
        fw2d::ClientProfile p = fw2d::pokerBaseProfile();
        p.steps[p.states.login] = fw2d::loginScreenStep;
        p.steps[p.states.channel] = fw2d::channelScreenStep;
        p.steps[sixSeatRoomState] = pokerLinkedSixSeatRoomStep;
        p.steps[fiveSeatRoomState] = pokerLinkedFiveSeatRoomStep;
        p.steps[p.states.lobby] = pokerLobbyStep;
        fw2d::useSecondaryWindows(p);
        p.secondaryWindowsInit = pokerSecondaryWindowsInit;
        return p;
    }();
    return profile;
}

} // namespace poker
