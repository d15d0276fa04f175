/*
 * Runs a scripted seven-card stud table on which each message or timeout of the player drives the
 * hand on to the player's next decision or to its end. tick() deals, openCards() turns up one card
 * per seat, then nextCard() and startRound() alternate up to the seventh card, and result() pays
 * out the pot. Bets and antes go through pay(), which keeps the seats' money and pot_ in step.
 * phase_ decides which message is accepted and dueAt_ when tick() acts in the player's stead, so a
 * step that asks the player something sets both.
 */
#include "peers/gameserver/demo_poker_table.h"

#include "peers/gameserver/demo_clock.h"
#include "platform/encoding/cp949.h"
#include "poker/protocol/poker_messages.h"

#include <algorithm>

namespace peer {
namespace {

using namespace poker;

// onBet() switches on these values, and the two offers below set their flags in the same order:
// callOffer has only places 1 and 5, Call and Die.
enum : uint16_t { Check = 0, Call = 1, Ping = 2, Ddadang = 3, Max = 4, Die = 5 };

// The own seat always bets first in a round, so there is nothing to call.
const PokerAllowed ownOffer{1, 0, 1, 1, 1, 1};
// After an opponent's raise: the call or the fold.
const PokerAllowed callOffer{0, 1, 0, 0, 0, 1};

// The rounds in which an opponent raises over the player's check.
bool raisingRound(int cardsDealt) { return cardsDealt == 5 || cardsDealt == 7; }

} // namespace

// Row i of hands goes to seat index i. The table never compares cards: result() takes the order
// from ranking, so a changed card may need a changed ranking. The vector is static because deck_
// points into it for the whole hand.
const std::vector<DemoDeck>& DemoPokerTable::decks()
{
    // Every hand of a deck is of another category, so that the order is
    // plain: a full house, a flush and a pair of aces; four sixes, a
    // straight and two pairs; three eights, a pair of queens and no pair.
    static const std::vector<DemoDeck> all = {
        {{{{0x0C, 0x1C, 0x06, 0x2C, 0x16, 0x22, 0x39},
           {0x31, 0x34, 0x37, 0x3A, 0x3B, 0x08, 0x18},
           {0x00, 0x10, 0x23, 0x05, 0x1B, 0x28, 0x2A}}},
         {0, 1, 2}},
        {{{{0x03, 0x13, 0x09, 0x19, 0x26, 0x31, 0x2B},
           {0x05, 0x15, 0x25, 0x35, 0x0B, 0x12, 0x2C},
           {0x17, 0x28, 0x39, 0x0A, 0x1B, 0x21, 0x30}}},
         {1, 2, 0}},
        {{{{0x0B, 0x1B, 0x20, 0x36, 0x13, 0x08, 0x31},
           {0x00, 0x1A, 0x39, 0x05, 0x14, 0x21, 0x2C},
           {0x07, 0x17, 0x27, 0x02, 0x1C, 0x34, 0x2A}}},
         {2, 0, 1}},
    };
    return all;
}

DemoPokerTable::DemoPokerTable(DemoTableTiming timing)
    : timing_(timing),
      bots_{{"bluejay", plat::cp949("파랑새"), 2, 1, 1, 100, 100, opponentMoney},
            {"hanbyul", plat::cp949("한별"), 5, 2, 2, 100, 100, opponentMoney}}
{
}

PokerPlayer DemoPokerTable::opponentCard(int index, uint64_t money) const
{
    const DemoBot& bot = bots_.at(size_t(index));
    PokerPlayer p;
    p.seat = opponentSeats[index];
    p.id = bot.id;
    p.name = bot.name;
    p.level = bot.level;
    p.sex = bot.sex;
    p.body = bot.body;
    p.face = bot.face;
    p.hair = bot.hair;
    p.clothes = p.pants = 100;
    p.money = money;
    return p;
}

// Moves up to amount from the seat to the pot and returns what really moved: a seat with 60 that
// is asked for 100 pays 60. Callers send the returned sum, not the one they asked for. As deal()
// clears both, pot_ equals the sum of the paid fields during a hand.
uint64_t DemoPokerTable::pay(Seat& s, uint64_t amount)
{
    uint64_t paid = std::min(amount, s.money);
    s.money -= paid;
    s.paid += paid;
    pot_ += paid;
    return paid;
}

int DemoPokerTable::playingCount() const
{
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.playing; }));
}

uint16_t DemoPokerTable::playerCount() const
{
    return static_cast<uint16_t>(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.present; }));
}

// With from at 0 or above the player's own index is never returned, so 0 gives the first opponent
// still in, and feeding each result back walks the rest.
int DemoPokerTable::nextOpponent(int from) const
{
    for (int i = from + 1; i < static_cast<int>(seats_.size()); ++i)
        if (seats_[size_t(i)].playing)
            return i;
    return -1;
}

void DemoPokerTable::enter(Replies& out, uint64_t ownMoney, int opponents, bool joiningLater, uint32_t now)
{
    opponents = std::clamp(opponents, 1, 2);
    seats_ = {};
    seats_[0] = Seat{ownSeat, true, false, ownMoney, 0, {}};
    std::vector<PokerPlayer> others;
    for (int i = 0; i < opponents; ++i) {
        const uint64_t money = bots_.at(size_t(i)).money;
        seats_[size_t(i + 1)] = Seat{opponentSeats[i], true, false, money, 0, {}};
        others.push_back(opponentCard(i, money));
    }
    pot_ = 0;
    leadSeat_ = poker::noSeat;
    leaveReserved_ = false;
    cardsDealt_ = 0;
    PokerRoomState state{0, 0, ante, ownSeat, leadSeat_, 0};
    if (joiningLater) {
        out.send(pokerRoomEntered(state, {}));
        for (size_t i = 0; i < others.size(); ++i)
            out.send(pokerPlayerEntered(static_cast<uint16_t>(i + 2), others[i]));
    } else {
        out.send(pokerRoomEntered(state, others));
    }
    phase_ = Phase::BeforeDeal;
    dueAt_ = now + timing_.firstDealAfterMs;
    say("seated the player with " + std::to_string(opponents) + (opponents == 1 ? " opponent" : " opponents"));
}

void DemoPokerTable::deal(Replies& out, uint32_t now)
{
    // The deck is picked before the count goes up, so hands 1, 2 and 3 take decks 0, 1 and 2, and
    // hand 4 starts again with deck 0.
    deck_ = &decks()[size_t(handsDealt_) % decks().size()];
    ++handsDealt_;
    pot_ = 0;
    for (size_t i = 0; i < seats_.size(); ++i) {
        Seat& s = seats_[i];
        s.playing = s.present;
        s.paid = 0;
        if (!s.present)
            continue;
        s.cards = deck_->hands[i];
        pay(s, ante);
    }
    cardsDealt_ = 3;
    const Seat& own = seats_[0];
    out.send(pokerNewDeal(ownSeat, {own.cards[0], own.cards[1], own.cards[2]}));
    say("hand " + std::to_string(handsDealt_) + " dealt");
    phase_ = Phase::ChoosingOpen;
    dueAt_ = now + timing_.answerAfterMs;
}

void DemoPokerTable::onChooseOpenCard(uint16_t index, Replies& out, uint32_t now)
{
    if (phase_ != Phase::ChoosingOpen)
        return;
    // The client shows the chosen card (0-2) in the third place; anything
    // else shows the first.
    openCards(index <= 2 ? index : 0, out, now);
}

void DemoPokerTable::openCards(uint16_t ownIndex, Replies& out, uint32_t now)
{
    Seat& own = seats_[0];
    // The swap puts the chosen card third in the server's copy too, so places 0 and 1 hold the two
    // cards that result() reveals as hidden.
    std::swap(own.cards[ownIndex], own.cards[2]);
    std::vector<PokerOpenCard> shown{{ownSeat, static_cast<uint8_t>(ownIndex), own.cards[2]}};
    for (size_t i = 1; i < seats_.size(); ++i)
        if (seats_[i].playing)
            shown.push_back({seats_[i].seat, 2, seats_[i].cards[2]});
    out.send(pokerOpenCards(shown));
    nextCard(out, now);
}

void DemoPokerTable::nextCard(Replies& out, uint32_t now)
{
    ++cardsDealt_;
    std::vector<PokerDealtCard> dealt;
    for (size_t i = 0; i < seats_.size(); ++i) {
        const Seat& s = seats_[i];
        if (!s.playing)
            continue;
        // The seventh card of the others stays face down.
        uint8_t card = s.cards[size_t(cardsDealt_ - 1)];
        dealt.push_back({s.seat, cardsDealt_ == 7 && i != 0 ? uint8_t(255) : card});
    }
    out.send(pokerDealCard(ownSeat, dealt));
    startRound(out, now);
}

void DemoPokerTable::startRound(Replies& out, uint32_t now)
{
    if (seats_[0].playing) {
        out.send(pokerBetAction(poker::noSeat, 0, 0, 0, ownSeat, ownOffer));
        phase_ = Phase::OwnBet;
        dueAt_ = now + timing_.answerAfterMs;
        return;
    }
    // With the player out there is nothing to wait for: opponentsAnswer(), finishRound(),
    // nextCard() and this method call one another until result(), all inside one call.
    opponentsAnswer(0, out, now);
}

void DemoPokerTable::onBet(uint16_t action, Replies& out, uint32_t now)
{
    if (phase_ == Phase::OwnCall) {
        onOwnCall(action, out, now);
        return;
    }
    if (phase_ != Phase::OwnBet)
        return;
    Seat& own = seats_[0];
    uint64_t raise = 0;
    switch (action) {
    case Ping: raise = ante / 2; break;
    case Ddadang: raise = ante; break;
    case Max: raise = pot_; break;
    case Die: break;
    case Check:
    case Call: break;
    default: action = Check; break;  // an unknown bet counts as the check it can always be
    }
    // From here raise is what the player could really pay. With three antes in the pot Max asks
    // for 300; a player holding 120 raises 120, and one with nothing left gets 0, which the
    // opponents take as a check.
    raise = pay(own, raise);
    if (action == Die)
        own.playing = false;
    int next = nextOpponent(0);
    out.send(pokerBetAction(ownSeat, action, 0, raise, next < 0 ? poker::noSeat : seats_[size_t(next)].seat));
    if (playingCount() <= 1) {
        result(out, now);
        return;
    }
    opponentsAnswer(raise, out, now);
}

void DemoPokerTable::opponentsAnswer(uint64_t raise, Replies& out, uint32_t now)
{
    // At five and seven cards a player who put nothing in meets a raise, and the round stays open
    // until onOwnCall(). A folded player is left out because nobody would answer the offer.
    if (raise == 0 && seats_[0].playing && raisingRound(cardsDealt_)) {
        opponentsRaise(out, now);
        return;
    }
    for (int i = nextOpponent(0); i >= 0; i = nextOpponent(i)) {
        Seat& s = seats_[size_t(i)];
        uint64_t called = raise > 0 ? pay(s, raise) : 0;
        int next = nextOpponent(i);
        out.send(pokerBetAction(s.seat, raise > 0 ? Call : Check, called, 0,
                                next < 0 ? poker::noSeat : seats_[size_t(next)].seat));
    }
    finishRound(out, now);
}

void DemoPokerTable::opponentsRaise(Replies& out, uint32_t now)
{
    uint64_t raise = 0;
    for (int i = nextOpponent(0); i >= 0; i = nextOpponent(i)) {
        Seat& s = seats_[size_t(i)];
        const int next = nextOpponent(i);
        // Only the last opponent's message hands the turn to the player and carries the offer.
        // With two opponents the first raises 50 with an empty offer and the second calls 50 with
        // callOffer; a lone opponent raises and offers in one message.
        const uint16_t nextSeat = next < 0 ? ownSeat : seats_[size_t(next)].seat;
        const PokerAllowed offer = next < 0 ? callOffer : PokerAllowed{};
        if (raise == 0) {
            raise = pay(s, ante / 2);
            out.send(pokerBetAction(s.seat, Ping, 0, raise, nextSeat, offer));
        } else {
            out.send(pokerBetAction(s.seat, Call, pay(s, raise), 0, nextSeat, offer));
        }
    }
    // Kept for onOwnCall(), which runs in a later call, when the player answers or the time is up.
    toCall_ = raise;
    phase_ = Phase::OwnCall;
    dueAt_ = now + timing_.answerAfterMs;
}

void DemoPokerTable::onOwnCall(uint16_t action, Replies& out, uint32_t now)
{
    Seat& own = seats_[0];
    uint64_t called = 0;
    if (action == Die) {
        own.playing = false;
    } else {
        action = Call;  // anything but the fold counts as the call
        called = pay(own, toCall_);
    }
    toCall_ = 0;
    out.send(pokerBetAction(ownSeat, action, called, 0, poker::noSeat));
    if (playingCount() <= 1)
        result(out, now);
    else
        finishRound(out, now);
}

void DemoPokerTable::finishRound(Replies& out, uint32_t now)
{
    if (cardsDealt_ < 7)
        nextCard(out, now);
    else
        result(out, now);
}

void DemoPokerTable::result(Replies& out, uint32_t now)
{
    int winner = -1;
    // The first hand in ranking that is still playing wins. Against one opponent the order 2, 0, 1
    // skips the empty hand 2, so the player's hand 0 wins.
    for (int hand : deck_->ranking)
        if (seats_[size_t(hand)].playing) {
            winner = hand;
            break;
        }
    if (winner < 0)
        winner = 0;
    const bool showdown = playingCount() >= 2;
    Seat& w = seats_[size_t(winner)];
    // The pot is handed over before the entries are filled, so that moneyAfter includes it, and
    // pot_ is cleared only after the amounts are worked out.
    w.money += pot_;
    std::vector<PokerResultEntry> entries;
    for (size_t i = 0; i < seats_.size(); ++i) {
        const Seat& s = seats_[i];
        if (!s.present)
            continue;
        PokerResultEntry e;
        e.seat = s.seat;
        if (showdown && s.playing) {
            e.hiddenFirst = s.cards[0];
            e.hiddenSecond = s.cards[1];
            e.seventh = s.cards[6];
        }
        // The winner's amount is the net gain, the others' is their loss. If three seats ante 100
        // and each puts 50 into both raising rounds, the pot is 600: the winner shows 400, the
        // others 200 each.
        e.amount = int(i) == winner ? pot_ - s.paid : s.paid;
        e.moneyAfter = s.money;
        entries.push_back(e);
    }
    out.send(pokerResult(w.seat, showdown ? ResultShowdown : ResultForfeit, entries));
    say("hand " + std::to_string(handsDealt_) + " won by seat " + std::to_string(w.seat) +
        (winner == 0 ? " (the player)" : " (an opponent)") + "; the player has " + std::to_string(seats_[0].money) +
        "00 won");
    leadSeat_ = w.seat;
    pot_ = 0;
    for (Seat& s : seats_)
        s.playing = false;
    phase_ = leaveReserved_ ? Phase::LeaveReserved : Phase::Result;
    dueAt_ = now + timing_.nextDealAfterMs;
}

void DemoPokerTable::onReserveExit(Replies& out)
{
    if (!seated() || leaveReserved_)
        return;
    leaveReserved_ = true;
    out.send(pokerExitReserved(ownSeat));
    // After a result no later step of the hand would read the flag, so the phase changes at once;
    // during a hand result() does it. tick() deals nothing in LeaveReserved.
    if (phase_ == Phase::Result)
        phase_ = Phase::LeaveReserved;
}

uint64_t DemoPokerTable::onLeave(Replies& out)
{
    if (!seated())
        return seats_[0].money;
    // The player still counts as present here, hence the minus one. Bets are already off the
    // money, and seats_[0] is kept, so ownMoney() stays right after the leave.
    out.send(pokerPlayerLeft(LeftByChoice, static_cast<uint16_t>(playerCount() - 1), ownSeat, leadSeat_,
                             seats_[0].money));
    phase_ = Phase::Away;
    leaveReserved_ = false;
    for (Seat& s : seats_)
        s.playing = false;
    say("the player left the room");
    return seats_[0].money;
}

void DemoPokerTable::tick(Replies& out, uint32_t now)
{
    if (!due(now, dueAt_))
        return;
    // A silent player gets one answer per wait: the check at the fifth card brings the opponents'
    // raise, and the call falls due answerAfterMs after that.
    switch (phase_) {
    case Phase::BeforeDeal:
    case Phase::Result:
        deal(out, now);
        break;
    case Phase::ChoosingOpen:
        onChooseOpenCard(0, out, now);
        break;
    case Phase::OwnBet:
        onBet(Check, out, now);
        break;
    case Phase::OwnCall:
        onBet(Call, out, now);
        break;
    case Phase::Away:
    case Phase::LeaveReserved:
        break;
    }
}

} // namespace peer
