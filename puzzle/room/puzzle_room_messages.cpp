// The room's message loop: the wait pages' time-outs, the own board brought
// to rest before garbage, results and top-outs, the room's and the
// framework's codes, and the stop at a lost connection or a code the room
// does not know.
#include "framework2d/lobby/lobby_list_updates.h"
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/net/message_codes.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/room/puzzle_room.h"

#include <cstring>

namespace puzzle {
namespace {

using fw2d::MessageReader;

bool columnVariant() { return puzzleRoomContext().variant->rules->pieceBlocks == 3; }

uint16_t minimumLength(uint16_t code)
{
    if (uint16_t n = puzzleMessageMinLength(code, columnVariant()))
        return n;
    if (uint16_t n = shared2d::roomLobbyMessageMinLength(code))
        return n;
    return fw2d::kPacketHeaderSize;
}

// The own seat's leave carries the own money after the common fields.
bool ownLeaveCutShort(const MessageReader& m)
{
    using L = PuzzlePlayerLeftLayout;
    const PuzzleRoom& room = *puzzleRoomContext().room;
    return hasOwnSeat(room) && m.u16(L::seat) == room.ownSeat && m.length() < L::ownLength;
}

// A message shorter than its layout reads as a code the room does not know.
uint16_t codeOf(const MessageReader& m)
{
    if (m.code() == fw2d::MsgUserInfoReply)
        return fw2d::userInfoReplyComplete(m) ? m.code() : 0;
    if (m.code() == MsgPuzzlePlayerLeft && ownLeaveCutShort(m))
        return 0;
    return m.length() >= minimumLength(m.code()) ? m.code() : 0;
}

// The expel vote's offer after a reply about a player of this room.
void onUserInfoReply(const MessageReader& m)
{
    fw2d::Popup& popup = fw2d::mainPopup();
    if (popup.currentKey != PuzzlePageReceivingPlayer)
        return;
    fw2d::popupShow(popup, PuzzlePageNone);
    // "No information": the wait page closes and nothing more happens.
    if (fw2d::userInfoReplyEmpty(m))
        return;
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    if (w.userInfoFill)
        w.userInfoFill(m);
    const PuzzleRoom& room = *puzzleRoomContext().room;
    const char* shown = w.userInfoShownId ? w.userInfoShownId() : nullptr;
    const fw2d::PlayerRecord* me = fw2d::playerRecord();
    const bool notMe = shown && (!me || std::strncmp(shown, me->userId, nameFieldSize) != 0);
    const uint16_t shownSeat = w.userInfoShownSeat ? w.userInfoShownSeat() : noSeat;
    w.expelOffer = notMe && shownSeat != noSeat && room.voteRunning == 0 && room.expelRequestsLeft > 0 &&
                           room.playerCount > 2 && room.gameRunning == 0
                       ? 1
                       : 0;
    if (w.userInfoOpen)
        w.userInfoOpen();
}

// Garbage, the result and a top-out meet the own board at rest.
bool restsFirst(uint16_t code)
{
    return code == MsgPuzzleGarbageRows || code == MsgPuzzleResult || code == MsgPuzzleSeatToppedOut;
}

void stop()
{
    fw2d::popupGoTo(fw2d::mainPopup(), PuzzlePageConnectionEnded);
}

} // namespace

void puzzleRoomMessages()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    fw2d::Popup& popup = fw2d::mainPopup();
    const uint32_t timedOut = fw2d::popupTimedOut(popup);
    if (timedOut == PuzzlePageReceivingGame || timedOut == PuzzlePageReceivingServer ||
        timedOut == PuzzlePageReceivingPlayer)
        fw2d::popupGoTo(popup, PuzzlePageNoAnswer);

    fw2d::NetSession& net = fw2d::netSession();
    while (const uint8_t* bytes = fw2d::packetNext(net)) {
        MessageReader m(bytes, net.receive.fill);
        const uint16_t code = codeOf(m);
        PuzzleRoom& room = *c.room;
        if (restsFirst(code) && room.gameRunning && hasOwnSeat(room) && room.seats[room.ownSeat].state == SeatPlaying)
            resolveToRest(c.game);
        switch (code) {
        case MsgPuzzleRoomEntered: puzzleOnRoomEntered(m); break;
        case MsgPuzzleEnterFailed: {
            const uint16_t reason = m.u16(PuzzleEnterFailedLayout::reason);
            if (reason == 0)
                fw2d::popupShow(popup, PuzzlePageNoRoom);
            else if (reason == 1)
                fw2d::popupShow(popup, PuzzlePageRoomFull);
            break;
        }
        case MsgPuzzlePlayerEntered: puzzleOnPlayerEntered(m); break;
        case MsgPuzzlePlayerLeft:
            if (puzzleOnPlayerLeft(m)) {
                // The rest belongs to the waiting room.
                fw2d::packetConsume(net);
                return;
            }
            break;
        case MsgPuzzleGameStart: puzzleOnGameStart(m); break;
        case MsgPuzzleTeamChanged: puzzleOnTeamChanged(m); break;
        case MsgPuzzleSeatLanded: puzzleOnSeatLanded(m); break;
        case MsgPuzzleGarbageRows: puzzleOnGarbageRows(m); break;
        case MsgPuzzleResult: puzzleOnResult(m); break;
        case MsgPuzzleExitReserved: puzzleOnExitReserved(m); break;
        case MsgPuzzleSeatGarbageRows: puzzleOnSeatGarbageRows(m); break;
        case MsgPuzzleSeatToppedOut: puzzleOnSeatToppedOut(m); break;
        case MsgPuzzleItemMode: room.itemPlay = m.u16(PuzzleValueLayout::value) ? 1 : 0; break;
        case MsgPuzzleSeatItemsPlaced: puzzleOnSeatItemsPlaced(m); break;
        case MsgPuzzleExpelVoteStart: puzzleOnExpelVoteStart(m); break;
        case MsgPuzzleExpelVoteResult: puzzleOnExpelVoteResult(m); break;
        case MsgPuzzleSeatItemApplied: puzzleOnSeatItemApplied(m); break;
        case MsgPuzzleSeatEffectEnded: puzzleOnSeatEffectEnded(m); break;
        case MsgPuzzleItemFlight: puzzleOnItemFlight(m); break;
        case MsgPuzzleSeatShieldUsed: puzzleOnSeatShieldUsed(m); break;
        case fw2d::MsgUserInfoReply: onUserInfoReply(m); break;
        case fw2d::MsgChatNotice: puzzleOnChat(m); break;
        default:
            if (code != 0 && shared2d::roomHandleLobbyMessage(m))
                break;
            // MsgDisconnect, and every code the room does not handle: the
            // connection counts as lost; what follows stays in the buffer.
            fw2d::packetConsume(net);
            stop();
            return;
        }
        fw2d::packetConsume(net);
    }
}

} // namespace puzzle
