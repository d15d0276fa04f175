/*
 * Carries out the player's answer to a popup page of the room: it closes the page, sends what the
 * answer calls for and, where the room is over, quits it. Button 1 is the agreeing answer on the
 * pages that ask a question.
 */
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_room_input.h"
#include "shared2d/room/room_functions.h"

namespace poker {
namespace {

void hidePopup() { fw2d::popupShow(fw2d::mainPopup(), PokerPageNone); }

} // namespace

void pokerSendOwnLeave()
{
    PokerRoom& room = *pokerRoomContext().room;
    // A reservation made earlier would otherwise send a second leave once
    // the game is over.
    room.leaveSent = 1;
    pokerSendLeave();
}

void pokerAnswerPopup(uint32_t page, int button)
{
    PokerRoom& room = *pokerRoomContext().room;
    switch (page) {
    case PokerPageNoAnswer:
        hidePopup();
        // The disconnect goes out before roomQuit ends the room.
        fw2d::sendLobbyDisconnect();
        shared2d::roomQuit();
        break;
    case PokerPageLeaveQuestion:
        if (button != 1) {
            hidePopup();
        } else if (room.inGame != 1) {
            pokerSendOwnLeave();
            // The room stays open until the server replies; pokerRoomMessages turns a time-out of
            // this page into the no-answer page.
            fw2d::popupGoTo(fw2d::mainPopup(), PokerPageReceivingServer);
        }
        break;
    case PokerPageReserveQuestion:
        shared2d::roomAnswerReserveQuestion(button);
        break;
    case PokerPageNoRoom:
    case PokerPageRoomFull:
    case PokerPageConnectionEnded:
        hidePopup();
        shared2d::roomQuit();
        break;
    case PokerPageAlreadyReserved:
    case PokerPageSystem:
        hidePopup();
        break;
    case PokerPageExpelVote:
        hidePopup();
        // Any button but 1 is sent as a vote against.
        pokerSendExpelVote(button == 1 ? 1 : 0);
        break;
    default:
        break;
    }
}

} // namespace poker
