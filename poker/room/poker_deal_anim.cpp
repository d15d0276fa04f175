/*
 * Flies dealt cards one at a time from the deck to their seats, a card to each queued seat in
 * order, then the next pass over the same seats. A deal is set up by a begin call, which clears
 * the old state and fixes the number of passes, then a queue call per seat, which copies that many
 * targets, then a launch. After that each animation step moves the card one path point, and a
 * landing raises the seat's card count.
 */
#include "poker/room/poker_handlers.h"

namespace poker {
namespace {

bool anyLive(const PokerDealAnimation& d)
{
    for (uint16_t i = 0; i < d.orderCount; ++i)
        if (pokerSeatLive(d.order[i]))
            return true;
    return false;
}

void startFlight(PokerRoom& room, PokerDealAnimation& d)
{
    const fw2d::LinePoint target = d.dest[d.current][d.pass];
    d.step = 0;
    d.x = room.deckX;
    d.y = room.deckY;
    d.steps = static_cast<uint16_t>(
        fw2d::linePoints(room.deckX, room.deckY, target.x, target.y, d.path, flightPoints));
}

// The card of the current entry has landed.
void land(PokerRoomContext& c, uint16_t seat)
{
    pokerPlaySound(SoundCardDeal);
    if (!pokerValidSeat(seat))
        return;
    PokerSeat& s = c.room->seats[seat];
    if (s.cardCount < seatCards)
        ++s.cardCount;
    if (seat == c.room->ownSeat)
        pokerEvaluateOwnHand();
}

} // namespace

bool pokerSeatLive(uint32_t seat)
{
    return pokerSeatOccupied(seat) && pokerRoomContext().room->seats[seat].playing == SeatPlaying;
}

void pokerDealBegin(uint16_t passes)
{
    pokerDealAnimReset();
    PokerDealAnimation& d = *pokerRoomContext().deal;
    d.active = 1;
    d.passes = passes < dealPassesNew ? passes : dealPassesNew;
}

void pokerDealQueue(uint16_t seat, const fw2d::LinePoint* targets)
{
    PokerDealAnimation& d = *pokerRoomContext().deal;
    if (d.orderCount >= maxSeats)
        return;
    d.order[d.orderCount] = seat;
    for (uint16_t p = 0; p < d.passes; ++p)
        d.dest[d.orderCount][p] = targets[p];
    ++d.orderCount;
}

void pokerDealLaunch()
{
    PokerRoomContext& c = pokerRoomContext();
    if (c.deal->orderCount > 0)
        startFlight(*c.room, *c.deal);
}

void pokerDealAnimStep()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerDealAnimation& d = *c.deal;
    if (!d.active)
        return;
    ++d.step;
    if (!anyLive(d)) {
        d.active = 0;
        return;
    }
    uint16_t seat = d.order[d.current];
    // One call can land several cards, because the entry of a seat that is no longer live lands
    // without a flight. With A, B and C queued and B gone, A's landing also lands B's card and
    // starts C's flight.
    for (;;) {
        // A seat that left or died gets its card at once.
        if (!pokerSeatLive(seat))
            d.step = d.steps;
        if (d.step != d.steps) {
            if (d.step < flightPoints) {
                d.x = d.path[d.step].x;
                d.y = d.path[d.step].y;
            }
            return;
        }
        land(c, seat);
        ++d.current;
        if (d.current >= d.orderCount) {
            d.current = 0;
            ++d.pass;
            if (d.pass >= d.passes) {
                d.active = 0;
                // An own turn that came up during the deal is announced once, after the last card
                // has landed.
                if (c.room->myTurnPending == 1) {
                    pokerPlaySound(SoundMyTurn);
                    c.room->myTurnPending = 0;
                }
                return;
            }
        }
        seat = d.order[d.current];
        if (!pokerSeatLive(seat))
            continue;
        startFlight(*c.room, d);
        return;
    }
}

} // namespace poker
