/*
 * Reads the server's messages during a room and hands each to the handler of its code.
 * pokerRoomMessages first turns a timed-out wait into the no-answer page, then works through the
 * session's packets in order. codeOf checks a message's length before a handler may read its
 * fields. A packet is consumed only once it has been dealt with, so one that must wait for the
 * dealing animation stays in the session for a later call. An unknown message, or the player's own
 * departure, ends the loop early.
 */
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "poker/room/poker_handlers.h"
#include "shared2d/room/room_functions.h"

#include <cstring>

namespace poker {
namespace {

using fw2d::MessageReader;

// The shortest message of each code the loop reads; a shorter one is taken
// as a code the room does not handle.
uint16_t minimumLength(uint16_t code)
{
    // The poker codes have a table of their own. A 0 from it means the code is not listed there,
    // and the switch then looks among the lobby codes.
    if (uint16_t n = pokerMessageMinLength(code))
        return n;
    switch (code) {
    case fw2d::MsgRoomMade: return fw2d::RoomMadeLayout::minLength;
    case fw2d::MsgRoomChanged: return fw2d::RoomChangedLayout::minLength;
    case fw2d::MsgUserLeft:
    case fw2d::MsgInviteRefused:
    case fw2d::MsgWhisperRefused: return fw2d::UserNumberLayout::minLength;
    case fw2d::MsgUserEntered: return fw2d::UserEnteredLayout::minLength;
    case fw2d::MsgUserClassChanged: return fw2d::UserClassChangedLayout::minLength;
    case fw2d::MsgUserMoved: return fw2d::UserMovedLayout::minLength;
    case fw2d::MsgFindUserReply: return fw2d::FindUserReplyLayout::minLength;
    // Every chat notice goes to the chat handler: one shorter than its
    // header has an empty text.
    default: return fw2d::kPacketHeaderSize;
    }
}

uint16_t codeOf(const MessageReader& m)
{
    // The information reply is judged by its own completeness test instead of a single minimum
    // length. For it, as for the others, 0 marks a message too short to read.
    if (m.code() == fw2d::MsgUserInfoReply)
        return fw2d::userInfoReplyComplete(m) ? m.code() : 0;
    return m.length() >= minimumLength(m.code()) ? m.code() : 0;
}

// A lost connection or a message the room does not know: the page that says
// so, and every timed thing of the room stops.
void stop()
{
    PokerRoomContext& c = pokerRoomContext();
    // Answering this page leads through pokerAnswerPopup to roomQuit, so the room stays on the
    // screen until the player has seen the notice.
    fw2d::popupGoTo(fw2d::mainPopup(), PokerPageConnectionEnded);
    shared2d::turnTimerStart(*c.timer, TimerOff);
    pokerResultBoxLayout();
    pokerDealAnimReset();
    pokerBetOfferReset();
}

// The five-seat room's trace of what decides the expel offer.
void logUserInfoReply(const PokerRoom& room, uint16_t shownSeat)
{
    fw2d::logAppendLine(userInfoLogFile, "%X %d", unsigned(shownSeat), int(room.voteRunning));
    // The second line is written only when the shown player sits in the room and no vote runs, two
    // of the conditions that the expel offer depends on as well.
    if (shownSeat != noSeat && room.voteRunning == 0)
        fw2d::logAppendLine(userInfoLogFile, "%d %d", int(room.playerCount), int(room.gameRunning));
}

void onUserInfoReply(const MessageReader& m)
{
    fw2d::Popup& popup = fw2d::mainPopup();
    // The reply counts only while its wait page is up. After a time-out pokerRoomMessages has
    // already moved to the no-answer page, so a late reply is dropped here and opens no window.
    if (popup.currentKey != PokerPageReceivingPlayer)
        return;
    fw2d::popupShow(popup, PokerPageNone);
    // "No information": the wait page closes and nothing more happens.
    if (fw2d::userInfoReplyEmpty(m))
        return;
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    // The window takes in the reply before its ID and seat are asked for below. The links are
    // optional: a missing one skips its step, or leaves the ID null and the seat at noSeat.
    if (w.userInfoFill)
        w.userInfoFill(m);
    const PokerRoom& room = *pokerRoomContext().room;
    const char* shown = w.userInfoShownId ? w.userInfoShownId() : nullptr;
    const fw2d::PlayerRecord* p = fw2d::playerRecord();
    // Without a shown ID this is false and no expel offer can follow. With an ID but no player
    // record, the shown player counts as somebody else.
    bool notMe = shown && (!p || std::strncmp(shown, p->userId, nameFieldSize) != 0);
    const uint16_t shownSeat = w.userInfoShownSeat ? w.userInfoShownSeat() : noSeat;
    bool inRoom = shownSeat != noSeat;
    if (notMe && pokerRoomContext().config->logsUserInfoReplies)
        logUserInfoReply(room, shownSeat);
    // Cleared first so that an offer from an earlier reply cannot remain. It is set again only for
    // another player seated here, with no vote running, at least three players and gameSeen at 0:
    // with two players at the table it stays 0.
    w.expelOffer = 0;
    if (notMe && inRoom && room.voteRunning == 0 && room.playerCount >= 3 && room.gameSeen == 0)
        w.expelOffer = 1;
    // Opened last, when both the contents and the expel offer are settled.
    if (w.userInfoOpen)
        w.userInfoOpen();
}

} // namespace

// Names the messages that wait while cards are flying. The loop returns at the first of them, so
// everything queued behind it waits too and the server's order is kept. Other codes, such as a new
// deal or a player leaving, are handled during the animation if they come first.
bool pokerHeldWhileDealing(uint16_t code)
{
    return code == MsgPokerOpenCards || code == MsgPokerDealCard || code == MsgPokerBetAction ||
           code == MsgPokerResult;
}

void pokerRoomMessages()
{
    PokerRoomContext& c = pokerRoomContext();
    fw2d::Popup& popup = fw2d::mainPopup();
    // Asked before the packets are read, so an answer that arrives in the same call as the
    // time-out already finds the no-answer page.
    uint32_t timedOut = fw2d::popupTimedOut(popup);
    if (timedOut == PokerPageReceivingGame || timedOut == PokerPageReceivingServer ||
        timedOut == PokerPageReceivingPlayer)
        fw2d::popupGoTo(popup, PokerPageNoAnswer);

    fw2d::NetSession& net = fw2d::netSession();
    while (const uint8_t* bytes = fw2d::packetNext(net)) {
        MessageReader m(bytes, net.receive.fill);
        uint16_t code = codeOf(m);
        // The server's next step waits until the flying cards have landed.
        if (pokerHeldWhileDealing(code) && c.deal->active)
            return;
        shared2d::RoomWindowLinks& w = shared2d::roomWindows();
        switch (code) {
        case MsgPokerRoomEntered: pokerOnRoomEntered(m); break;
        case MsgPokerEnterFailed: {
            uint16_t reason = m.u16(PokerEnterFailedLayout::reason);
            if (reason == EnterFailedNoRoom)
                fw2d::popupShow(popup, PokerPageNoRoom);
            else if (reason == EnterFailedFull)
                fw2d::popupShow(popup, PokerPageRoomFull);
            break;
        }
        case MsgPokerPlayerEntered: pokerOnPlayerEntered(m); break;
        case MsgPokerPlayerLeft:
            // A true result means that the room is over for this player. The message is still
            // consumed before returning, or the waiting room would find it again as its first
            // packet.
            if (pokerOnPlayerLeft(m)) {
                // The rest belongs to the waiting room.
                fw2d::packetConsume(net);
                return;
            }
            break;
        case MsgPokerNewDeal: pokerOnNewDeal(m); break;
        case MsgPokerOpenCards: pokerOnOpenCards(m); break;
        case MsgPokerDealCard: pokerOnDealCard(m); break;
        case MsgPokerBetAction: pokerOnBetAction(m); break;
        case MsgPokerResult: pokerOnResult(m); break;
        case MsgPokerExitReserved: shared2d::roomOnExitReserved(m); break;
        case MsgPokerExpelVoteStart: pokerOnExpelVoteStart(m); break;
        case MsgPokerExpelVoteResult: pokerOnExpelVoteResult(m); break;
        case fw2d::MsgRoomMade:
        case fw2d::MsgRoomChanged:
        case fw2d::MsgUserEntered:
        case fw2d::MsgUserLeft:
        case fw2d::MsgUserClassChanged:
        case fw2d::MsgUserMoved:
        case fw2d::MsgInviteRefused:
        case fw2d::MsgWhisperRefused:
            shared2d::roomApplyLobbyUpdate(m);
            break;
        case fw2d::MsgUserInfoReply: onUserInfoReply(m); break;
        case fw2d::MsgFindUserReply:
            // Without a window to show it the reply is dropped, but it is consumed below all the
            // same, so it cannot block the queue.
            if (w.showFindUserReply)
                w.showFindUserReply(m.u16(fw2d::FindUserReplyLayout::status),
                                    m.u16(fw2d::FindUserReplyLayout::channelGroup),
                                    m.u16(fw2d::FindUserReplyLayout::channel),
                                    m.u16(fw2d::FindUserReplyLayout::room));
            break;
        case fw2d::MsgChatNotice: shared2d::roomOnChat(m); break;
        default:
            // MsgDisconnect, and any code the room does not handle.
            fw2d::packetConsume(net);
            // stop() changes the page and halts the timed things, and the return leaves the
            // packets behind this one unread in the session.
            stop();
            return;
        }
        fw2d::packetConsume(net);
    }
}

} // namespace poker
