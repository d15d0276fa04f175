/*
 * Copies the base profile and fills its step table by state number, one function per screen; the
 * five-seat room gets none here.
 */
#include "poker/app/poker_profile.h"

#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/windows/secondary_windows.h"
#include "poker/room/poker_room_screen.h"

namespace poker {

const fw2d::ClientProfile& pokerProfile()
{
    // The lambda runs on the first call only; later calls return the same object, so the reference
    // stays good.
    static const fw2d::ClientProfile profile = [] {
        fw2d::ClientProfile p = fw2d::pokerBaseProfile();
        p.steps[p.states.login] = fw2d::loginScreenStep;
        p.steps[p.states.channel] = fw2d::channelScreenStep;
        p.steps[sixSeatRoomState] = pokerSixSeatRoomStep;
        p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
        fw2d::useSecondaryWindows(p);
        return p;
    }();
    return profile;
}

} // namespace poker
