/*
 * Builds the room's outgoing messages and flushes each one as soon as it is written. Each sender
 * takes a block of the message's fixed length from the network session, stores the code in the
 * header, fills in the body if there is one, and flushes. When no block is to be had, nothing is
 * written but the flush still runs, and the caller is not told.
 */
#include "framework2d/net/packet.h"
#include "framework2d/shell/resources.h"
#include "gostop/protocol/gostop_messages.h"
#include "gostop/room/gostop_handlers.h"

namespace gostop {
namespace {

void sendHeaderOnly(uint16_t code)
{
    // Only the code is written here; a leave goes out as six bytes in all, with code 0x11 in the
    // last two.
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, GostopHeaderOnlyLayout::length))
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
    fw2d::packetFlush(net);
}

void sendOneByte(uint16_t code, uint8_t value)
{
    using L = GostopOneByteLayout;
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, L::length)) {
        fw2d::storeU16(m + fw2d::kHeaderCode, code);
        fw2d::MessageWriter(m, L::length).u8(L::value, value);
    }
    fw2d::packetFlush(net);
}

} // namespace

void gsSendLeave() { sendHeaderOnly(MsgGostopLeave); }
void gsSendDealAck() { sendHeaderOnly(MsgGostopDealAck); }

void gsSendAnimationDone()
{
    using L = GostopAnimationDoneLayout;
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, L::length)) {
        fw2d::storeU16(m + fw2d::kHeaderCode, MsgGostopAnimationDone);
        // The body is a single 16-bit zero, which makes this message eight bytes long.
        fw2d::MessageWriter(m, L::length).u16(L::value, 0);
    }
    fw2d::packetFlush(net);
}

void gsSendPlayCard(uint8_t allThree, uint8_t card)
{
    using L = GostopPlayCardLayout;
    fw2d::NetSession& net = fw2d::netSession();
    if (uint8_t* m = fw2d::packetAlloc(net, L::length)) {
        fw2d::storeU16(m + fw2d::kHeaderCode, MsgGostopPlayCard);
        fw2d::MessageWriter w(m, L::length);
        w.u8(L::allThree, allThree);
        w.u8(L::card, card);
    }
    fw2d::packetFlush(net);
}

void gsSendFloorChoice(uint8_t card) { sendOneByte(MsgGostopFloorChoice, card); }
void gsSendDeclareThree(uint8_t card) { sendOneByte(MsgGostopDeclareThree, card); }
void gsSendDoublePiAnswer(uint8_t yes) { sendOneByte(MsgGostopDoublePiAnswer, yes); }
void gsSendGoStopAnswer(uint8_t go) { sendOneByte(MsgGostopGoStopAnswer, go); }

} // namespace gostop
