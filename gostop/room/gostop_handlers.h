#pragma once
// The Go-Stop room's message loop, its handlers and what the room sends.
// The handlers read the current message through the bounded reader and never
// consume it; seats outside 0-2 are ignored and codes that name no card are
// skipped in lists and kept as no card (0xFF) in fixed places.
#include "framework2d/net/message_reader.h"

#include <cstdint>

namespace gostop {

// Takes the complete messages at the head of the receive buffer, once a tick.
void gsDispatchMessages();
// The codes the loop leaves in the buffer while a card flight is busy (and
// while the deck pauses last, for the turned card and the capture).
bool gsHeldWhileFlying(uint16_t code);

void gsOnRoomEntered(const fw2d::MessageReader& m);
void gsOnEnterFailed(const fw2d::MessageReader& m);
void gsOnPlayerEntered(const fw2d::MessageReader& m);
// 1 when the own seat left and the screen was switched, else 0.
int gsOnPlayerLeft(const fw2d::MessageReader& m);
void gsOnNewDeal(const fw2d::MessageReader& m);
void gsOnDealEnd(const fw2d::MessageReader& m);
void gsOnCardPlayed(const fw2d::MessageReader& m);
void gsOnPickFloorCard(const fw2d::MessageReader& m);
void gsOnDeckCardTurned(const fw2d::MessageReader& m);
void gsOnCapture(const fw2d::MessageReader& m);
void gsOnTurn(const fw2d::MessageReader& m);
void gsOnAnnounce(const fw2d::MessageReader& m);
void gsOnBbuk(const fw2d::MessageReader& m);
void gsOnAskDoublePi(const fw2d::MessageReader& m);
void gsOnAskGoStop(const fw2d::MessageReader& m);
void gsOnDoublePiTaken(const fw2d::MessageReader& m);
void gsOnGoDeclared(const fw2d::MessageReader& m);
void gsOnResult(const fw2d::MessageReader& m);

// A lost connection or a code the room does not know: the page that says
// so, and every timed thing of the room stops.
void gsConnectionEnded();

// Outgoing messages, each built in place and flushed.
void gsSendLeave();
void gsSendAnimationDone();
void gsSendPlayCard(uint8_t allThree, uint8_t card);
void gsSendFloorChoice(uint8_t card);
void gsSendDeclareThree(uint8_t card);
void gsSendDoublePiAnswer(uint8_t yes);
void gsSendGoStopAnswer(uint8_t go);
void gsSendDealAck();

} // namespace gostop
