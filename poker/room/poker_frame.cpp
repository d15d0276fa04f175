#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"
#include "poker/room/poker_handlers.h"
#include "shared2d/room/room_functions.h"

namespace poker {
namespace {

// Shows the chat line while the player types, hides it under a popup page.
void chatLineVisibility(PokerRoom& room)
{
    if (!shared2d::roomNoPopupPage()) {
        fw2d::editHide(room.chatEdit);
        return;
    }
    if (!fw2d::shell().appActive)
        return;
    if (room.chatting == 1) {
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
    if (pokerRoomContext().config->hasInfoPanel)
        fw2d::textViewUpdate(room.infoPanel);
}

} // namespace

int pokerRoomFrame()
{
    PokerRoomContext& c = pokerRoomContext();
    pokerRoomDraw();
    pokerRoomMessages();
    // The own seat's leave ended the room: the waiting room runs from the
    // next tick and nothing of the room is used again.
    if (fw2d::shell().screenState != c.config->screenState)
        return 1;
    pokerDealAnimStep();
    chatLineVisibility(*c.room);
    pokerTurnTimerTick();
    shared2d::roomLeaveIfReserved();
    pokerResultBoxTimer();
    return 1;
}

void pokerResultBoxTimer()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerResultBox& box = *c.result;
    if (!box.shown || plat::timeGetTime() - box.openedAt < resultBoxMs)
        return;
    PokerRoom& room = *c.room;
    room.inGame = 0;
    if (box.pending == 1) {
        box.pending = 0;
        box.shown = 0;
        for (int32_t s = 0; s < pokerSeatCount(); ++s)
            if (pokerSeatOccupied(uint32_t(s)) && room.seats[s].playing != SeatOut)
                room.seats[s].lastAction = showResultLabel;
    }
    room.gameSeen = 0;
}

} // namespace poker
