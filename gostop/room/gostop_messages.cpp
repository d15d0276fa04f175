// The room's message loop: one pass over the received messages per tick,
// holding the game's next step while cards fly.
#include "framework2d/lobby/user_info_reply.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_handlers.h"
#include "gostop/room/gostop_room.h"
#include "shared2d/room/room_functions.h"
#include "shared2d/room/turn_timer.h"

namespace gostop {
namespace {

using fw2d::MessageReader;

// The shortest message of each code the loop reads; a shorter one is taken
// as a code the room does not handle.
uint16_t minimumLength(uint16_t code)
{
    if (uint16_t n = gostopMessageMinLength(code))
        return n;
    if (uint16_t n = shared2d::roomLobbyMessageMinLength(code))
        return n;
    return fw2d::kPacketHeaderSize;
}

uint16_t codeOf(const MessageReader& m)
{
    if (m.code() == fw2d::MsgUserInfoReply)
        return fw2d::userInfoReplyComplete(m) ? m.code() : 0;
    return m.length() >= minimumLength(m.code()) ? m.code() : 0;
}

void onUserInfoReply(const MessageReader& m)
{
    fw2d::Popup& popup = fw2d::mainPopup();
    if (popup.currentKey != GostopPageReceivingPlayer)
        return;
    fw2d::popupShow(popup, GostopPageNone);
    // "No information": the wait page closes and nothing more happens.
    if (fw2d::userInfoReplyEmpty(m))
        return;
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    if (w.userInfoFill)
        w.userInfoFill(m);
    if (w.userInfoOpen)
        w.userInfoOpen();
}

} // namespace

bool gsHeldWhileFlying(uint16_t code)
{
    const GostopRoom& room = gsRoom();
    switch (code) {
    case MsgGostopDeckCardTurned: return gsAnimationBusy() || room.dealPauseA != 0;
    case MsgGostopCapture: return gsAnimationBusy() || room.dealPauseB != 0;
    case MsgGostopDoublePiTaken:
    case MsgGostopGoDeclared:
    case MsgGostopNewDeal:
    case MsgGostopDealEnd:
    case MsgGostopCardPlayed:
    case MsgGostopTurn:
    case MsgGostopPickFloorCard:
    case MsgGostopAnnounce:
    case MsgGostopAskDoublePi:
    case MsgGostopAskGoStop:
    case MsgGostopResult: return gsAnimationBusy();
    default: return false;
    }
}

void gsConnectionEnded()
{
    GostopRoomContext& c = gostopRoomContext();
    fw2d::popupGoTo(fw2d::mainPopup(), GostopPageConnectionEnded);
    shared2d::turnTimerStart(*c.timer, DecisionNone);
    c.banner->state = BannerHidden;
    c.reveal->state = 0;
    c.popup->state = PopupHidden;
    gsClearCardAnimation();
}

void gsDispatchMessages()
{
    fw2d::Popup& popup = fw2d::mainPopup();
    const uint32_t timedOut = fw2d::popupTimedOut(popup);
    if (timedOut == GostopPageReceivingGame || timedOut == GostopPageReceivingServer ||
        timedOut == GostopPageReceivingPlayer)
        fw2d::popupGoTo(popup, GostopPageNoAnswer);

    fw2d::NetSession& net = fw2d::netSession();
    while (const uint8_t* bytes = fw2d::packetNext(net)) {
        MessageReader m(bytes, net.receive.fill);
        const uint16_t code = codeOf(m);
        // The server's next step waits until the flying cards have landed.
        if (gsHeldWhileFlying(code))
            return;
        // The waiting room's list updates, chat and find-user replies.
        if (code != 0 && shared2d::roomHandleLobbyMessage(m)) {
            fw2d::packetConsume(net);
            continue;
        }
        switch (code) {
        case MsgGostopRoomEntered: gsOnRoomEntered(m); break;
        case MsgGostopEnterFailed: gsOnEnterFailed(m); break;
        case MsgGostopPlayerEntered: gsOnPlayerEntered(m); break;
        case MsgGostopPlayerLeft:
            if (gsOnPlayerLeft(m)) {
                // The rest belongs to the waiting room.
                fw2d::packetConsume(net);
                return;
            }
            break;
        case MsgGostopNewDeal: gsOnNewDeal(m); break;
        case MsgGostopDealEnd: gsOnDealEnd(m); break;
        case MsgGostopCardPlayed: gsOnCardPlayed(m); break;
        case MsgGostopPickFloorCard: gsOnPickFloorCard(m); break;
        case MsgGostopDeckCardTurned: gsOnDeckCardTurned(m); break;
        case MsgGostopCapture: gsOnCapture(m); break;
        case MsgGostopTurn: gsOnTurn(m); break;
        case MsgGostopAnnounce: gsOnAnnounce(m); break;
        case MsgGostopBbuk: gsOnBbuk(m); break;
        case MsgGostopAskDoublePi: gsOnAskDoublePi(m); break;
        case MsgGostopAskGoStop: gsOnAskGoStop(m); break;
        case MsgGostopDoublePiTaken: gsOnDoublePiTaken(m); break;
        case MsgGostopGoDeclared: gsOnGoDeclared(m); break;
        case MsgGostopResult: gsOnResult(m); break;
        case MsgGostopExitReserved: shared2d::roomOnExitReserved(m); break;
        case fw2d::MsgUserInfoReply: onUserInfoReply(m); break;
        default:
            // MsgDisconnect, and any code the room does not handle.
            fw2d::packetConsume(net);
            gsConnectionEnded();
            return;
        }
        fw2d::packetConsume(net);
    }
}

} // namespace gostop
