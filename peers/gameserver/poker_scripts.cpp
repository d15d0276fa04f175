/*
 * Builds the lists of steps the fake server plays in the poker room: what it waits for and what it
 * then sends. Small helpers each append one phase of a hand to the same Script, and the public
 * functions chain them in the order of play, which is the order of the steps. Values come from the
 * plan, though the fold and vote scripts also carry numbers of their own.
 */
#include "peers/gameserver/poker_scripts.h"

#include "framework2d/net/message_codes.h"
#include "poker/protocol/poker_messages.h"

namespace peer {
namespace {

using namespace poker;

std::vector<uint8_t> roomEntered() { return buildMessage(fw2d::MsgRoomEnterResult, {0, 0}); }

void enter(Script& s, const PokerHandPlan& p)
{
    s.push_back(expectMessage(fw2d::MsgRoomJoin, 30000));
    s.push_back(sendMessage(roomEntered()));
    s.push_back(sendMessage(pokerRoomEntered(p.room, p.others)));
}

void deal(Script& s, const PokerHandPlan& p)
{
    s.push_back(sendMessage(pokerNewDeal(p.firstSeat, p.ownCards)));
    s.push_back(expectMessage(MsgPokerDealAck));
}

void chooseAndOpen(Script& s, const PokerHandPlan& p)
{
    // The index is captured by value because the check runs when the step is played, after this
    // function has returned.
    s.push_back(expectMessage(
        MsgPokerChooseOpenCard, 30000,
        [index = p.ownOpenIndex](const RecordedMessage& m) { return readPokerValue(m) == index; },
        "the planned open card"));
    s.push_back(sendMessage(pokerOpenCards(p.openCards)));
}

void betRound(Script& s, const PokerHandPlan& p, const PokerBetRound& r)
{
    // The opening offer: nobody has acted yet, so the acting seat is noSeat and the amounts are 0.
    // It only hands the turn and the choices to the own seat.
    s.push_back(sendMessage(pokerBetAction(poker::noSeat, 0, 0, 0, p.room.ownSeat, r.offered)));
    s.push_back(expectMessage(
        MsgPokerBet, 30000, [a = r.ownAction](const RecordedMessage& m) { return readPokerValue(m) == a; },
        "the planned bet"));
    // Each action names the seat to act next. With others at 2 and 4 the own action names 2, seat
    // 2 names 4, and seat 4 names noSeat, as nobody follows.
    uint16_t next = r.others.empty() ? poker::noSeat : r.others.front().seat;
    s.push_back(sendMessage(pokerBetAction(p.room.ownSeat, r.ownAction, r.ownCall, r.ownRaise, next)));
    for (size_t i = 0; i < r.others.size(); ++i) {
        const auto& o = r.others[i];
        uint16_t after = i + 1 < r.others.size() ? r.others[i + 1].seat : poker::noSeat;
        s.push_back(sendMessage(pokerBetAction(o.seat, o.action, o.callPart, o.raisePart, after)));
    }
}

void leave(Script& s, const PokerHandPlan& p)
{
    s.push_back(expectMessage(MsgPokerLeave, 30000));
    s.push_back(sendMessage(pokerPlayerLeft(LeftByChoice, static_cast<uint16_t>(p.others.size()), p.room.ownSeat,
                                            p.winner, p.ownMoneyAfter)));
}

void playOut(Script& s, const PokerHandPlan& p)
{
    for (size_t k = 0; k < p.dealt.size(); ++k) {
        s.push_back(sendMessage(pokerDealCard(p.firstSeat, p.dealt[k])));
        // A plan with fewer rounds than dealt cards sends the remaining cards without bets.
        if (k < p.rounds.size())
            betRound(s, p, p.rounds[k]);
    }
    s.push_back(sendMessage(pokerResult(p.winner, p.resultKind, p.result)));
}

} // namespace

const PokerHandPlan& sixSeatHandPlan()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const PokerHandPlan plan = [] {
        PokerHandPlan p;
        p.room = PokerRoomState{0, 0, 100, 0, poker::noSeat, 0};
        p.ownMoney = 100000;
        PokerPlayer alice;
        alice.seat = 2;
        alice.id = "alice";
        alice.name = "Alice";
        alice.sex = 2;
        alice.level = 3;
        alice.money = 50000;
        PokerPlayer bob;
        bob.seat = 4;
        bob.id = "bob";
        bob.name = "Bob";
        bob.sex = 1;
        bob.level = 5;
        bob.money = 30000;
        p.others = {alice, bob};
        p.firstSeat = 0;
        p.ownCards = {0x30, 0x21, 0x3C};  // A, 2 and K
        p.ownOpenIndex = 1;                // the 2 is shown
        p.openCards = {{0, 1, 0x21}, {2, 2, 0x05}, {4, 0, 0x1A}};
        // Seat 4 gets no card after the first because it dies in that round. Seat 2's last card
        // goes out as 0xFF; only the result names it, as 0x07.
        p.dealt = {{{0, 0x00}, {2, 0x15}, {4, 0x2A}},
                   {{0, 0x10}, {2, 0x25}},
                   {{0, 0x2C}, {2, 0x35}},
                   {{0, 0x20}, {2, 0xFF}}};
        const PokerAllowed checkOrPing{1, 0, 1, 0, 0, 1};
        PokerBetRound first;
        first.ownAction = 2;  // ping
        first.offered = checkOrPing;
        first.ownCall = 0;
        first.ownRaise = 50;
        first.others = {{2, 1, 50, 0}, {4, 5, 0, 0}};  // alice calls, bob dies
        PokerBetRound check;
        check.ownAction = 0;
        check.offered = checkOrPing;
        check.others = {{2, 0, 0, 0}};
        p.rounds = {first, check, check, check};
        p.winner = 0;
        p.resultKind = 1;
        // Antes 300 and the ping round 100: the own seat paid 150, alice
        // 150, bob 100.
        p.result = {{0, 0x30, 0x3C, 0x20, 250, 100250, 0},
                    {2, 0x04, 0x06, 0x07, 150, 49850, 0},
                    {4, 0xFF, 0xFF, 0xFF, 100, 29900, 0}};
        // Must equal moneyAfter in the own result entry: 100000 plus the 150 and 100 the others
        // lost.
        p.ownMoneyAfter = 100250;
        return p;
    }();
    return plan;
}

Script pokerWholeHandScript(const PokerHandPlan& p)
{
    Script s;
    enter(s, p);
    deal(s, p);
    chooseAndOpen(s, p);
    playOut(s, p);
    leave(s, p);
    return s;
}

// Needs a plan like sixSeatHandPlan: seats 2 and 4 and their money are written in below, and dealt
// must not be empty.
Script pokerOwnFoldScript(const PokerHandPlan& p)
{
    Script s;
    enter(s, p);
    deal(s, p);
    chooseAndOpen(s, p);
    s.push_back(sendMessage(pokerDealCard(p.firstSeat, p.dealt.front())));
    s.push_back(sendMessage(pokerBetAction(poker::noSeat, 0, 0, 0, p.room.ownSeat, {1, 0, 1, 0, 0, 1})));
    s.push_back(expectMessage(MsgPokerBet, 30000, [](const RecordedMessage& m) { return readPokerValue(m) == 5; },
                              "a die"));
    s.push_back(sendMessage(pokerBetAction(p.room.ownSeat, 5, 0, 0, 2)));
    s.push_back(sendMessage(pokerBetAction(2, 2, 0, 50, 4)));
    s.push_back(sendMessage(pokerBetAction(4, 5, 0, 0, poker::noSeat)));
    // Each seat paid an ante of 100. Seat 2 gains the other two, so 50000 becomes 50200, and the
    // own 100000 becomes 99900.
    s.push_back(sendMessage(pokerResult(2, ResultForfeit,
                                        {{2, 255, 255, 255, 200, 50200, 0},
                                         {0, 255, 255, 255, 100, p.ownMoney - 100, 0},
                                         {4, 255, 255, 255, 100, 29900, 0}})));
    return s;
}

Script pokerJoinAndVoteScript(const PokerHandPlan& p)
{
    Script s;
    s.push_back(expectMessage(fw2d::MsgRoomJoin, 30000));
    s.push_back(sendMessage(roomEntered()));
    // The own player sits alone, so this message counts 1; the two entries below count 2 and 3.
    // The plan needs at least two others.
    s.push_back(sendMessage(pokerRoomEntered(p.room, {})));
    s.push_back(sendMessage(pokerPlayerEntered(2, p.others[0])));
    s.push_back(sendMessage(pokerPlayerEntered(3, p.others[1])));
    s.push_back(sendMessage(pokerExpelVoteStart(p.others[0].seat, static_cast<uint8_t>(p.others[1].seat), 1)));
    // Any vote is accepted: the result that follows is 2 to 0 whatever the client chose.
    s.push_back(expectMessage(MsgPokerExpelVote, 30000));
    s.push_back(sendMessage(pokerExpelVoteResult(2, 0, p.others[1].seat)));
    s.push_back(sendMessage(pokerPlayerLeft(LeftExpelled, 2, p.others[1].seat, poker::noSeat, 0)));
    return s;
}

Script pokerExitReservationScript(const PokerHandPlan& p)
{
    Script s;
    enter(s, p);
    deal(s, p);
    // The reservation must come before the open-card choice. It doesn't replace the leave: after
    // the result the script still waits for MsgPokerLeave.
    s.push_back(expectMessage(MsgPokerReserveExit, 30000));
    s.push_back(sendMessage(pokerExitReserved(p.room.ownSeat)));
    chooseAndOpen(s, p);
    playOut(s, p);
    leave(s, p);
    return s;
}

Script pokerLostConnectionScript(const PokerHandPlan& p)
{
    Script s;
    enter(s, p);
    s.push_back(sendMessage(pokerNewDeal(p.firstSeat, p.ownCards)));
    // Waiting for the ack puts the close after the client has answered the deal and before any
    // card is opened.
    s.push_back(expectMessage(MsgPokerDealAck));
    s.push_back(closeConnection());
    return s;
}

} // namespace peer
