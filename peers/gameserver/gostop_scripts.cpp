/*
 * Plans a Go-Stop hand by playing it in advance against a GostopDealer, and wraps the result into
 * scripts for the game server. planGostopHand adds the dealer's messages as send steps, works out
 * the own player's answer to each question, adds an expect step for it and feeds the same answer
 * back to the dealer, so script and dealer advance together. The script functions then put the
 * room's entry in front of the planned hand, or of a deal of their own, and add their variant's
 * steps. The entry has to come first, and with the same first player as the deal that follows.
 */
#include "peers/gameserver/gostop_scripts.h"

#include "framework2d/net/message_codes.h"
#include "gostop/protocol/gostop_messages.h"

#include <algorithm>

namespace peer {
namespace {

using namespace gostop;

// Every expect step in these scripts waits this long, 30 seconds.
constexpr uint32_t answerWithinMs = 30000;

void sendAll(Script& s, const Messages& messages)
{
    for (const auto& m : messages)
        s.push_back(sendMessage(m));
}

// The own player's answer as the client sends it.
std::vector<uint8_t> ownAnswer(const GostopDealer& d, const GostopPolicy& own, GostopWait asked)
{
    switch (asked) {
    case GostopWait::Play: {
        std::vector<uint8_t> hand = d.hand(d.ownSeat());
        // Sorting makes the first match in the loop the lowest one and the front card the
        // fallback.
        std::sort(hand.begin(), hand.end());
        // Used when no month in the hand lies on the floor. An empty hand sends noCard instead of
        // a card.
        uint8_t card = hand.empty() ? noCard : hand.front();
        uint8_t allThree = 0;
        for (uint8_t c : hand) {
            // noSeat is the lookup's answer for a month without a stack on the floor. Bonus cards
            // are passed over as matches, though one can still go out as the fallback if it sorts
            // first.
            if (isBonusCard(c) || gsFloorStackOfMonth(d.table(), c) == gostop::noSeat)
                continue;
            card = c;
            // The count includes c itself, so 3 means the hand holds three cards of a month that
            // is also on the floor.
            size_t same = size_t(std::count_if(hand.begin(), hand.end(), [c](uint8_t h) {
                return !isBonusCard(h) && sameMonth(h, c);
            }));
            allThree = own.playThreeAtOnce && same == 3 ? 1 : 0;
            break;
        }
        // The flag goes into byte 6 and the card into byte 7, the order in which feed hands them
        // to onPlayCard.
        return buildMessage(MsgGostopPlayCard, {allThree, card});
    }
    // Stays empty because the two offered cards are found in the script, not here. planGostopHand
    // replaces the answer before it reads any byte of it.
    case GostopWait::FloorChoice: {
        // The first of the two, as the dealer offered them.
        return {};
    }
    case GostopWait::DoublePi: return buildMessage(MsgGostopDoublePiAnswer, {uint8_t(own.doublePi ? 1 : 0), 0});
    case GostopWait::GoStop:
        // With goTimes 1 the first question finds a go count of 0 and answers 1, go; the next
        // finds 1 and answers 0, stop. With goTimes 0 the first question is already answered with
        // stop.
        return buildMessage(MsgGostopGoStopAnswer, {uint8_t(d.goCount(d.ownSeat()) < own.goTimes ? 1 : 0), 0});
    default: return {};
    }
}

// Must be taken before the answer is fed to the dealer, as feeding it changes the table and the
// hands. For the other seats only the number of cards is kept.
GostopOwnStep snapshot(const GostopDealer& d, GostopWait asked)
{
    GostopOwnStep step;
    step.asked = asked;
    step.table = d.table();
    step.ownHand = d.hand(d.ownSeat());
    std::sort(step.ownHand.begin(), step.ownHand.end());
    for (int s = 0; s < 3; ++s) {
        step.handCounts[size_t(s)] = int(d.hand(s).size());
        step.playsLeft[size_t(s)] = d.playsLeft(s);
    }
    return step;
}

Messages feed(GostopDealer& d, const std::vector<uint8_t>& m)
{
    // The code is little-endian in bytes 4 and 5: 9A 00 reads as 0x009A. A code not listed below
    // leaves the dealer as it is and yields no messages.
    const uint16_t code = uint16_t(m[4] | m[5] << 8);
    switch (code) {
    case MsgGostopPlayCard: return d.onPlayCard(m[6], m[7]);
    case MsgGostopFloorChoice: return d.onFloorChoice(m[6]);
    case MsgGostopDeclareThree: return d.onDeclareThree(m[6]);
    case MsgGostopDoublePiAnswer: return d.onDoublePiAnswer(m[6]);
    case MsgGostopGoStopAnswer: return d.onGoStopAnswer(m[6]);
    default: return {};
    }
}

} // namespace

// The order matters: gostopSeatChangesScript takes element 1 as the player of seat 2. Fields not
// set here keep the defaults of GostopPlayer.
std::vector<GostopPlayer> gostopOpponents()
{
    GostopPlayer left;
    left.seat = 1;
    left.id = "seoyeon";
    left.name = "Seoyeon";
    left.level = 4;
    left.sex = 2;
    left.face = 2;
    left.money = 500000;
    GostopPlayer top;
    top.seat = 2;
    top.id = "minho";
    top.name = "Minho";
    top.level = 6;
    top.face = 1;
    top.money = 500000;
    return {left, top};
}

GostopHandPlan planGostopHand(const GostopDeal& deal, uint16_t firstPlayer, const GostopHandOptions& options)
{
    GostopHandPlan plan;
    plan.firstPlayer = firstPlayer;
    plan.deal = deal;
    GostopDealer d(0);
    d.setMoney(0, gostopOwnMoney);
    for (int s = 0; s < 3; ++s)
        d.setPolicy(s, options.seats[size_t(s)]);
    Script& s = plan.hand;
    sendAll(s, d.deal(deal, firstPlayer));
    s.push_back(expectMessage(MsgGostopDealAck, answerWithinMs));
    // The dealer is told of the acknowledgement at the point where the script waits for it; the
    // same goes for onAnimationDone below.
    d.onDealAck();
    s.push_back(expectMessage(MsgGostopAnimationDone, answerWithinMs, [](const RecordedMessage& m) {
        return m.bytes == buildMessage(MsgGostopAnimationDone, {0, 0});
    }, "the deal's end, once"));
    sendAll(s, d.onAnimationDone());
    bool declared = false;
    // The limit of 200 answers ends the planning even if the hand is not over by then; the plan
    // then holds the state reached so far.
    for (int answers = 0; !d.handOver() && answers < 200; ++answers) {
        const GostopWait asked = d.waiting();
        GostopOwnStep step = snapshot(d, asked);
        std::vector<uint8_t> answer = ownAnswer(d, options.own, asked);
        // The declaration takes the place of this play answer, and the flag allows it once. While
        // no month has exactly three cards in the hand, the search is repeated at the next play
        // question.
        if (asked == GostopWait::Play && options.own.declareThree && !declared) {
            std::vector<uint8_t> hand = d.hand(d.ownSeat());
            std::sort(hand.begin(), hand.end());
            for (uint8_t c : hand)
                if (!isBonusCard(c) && std::count_if(hand.begin(), hand.end(), [c](uint8_t h) {
                        return !isBonusCard(h) && sameMonth(h, c);
                    }) == 3) {
                    answer = buildMessage(MsgGostopDeclareThree, {c, 0});
                    declared = true;
                    break;
                }
        }
        // The walk goes backwards because an earlier choice in the same hand leaves its own offer
        // in the script, and only the newest one counts.
        if (asked == GostopWait::FloorChoice) {
            // The choice was offered in the dealer's last 0x9A; the first card.
            for (auto it = s.rbegin(); it != s.rend(); ++it)
                if (it->kind == ScriptStep::Kind::Send && it->bytes.size() >= 8 &&
                    uint16_t(it->bytes[4] | it->bytes[5] << 8) == MsgGostopPickFloorCard) {
                    answer = buildMessage(MsgGostopFloorChoice, {it->bytes[6], 0});
                    break;
                }
        }
        step.message = answer;
        plan.own.push_back(step);
        // The dealer's next messages fit this one answer, so the check compares all bytes and not
        // just the code. The lambda holds a copy of the answer, as it runs long after this round
        // of the loop.
        s.push_back(expectMessage(uint16_t(answer[4] | answer[5] << 8), answerWithinMs,
                                  [answer](const RecordedMessage& m) { return m.bytes == answer; },
                                  "the planned answer"));
        sendAll(s, feed(d, answer));
    }
    plan.finalTable = d.table();
    plan.resultKind = d.resultKind();
    plan.winner = d.winner();
    for (int k = 0; k < 3; ++k)
        plan.moneyAfter[size_t(k)] = d.money(k);
    return plan;
}

const GostopDeal& gostopWholeHandDeal()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const GostopDeal deal = arrangedGostopDeal(
        {{{0x50, 0x00, 0x20, 0x70, 0xA0, 0x02, 0x22}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {0x51, 0x52, 0x01, 0x21, 0x71, 0x61}, {0x33, 0x43, 0x83, 0x93, 0x32, 0x42, 0x82, 0x92},
        {0x03, 0x23, 0x53, 0x60, 0x62, 0x63, 0x72, 0x73, 0xA1, 0xA2, 0xA3});
    return deal;
}

const GostopDeal& gostopNextDeal()
{
    static const GostopDeal deal = shuffledGostopDeal(7);
    return deal;
}

void addGostopEntry(Script& s, uint16_t firstPlayer)
{
    s.push_back(expectMessage(fw2d::MsgRoomJoin, answerWithinMs));
    s.push_back(sendMessage(buildMessage(fw2d::MsgRoomEnterResult, {0, 0})));
    s.push_back(sendMessage(gostopRoomEntered(1, 0, firstPlayer, gostopOpponents())));
}

// The steps are copied, so one plan can serve several scripts.
void addGostopHand(Script& s, const GostopHandPlan& plan) { s.insert(s.end(), plan.hand.begin(), plan.hand.end()); }

void addGostopNextDeal(Script& s, const GostopDeal& deal, uint16_t firstPlayer)
{
    // This dealer only supplies the messages of the deal and is then dropped; nobody plays the
    // hand.
    GostopDealer d(0);
    sendAll(s, d.deal(deal, firstPlayer));
    s.push_back(expectMessage(MsgGostopDealAck, answerWithinMs));
}

Script gostopHandScript(const GostopHandPlan& plan)
{
    Script s;
    addGostopEntry(s, plan.firstPlayer);
    addGostopHand(s, plan);
    return s;
}

Script gostopSeatChangesScript(const GostopHandPlan& plan)
{
    Script s;
    addGostopEntry(s, plan.firstPlayer);
    const GostopPlayer top = gostopOpponents()[1];
    // The count is the one after the change: 2 once seat 2 has left, 3 when it is back.
    s.push_back(sendMessage(gostopPlayerLeft(GostopLeftByChoice, 2, top.seat, plan.firstPlayer, 0)));
    s.push_back(sendMessage(gostopPlayerEntered(3, top)));
    addGostopHand(s, plan);
    return s;
}

Script gostopExitReservationScript(const GostopHandPlan& plan)
{
    Script s;
    addGostopEntry(s, plan.firstPlayer);
    bool reserved = false;
    for (const ScriptStep& step : plan.hand) {
        // The first expect that is neither the deal's acknowledgement nor the animation's end is
        // the first planned answer, and the reservation goes just before it. A plan without
        // answers gets no reservation.
        if (!reserved && step.kind == ScriptStep::Kind::Expect && step.code != MsgGostopDealAck &&
            step.code != MsgGostopAnimationDone) {
            s.push_back(expectMessage(MsgGostopReserveExit, answerWithinMs));
            s.push_back(sendMessage(gostopExitReserved(0)));
            reserved = true;
        }
        s.push_back(step);
    }
    s.push_back(expectMessage(MsgGostopLeave, answerWithinMs));
    // Seat 0 leaves, two players remain, seat 1 is named first player, and the money is what the
    // plan left the own player.
    s.push_back(sendMessage(gostopPlayerLeft(GostopLeftByChoice, 2, 0, 1, plan.moneyAfter[0])));
    return s;
}

namespace {

// The entry, the deal and its acknowledgements and a deal end without bonus
// cards, with seat 1 to play first; the dealer after it.
GostopDealer dealtRoom(Script& s)
{
    GostopDealer d(0);
    d.setMoney(0, gostopOwnMoney);
    addGostopEntry(s, 1);
    sendAll(s, d.deal(shuffledGostopDeal(3), 1));
    s.push_back(expectMessage(MsgGostopDealAck, answerWithinMs));
    s.push_back(expectMessage(MsgGostopAnimationDone, answerWithinMs));
    // onAnimationDone is not called on this dealer: both callers send a deal end themselves, after
    // this returns.
    d.onDealAck();
    return d;
}

} // namespace

Script gostopResultNowScript(uint16_t kind)
{
    Script s;
    GostopDealer d = dealtRoom(s);
    s.push_back(sendMessage(gostopDealEnd({}, {})));
    // A nagari is built directly from empty blocks, so scores and money are 0 and the hands are
    // 0xFF. The other kinds come from the dealer, which is given seat 2 for a disconnection and
    // seat 1 as winner otherwise.
    if (kind == ResultDisconnection)
        sendAll(s, d.disconnectionResult(2));
    else if (kind == ResultNagari)
        s.push_back(sendMessage(gostopResult(1, ResultNagari, 0, 0xFFFF, {})));
    else
        sendAll(s, d.winNow(1, kind));
    return s;
}

Script gostopLostConnectionScript()
{
    Script s;
    GostopDealer d(0);
    addGostopEntry(s, 0);
    sendAll(s, d.deal(gostopWholeHandDeal(), 0));
    s.push_back(expectMessage(MsgGostopDealAck, answerWithinMs));
    // Follows the acknowledgement at once, with no wait for MsgGostopAnimationDone.
    s.push_back(closeConnection());
    return s;
}

Script gostopUnknownCodeScript()
{
    Script s;
    // Called for the steps it adds; the returned dealer is not needed.
    dealtRoom(s);
    s.push_back(sendMessage(gostopDealEnd({}, {})));
    s.push_back(sendMessage(buildMessage(0x77, {1, 2})));
    return s;
}

Script gostopWholeHandScript(const GostopHandPlan& plan)
{
    Script s;
    addGostopEntry(s, plan.firstPlayer);
    addGostopHand(s, plan);
    // The result stays up a while before the next deal.
    s.push_back(pauseFor(300));
    // The winner leads the next deal. A value of 3 or more, such as the plan's default 0xFFFF, is
    // no seat, and seat 0 leads instead.
    addGostopNextDeal(s, gostopNextDeal(), plan.winner < 3 ? plan.winner : 0);
    return s;
}

} // namespace peer
