// The room's tick and the displays that end themselves while drawn.
#include "framework2d/shell/shell_state.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_input.h"
#include "gostop/room/gostop_room.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"

namespace gostop {
namespace {

constexpr uint32_t revealBoxMs = 3000;
constexpr uint32_t goBannerMs = 3000;
constexpr uint32_t resultInGameMs = 2250;
constexpr uint32_t resultBoxMs = 4500;

bool elapsed(uint32_t since, uint32_t ms) { return plat::timeGetTime() - since >= ms; }

// Shows the chat line while the player types, hides it under a popup page.
void chatLineVisibility(GostopRoom& room)
{
    if (!shared2d::roomNoPopupPage()) {
        fw2d::editHide(room.chatEdit);
        return;
    }
    if (!fw2d::shell().appActive)
        return;
    if (room.chatLineOpen == 1) {
        if (room.chatEdit.window) {
            plat::showWindow(room.chatEdit.window, plat::SW_SHOW);
            // An open user information, 1:1 chat or game lobby window keeps the keys.
            const shared2d::RoomWindowLinks& w = shared2d::roomWindows();
            if (!w.secondaryWindowOpen || !w.secondaryWindowOpen())
                plat::setFocus(room.chatEdit.window);
        }
    } else {
        fw2d::editHide(room.chatEdit);
    }
    fw2d::textViewUpdate(room.chatView);
}

} // namespace


void gsRevealBoxTimer()
{
    CardRevealBox& v = *gostopRoomContext().reveal;
    if (gsPlaying() && v.state != 0 && elapsed(v.shownTime, revealBoxMs))
        v.state = 0;
}

void gsGoBannerTimer()
{
    GostopBanner& b = *gostopRoomContext().banner;
    if (gsPlaying() && b.state == BannerGo && elapsed(b.goTime, goBannerMs))
        b.state = BannerHidden;
}

void gsResultBoxTimer()
{
    GostopResultBox& box = *gostopRoomContext().result;
    GostopRoom& room = gsRoom();
    if (room.gameRunning != 1 || !box.shown)
        return;
    if (elapsed(box.shownTime, resultInGameMs))
        room.inGame = 0;
    if (elapsed(box.shownTime, resultBoxMs))
        box.shown = 0;
}

int gsRoomFrame()
{
    GostopRoom& room = gsRoom();
    if (room.dealPauseA > 0)
        --room.dealPauseA;
    if (room.dealPauseB > 0)
        --room.dealPauseB;
    gsDrawRoom();
    gsDispatchMessages();
    // The own seat's leave ended the room: the waiting room runs from the
    // next tick and nothing of the room is used again.
    if (fw2d::shell().screenState != gostopRoomScreenState)
        return 1;
    chatLineVisibility(room);
    gsDecisionTick();
    shared2d::roomLeaveIfReserved();
    return 1;
}

} // namespace gostop
