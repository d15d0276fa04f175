/*
 * Decides when the player may leave a room and what the mouse does meanwhile, working through the
 * current room binding and the shared popup, whose current page shows what the player is being
 * asked. The close hook and the leave button both enter at roomAskToLeave, which picks a page by
 * inGame and exitReserved. The answer to the reserve question then either leaves or sets
 * exitReserved, and roomLeaveIfReserved, called on each tick, turns that flag into a leave once
 * the game is over. leaveSent keeps the tick from sending a second one.
 */
#include "shared2d/room/room_functions.h"

#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/popup.h"
#include "platform/window/window.h"
#include "shared2d/room/room_messages.h"

namespace shared2d {
namespace {

constexpr uint32_t roomRunning = 3;

bool roomRuns() { return fw2d::screenSubStates().room == roomRunning; }

void goToUnlessCurrent(uint32_t page)
{
    fw2d::Popup& popup = fw2d::mainPopup();
    if (popup.currentKey != page)
        fw2d::popupGoTo(popup, page);
}

// The range check comes before the callback, so seatOccupied is not called with noSeat: 0xFFFF
// reads as 65535, which is not below a seat count such as 5.
bool ownSeatTaken(const RoomBinding& room)
{
    return room.ownSeat && *room.ownSeat < room.seatCount && room.seatOccupied && room.seatOccupied(*room.ownSeat);
}

void sendHeaderOnly(uint16_t code)
{
    fw2d::NetSession& net = fw2d::netSession();
    // When no packet can be allocated nothing is written, yet the flush still runs for whatever is
    // already queued.
    if (uint8_t* m = fw2d::packetAlloc(net, RoomLeaveLayout::length))
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
    fw2d::packetFlush(net);
}

void leaveNow(RoomBinding& room)
{
    // Once sent, a reservation made earlier finds nothing left to send.
    *room.leaveSent = 1;
    sendHeaderOnly(MsgRoomLeave);
    fw2d::popupGoTo(fw2d::mainPopup(), room.pages.waitServer);
}

// The game the reserve question was about no longer holds the player: it
// ended (or the own hand was given up), or a later game has begun.
bool reserveQuestionOutlived(const RoomBinding& room)
{
    // Only the value 1 means that a game holds the player; any other value counts as no game.
    if (*room.inGame != 1)
        return true;
    // With reserveAskedIn 1 and gamesStarted 2 the question is outlived. A room that binds neither
    // counter gets false here, so its question is taken to be about the running game.
    return room.gamesStarted && room.reserveAskedIn && *room.reserveAskedIn != *room.gamesStarted;
}

} // namespace

bool roomNoPopupPage()
{
    uint32_t key = fw2d::mainPopup().currentKey;
    return key == 0 || key == fw2d::popupNoPage;
}

void roomMouseMoveHook()
{
    RoomBinding* room = currentRoom();
    if (!room || !roomRuns() || !fw2d::shell().appActive || !roomNoPopupPage() || !room->chatView)
        return;
    fw2d::mousePoll(fw2d::mainMouse());
    if (fw2d::textViewUpdate(*room->chatView) && room->draw)
        room->draw();
    if (room->infoPanel && fw2d::textViewUpdate(*room->infoPanel) && room->draw)
        room->draw();
}

void roomCursorHook()
{
    RoomBinding* room = currentRoom();
    fw2d::ShellState& s = fw2d::shell();
    if (!room || !roomRuns() || !fw2d::mainWindowInFront() || !roomNoPopupPage())
        return;
    // The chat view is tested first; the seats are walked only when the mouse is not on its text.
    bool hand = room->chatView && fw2d::textViewHitTest(*room->chatView);
    if (!hand && room->ownSeat && *room->ownSeat != noSeat && room->seatArea && room->seatOccupied) {
        fw2d::mousePoll(s.mainMouse);
        for (int32_t place = 0; place < room->seatCount && !hand; ++place) {
            // Areas are laid out by place as seen from the own seat, while occupancy is kept by
            // seat number. With own seat 4 of 6, place 3 is seat 1, so the two callbacks take
            // different indexes.
            int32_t seat = seatAtPlace(*room->ownSeat, place, room->seatCount);
            hand = room->seatOccupied(seat) && rectContains(room->seatArea(place), s.mainMouse.x, s.mainMouse.y);
        }
    }
    plat::CursorShape want = hand ? plat::CursorShape::Hand : plat::CursorShape::Arrow;
    // The shape is set only when it differs from the window's present one, which spares a call on
    // each run of the hook.
    if (plat::getCursor(s.mainWindow) != want)
        plat::setCursor(s.mainWindow, want);
}

void roomCloseHook() { roomAskToLeave(); }

void roomAskToLeave()
{
    RoomBinding* room = currentRoom();
    if (!room || !room->inGame || !room->exitReserved)
        return;
    if (*room->inGame != 1) {
        goToUnlessCurrent(room->pages.leaveQuestion);
    } else if (*room->exitReserved == 0) {
        // A question still up keeps the game it was first asked in.
        if (room->gamesStarted && room->reserveAskedIn &&
            fw2d::mainPopup().currentKey != room->pages.reserveQuestion)
            *room->reserveAskedIn = *room->gamesStarted;
        goToUnlessCurrent(room->pages.reserveQuestion);
    } else {
        goToUnlessCurrent(room->pages.alreadyReserved);
    }
}

void roomAnswerReserveQuestion(int button)
{
    RoomBinding* room = currentRoom();
    if (!room || !room->inGame || !room->exitReserved || !room->leaveSent)
        return;
    // This must come before the reservation: a yes to an outlived question leaves at once and
    // never sets exitReserved.
    if (button == 1 && reserveQuestionOutlived(*room)) {
        leaveNow(*room);
        return;
    }
    if (button == 1) {
        *room->exitReserved = 1;
        // The flag is set before the notice goes out, so the server's echo of it finds the
        // reservation already known and adds no second chat line.
        sendHeaderOnly(MsgRoomReserveExit);
        if (const fw2d::PlayerRecord* me = fw2d::playerRecord())
            roomAddExitReservedLine(me->userId, me->level);
    }
    fw2d::popupShow(fw2d::mainPopup(), room->pages.none);
}

void roomLeaveIfReserved()
{
    RoomBinding* room = currentRoom();
    if (!room || !room->exitReserved || !room->inGame || !room->leaveSent)
        return;
    // Called on each tick, so leaveSent is what limits the leave to one message; leaveNow sets it
    // before sending.
    if (*room->exitReserved == 0 || !ownSeatTaken(*room) || *room->leaveSent == 1 || *room->inGame == 1)
        return;
    leaveNow(*room);
}

int roomQuit()
{
    RoomBinding* room = currentRoom();
    if (!roomRuns() && room && room->chatEdit)
        fw2d::editDestroy(*room->chatEdit);
    return fw2d::switchScreen(fw2d::screenNumbers().quit);
}

} // namespace shared2d
