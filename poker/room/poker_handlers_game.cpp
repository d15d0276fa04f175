// A game: the new deal, the open cards, each further card and the bets.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "poker/room/poker_handlers.h"
#include "poker/room/poker_money.h"
#include "shared2d/room/room_functions.h"

#include <cstring>

namespace poker {
namespace {

using fw2d::MessageReader;

fw2d::LinePoint corner(const shared2d::RoomRect& r) { return fw2d::LinePoint{r.left, r.top}; }

// Runs over the whole seat array, so empty seats are cleared too.
void clearActions(PokerRoom& room)
{
    for (PokerSeat& s : room.seats) {
        s.lastAction = noAction;
        s.resultLabel[0] = '\0';
    }
}

// Occupied seats in dealing order from the first seat (each seat once).
template <typename Visit>
void eachSeatFrom(uint16_t first, Visit visit)
{
    const int32_t n = pokerSeatCount();
    // An invalid first seat falls back to 0, and the modulo wraps at the end: with 5 seats and
    // first 3 the order is 3, 4, 0, 1, 2.
    const int32_t start = pokerValidSeat(first) ? first : 0;
    for (int32_t k = 0; k < n; ++k)
        visit(uint16_t((start + k) % n));
}

// The flags are read at the bet action layout's offsets, so m must be that message.
void setOffer(uint16_t seat, const MessageReader& m)
{
    PokerBetOffer& o = *pokerRoomContext().offer;
    o.active = 1;
    o.seat = seat;
    for (int a = 0; a < betActionCount; ++a)
        o.allowed[a] = m.u8(PokerBetActionLayout::allowed + size_t(a));
}

// Gives the male sound; pokerOnBetAction adds the offset for the female one. An unknown action
// gives -1, which plays nothing.
int actionSound(uint16_t action)
{
    switch (action) {
    case BetCheck: return SoundManCheck;
    case BetCall: return SoundManCall;
    case BetPing: return SoundManPing;
    case BetDdadang: return SoundManDdadang;
    case BetMax: return SoundManMax;
    case BetDie: return SoundManDie;
    default: return -1;
    }
}

} // namespace

// Starts a game: takes the antes, resets the hands, then queues the first cards. Pot and money are
// worked out here from room.ante; the message supplies the own cards and the first seat.
void pokerOnNewDeal(const MessageReader& m)
{
    using L = PokerNewDealLayout;
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    fw2d::Popup& popup = fw2d::mainPopup();
    room.gameRunning = 1;
    room.pot = 0;
    room.callAmount = 0;
    if (popup.currentKey == PokerPageReceivingServer)
        fw2d::popupShow(popup, PokerPageNone);

    for (int32_t i = 0; i < pokerSeatCount(); ++i) {
        if (!pokerSeatOccupied(uint32_t(i)))
            continue;
        PokerSeat& s = room.seats[i];
        // Must be stored before the ante is taken, so that startMoney holds what the seat had
        // before the game.
        s.startMoney = s.money;
        // A seat that cannot cover the ante puts in all it has: with 300 against an ante of 500
        // the stake is 300 and the money becomes 0.
        uint64_t stake = s.money < room.ante ? s.money : room.ante;
        s.money = moneySub(s.money, stake);
        room.pot = moneyAdd(room.pot, stake);
        s.playing = SeatPlaying;
        s.cardCount = 0;
        // Each occupied seat starts with three hidden cards. The own three are filled in after
        // this loop, which would otherwise overwrite them.
        s.cards[cardSlot(1)] = s.cards[cardSlot(2)] = s.cards[cardSlot(3)] = hiddenCard;
        if (i == room.ownSeat) {
            // The player record is kept in step with the own seat's money, and the game is counted
            // there.
            if (fw2d::PlayerRecord* p = fw2d::playerRecord()) {
                fw2d::playerSetMoney(*p, s.money);
                ++p->games;
            }
        }
    }
    if (pokerHasOwnSeat()) {
        PokerSeat& own = room.seats[room.ownSeat];
        // Relies on the slots of the first three cards being consecutive.
        for (int32_t k = 0; k < 3; ++k)
            own.cards[cardSlot(1) + k] = m.u8(L::ownCards + size_t(k));
    }
    room.firstSeat = m.u16(L::firstSeat);
    room.openPhase = 0;
    if (popup.currentKey == PokerPageLeaveQuestion)
        fw2d::popupShow(popup, PokerPageNone);
    clearActions(room);

    // The order is fixed: begin the deal with its number of passes, queue the seats in dealing
    // order, then launch the first flight.
    pokerDealBegin(dealPassesNew);
    eachSeatFrom(room.firstSeat, [&](uint16_t seat) {
        if (!pokerSeatOccupied(seat))
            return;
        fw2d::LinePoint targets[dealPassesNew];
        int32_t place = pokerPlaceOfSeat(seat);
        // The own cards fly to the large choice boxes, where one is picked to be opened; other
        // seats' cards go to the boxes at their place.
        for (int32_t k = 0; k < dealPassesNew; ++k)
            targets[k] = seat == room.ownSeat ? corner(c.layout->choiceCard[k]) : corner(c.layout->cardBox[place][k]);
        pokerDealQueue(seat, targets);
    });
    pokerDealLaunch();

    shared2d::turnTimerStart(*c.timer, TimerOpenCard);
    c.offer->active = 0;
    room.revealStarted = 0;
    // Cleared first, so that a viewer without a seat keeps no cards from an earlier hand.
    c.ownHand.bestCount = 0;
    // The hand is evaluated from the data already stored, without waiting for the cards to land.
    if (pokerHasOwnSeat())
        evaluatePokerHand(room.seats[room.ownSeat].cards, 3, c.ownHand.bestCards, &c.ownHand.bestCount,
                          &c.ownHand.category);
    pokerResultBoxLayout();
    room.inGame = 1;
    ++room.gamesStarted;
    pokerSendDealAck();
    // No expel offer stays open once a game starts; pokerOnPlayerEntered likewise makes one only
    // when no game runs.
    shared2d::roomWindows().expelOffer = 0;
    room.gameSeen = 1;
}

void pokerOnOpenCards(const MessageReader& m)
{
    using L = PokerOpenCardsLayout;
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    // The count comes from the message, so it is limited to the seats of the room before the loop
    // uses it.
    uint32_t n = m.clampCount(m.u16(L::count), L::entries, L::entrySize, uint32_t(pokerSeatCount()));
    for (uint32_t i = 0; i < n; ++i) {
        size_t e = L::entries + L::entrySize * i;
        uint16_t seat = m.u16(e + L::seat);
        if (!pokerSeatOccupied(seat))
            continue;
        PokerSeat& s = room.seats[seat];
        if (seat == room.ownSeat) {
            // The own cards are known: the chosen one (0-2) changes places
            // with the third.
            uint8_t index = m.u8(e + L::index);
            // Choosing index 0 turns A, B, C into C, B, A. An index past the third card changes
            // nothing.
            if (index <= openCardSlot)
                std::swap(s.cards[index], s.cards[openCardSlot]);
        } else {
            s.cards[openCardSlot] = m.u8(e + L::card);
        }
    }
    // A phase other than 0 ends the choice, so pokerDrawChoiceHover stops highlighting.
    room.openPhase = 2;
    shared2d::turnTimerStart(*c.timer, TimerOff);
}

void pokerOnDealCard(const MessageReader& m)
{
    using L = PokerDealCardLayout;
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    if (room.gameRunning != 1)
        return;
    // Where each seat's new card goes; a seat that holds seven takes none.
    int32_t newCard[maxSeats];
    for (int32_t& k : newCard)
        k = -1;
    uint32_t n = m.clampCount(m.u16(L::count), L::entries, L::entrySize, uint32_t(pokerSeatCount()));
    for (uint32_t i = 0; i < n; ++i) {
        size_t e = L::entries + L::entrySize * i;
        uint16_t seat = m.u16(e + L::seat);
        if (!pokerSeatOccupied(seat))
            continue;
        PokerSeat& s = room.seats[seat];
        if (s.cardCount >= seatCards)
            continue;
        // cardCount serves as the index of the next free slot and is not raised here. With 3 cards
        // held, the new one goes to slot 3 and flies to box 3 of the seat's place.
        s.cards[s.cardCount] = m.u8(e + L::card);
        newCard[seat] = s.cardCount;
    }
    clearActions(room);
    pokerDealBegin(dealPassesCard);
    eachSeatFrom(m.u16(L::firstSeat), [&](uint16_t seat) {
        // A seat that has died may have had a card stored above, but no card flies to it.
        if (!pokerSeatLive(seat) || newCard[seat] < 0)
            return;
        fw2d::LinePoint target = corner(c.layout->cardBox[pokerPlaceOfSeat(seat)][newCard[seat]]);
        pokerDealQueue(seat, &target);
    });
    pokerDealLaunch();
    // A further card opens a new betting round: nothing to call yet, and no offer until the next
    // bet message.
    room.callAmount = 0;
    c.offer->active = 0;
}

// With no acting seat the message just opens the first offer to the next seat. With one it books
// that seat's action, then passes the offer on or closes the betting. With neither it does
// nothing.
void pokerOnBetAction(const MessageReader& m)
{
    using L = PokerBetActionLayout;
    PokerRoomContext& c = pokerRoomContext();
    PokerRoom& room = *c.room;
    uint16_t acting = m.u16(L::actingSeat);
    uint16_t next = m.u16(L::nextSeat);
    // Seats outside the room are taken as no seat.
    if (!pokerValidSeat(acting))
        acting = noSeat;
    if (!pokerValidSeat(next))
        next = noSeat;
    // The noSeat test matters for a viewer, whose ownSeat is noSeat too: without it, no next seat
    // would compare as the own turn.
    bool ownNext = next != noSeat && next == room.ownSeat;
    if (ownNext)
        pokerPlaySound(SoundMyTurn);

    if (acting == noSeat) {
        if (next == noSeat)
            return;
        setOffer(next, m);
    } else {
        PokerSeat& s = room.seats[acting];
        uint16_t action = m.u16(L::action);
        s.lastAction = action;
        if (next == noSeat) {
            shared2d::turnTimerStart(*c.timer, TimerOff);
            c.offer->active = 0;
        } else {
            setOffer(next, m);
        }
        if (action == BetDie) {
            s.playing = SeatDied;
            // Zeroed parts make the sum paid below 0, so dying passes through the same bookkeeping
            // without moving money.
            s.callPart = s.raisePart = 0;
            if (acting == room.ownSeat)
                room.inGame = 0;
        } else {
            s.callPart = m.u64(L::callPart);
            s.raisePart = m.u64(L::raisePart);
        }
        int sound = actionSound(action);
        if (sound >= 0)
            pokerPlaySound(s.sex == fw2d::SexMale ? sound : sound + SoundFemaleOffset);
        // A call part of 200 and a raise part of 400 move 600 from the seat to the pot.
        uint64_t paid = moneyAdd(s.callPart, s.raisePart);
        room.pot = moneyAdd(room.pot, paid);
        s.money = moneySub(s.money, paid);
        if (acting == room.ownSeat) {
            if (fw2d::PlayerRecord* p = fw2d::playerRecord())
                fw2d::playerSetMoney(*p, moneySub(p->money, paid));
            // After the own action nothing is left to call. Another seat's raise part is added
            // instead, so raises of 400 and 800 leave 1200 to call.
            room.callAmount = 0;
        } else {
            room.callAmount = moneyAdd(room.callAmount, s.raisePart);
        }
    }
    // The betting clock runs for the own turn alone; for any other seat it is switched off.
    shared2d::turnTimerStart(*c.timer, ownNext ? TimerBetting : TimerOff);
}

} // namespace poker
