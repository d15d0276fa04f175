#pragma once
// The poker room's message loop, its handlers, what the room sends, the
// dealing animation's queue and the per-tick duties of the frame step. The
// handlers read the current message through the bounded reader and never
// consume it; seats outside the room's seat count are ignored.
#include "framework2d/net/message_reader.h"
#include "poker/room/poker_room.h"

#include <cstdint>

namespace poker {

// Takes the complete messages at the head of the receive buffer, once a tick.
void pokerRoomMessages();
// The codes the loop leaves in the buffer while cards fly.
bool pokerHeldWhileDealing(uint16_t code);

void pokerOnRoomEntered(const fw2d::MessageReader& m);
void pokerOnPlayerEntered(const fw2d::MessageReader& m);
// 1 when the message was about the own seat: the room has been left.
int pokerOnPlayerLeft(const fw2d::MessageReader& m);
void pokerOnExpelVoteStart(const fw2d::MessageReader& m);
void pokerOnExpelVoteResult(const fw2d::MessageReader& m);
void pokerOnNewDeal(const fw2d::MessageReader& m);
void pokerOnOpenCards(const fw2d::MessageReader& m);
void pokerOnDealCard(const fw2d::MessageReader& m);
void pokerOnBetAction(const fw2d::MessageReader& m);
void pokerOnResult(const fw2d::MessageReader& m);

// Outgoing messages, each built in place and flushed.
void pokerSendLeave();
void pokerSendChooseOpenCard(uint16_t index);
void pokerSendBet(uint16_t action);
void pokerSendReserveExit();
void pokerSendExpelVote(uint16_t yes);
void pokerSendDealAck();

// The dealing animation: a new deal of `passes` cards per seat; queue each
// seat with the target corner of each pass; the first flight starts.
void pokerDealBegin(uint16_t passes);
void pokerDealQueue(uint16_t seat, const fw2d::LinePoint* targets);
void pokerDealLaunch();
// A seat that may receive cards: occupied and playing.
bool pokerSeatLive(uint32_t seat);

// The room's click hook and its turn timer tick (the room input).
void pokerRoomInput();
void pokerTurnTimerTick();

// The text of a seat's hand from its seven cards into out (CP949); false,
// with an empty text, when a card is hidden or invalid.
bool pokerHandText(const PokerSeat& seat, char* out, std::size_t size, uint8_t* bestCards, int* bestCount,
                   int* category);

} // namespace poker
