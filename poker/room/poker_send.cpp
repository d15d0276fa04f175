/*
 * Builds and sends the room's outgoing poker messages: each public function picks a message code,
 * and one of two helpers allocates the packet, writes the code into its header, adds at most one
 * 16-bit value and flushes the session.
 */
#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"
#include "poker/room/poker_handlers.h"

namespace poker {
namespace {

void sendHeaderOnly(uint16_t code)
{
    fw2d::NetSession& net = fw2d::netSession();
    // When packetAlloc returns null the message is dropped without a report to the caller, yet the
    // flush below still runs.
    if (uint8_t* m = fw2d::packetAlloc(net, PokerHeaderOnlyLayout::length))
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
    fw2d::packetFlush(net);
}

void sendOneValue(uint16_t code, uint16_t value)
{
    using L = PokerOneValueLayout;
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, L::length)) {
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
        fw2d::MessageWriter(m, L::length).u16(L::value, value);
    }
    fw2d::packetFlush(net);
}

} // namespace

void pokerSendLeave() { sendHeaderOnly(MsgPokerLeave); }
void pokerSendChooseOpenCard(uint16_t index) { sendOneValue(MsgPokerChooseOpenCard, index); }
// The turn timer also calls this, with BetDie, when the own seat's betting time runs out.
void pokerSendBet(uint16_t action) { sendOneValue(MsgPokerBet, action); }
void pokerSendReserveExit() { sendHeaderOnly(MsgPokerReserveExit); }
void pokerSendExpelVote(uint16_t yes) { sendOneValue(MsgPokerExpelVote, yes); }
void pokerSendDealAck() { sendHeaderOnly(MsgPokerDealAck); }

} // namespace poker
