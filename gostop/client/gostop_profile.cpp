/*
 * Fits the shared 2D shell out as the gostop program. The base profile holds plain settings; the
 * full profile copies it, adds the screens' step functions and names goStopScreensInit as the
 * windows' start-up. That function writes the variants and links into the framework's shared
 * contexts, then starts the windows and returns their result.
 */
#include "gostop/client/gostop_profile.h"

#include "framework2d/channel/channel_screen.h"
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/login/login_screen.h"
#include "framework2d/windows/secondary_windows.h"
#include "gostop/room/gostop_room.h"
#include "gostop/room/gostop_window_links.h"
#include "gostop/screens/gostop_screens.h"

namespace gostop {

fw2d::ClientProfile goStopBaseProfile()
{
    fw2d::ClientProfile p;
    p.program = "gostop";
    p.titleUtf8 = "Velkor고스톱";
    p.clientVersion = goStopClientVersion;
    // The numbers skip 2: the room's step is stored under goStopRoomState instead.
    p.states = fw2d::ScreenNumbers{0, 1, 3, 4, 5, 6};
    p.quitQuestionUtf8 = "Velkor 고스톱을 종료하시겠습니까?";
    p.moneyClasses = &fw2d::goStopMoneyClasses();
    p.roomListLayout = &fw2d::goStopRoomListLayout();
    p.roomListSlots = 15;
    p.roomListX = 16;
    p.roomListY = 90;
    p.roomListMemoryTextUtf8 = "고스톱방용 메모리가 모자랍니다.";
    p.lobbyChatScroll = {513, 418, 528, 538};
    return p;
}

int goStopScreensInit(fw2d::WorkPool& pool)
{
    fw2d::loginSetVariant(goStopLoginVariant());
    fw2d::channelSetVariant(goStopChannelVariant());
    fw2d::lobbyContext().variant = &goStopLobbyVariant();
    // The room number is ignored, as all rooms use the same screen.
    fw2d::lobbyContext().links.roomState = [](uint16_t) { return goStopRoomState; };
    fw2d::WindowLinks& windows = fw2d::windowLinks();
    windows.sixSeatRoomState = goStopRoomState;
    windows.fiveSeatRoomState = fw2d::noScreenState;
    windows.gameLobby = goStopGameLobbyVariant();
    windows.userInfo = goStopUserInfoVariant();
    windows.say = fw2d::SayWindowVariant{};
    // The room reaches the real windows, and they see its seats.
    linkGostopRoomWindows();
    return fw2d::secondaryWindowsInit(pool);
}

const fw2d::ClientProfile& goStopProfile()
{
    // Built once, on the first call; later calls return the same object.
    static const fw2d::ClientProfile profile = [] {
        fw2d::ClientProfile p = goStopBaseProfile();
        p.steps[p.states.login] = fw2d::loginScreenStep;
        p.steps[goStopRoomState] = gsLinkedRoomStep;
        p.steps[p.states.channel] = fw2d::channelScreenStep;
        p.steps[p.states.lobby] = fw2d::lobbyScreenStep;
        fw2d::useSecondaryWindows(p);
        // Assigned after useSecondaryWindows, so this start-up stands whatever that call sets.
        p.secondaryWindowsInit = goStopScreensInit;
        return p;
    }();
    return profile;
}

} // namespace gostop
