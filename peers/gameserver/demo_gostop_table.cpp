/*
 * Drives a Go-Stop table through its phases. enter() seats the player and the opponents and sets
 * the time of the first deal; tick() deals when that time comes and answers for a silent player;
 * onMessage() hands the player's moves to the dealer. The dealer's replies go through pass(),
 * which sends them and, when the hand is over, moves the table to the result phase and sets the
 * next deal's time. After leave(), ticks and messages do nothing until enter() is called again.
 */
#include "peers/gameserver/demo_gostop_table.h"

#include "gostop/protocol/gostop_messages.h"
#include "peers/gameserver/demo_clock.h"
#include "peers/gameserver/gostop_room_messages.h"
#include "peers/gameserver/gostop_scripts.h"

namespace peer {
namespace {

using namespace gostop;

// The questions a person answers; the deal's acknowledgements are the
// client's own and come at once.
bool asksThePlayer(GostopWait w)
{
    // For any other wait tick() does not step in, however long the client takes.
    return w == GostopWait::Play || w == GostopWait::FloorChoice || w == GostopWait::DoublePi ||
           w == GostopWait::GoStop;
}

} // namespace

void DemoGostopTable::enter(Replies& out, uint64_t ownMoney, uint32_t now)
{
    // A new dealer drops what the last sitting left, so the log, the money and the policies have
    // to be set after this line.
    dealer_ = GostopDealer(ownSeat);
    dealer_.setLog(log_);
    dealer_.setMoney(ownSeat, ownMoney);
    std::vector<GostopPlayer> others = gostopOpponents();
    for (size_t i = 0; i < others.size(); ++i) {
        GostopPlayer& p = others[i];
        // With fewer bots than seats, the remaining opponents keep their stock identity and get
        // opponentMoney; surplus bots are not seated.
        if (i < bots_.size()) {
            p.id = bots_[i].id;
            p.name = bots_[i].name;
            p.level = bots_[i].level;
            p.sex = bots_[i].sex;
            p.body = bots_[i].body;
            p.face = bots_[i].face;
            p.hair = bots_[i].hair;
        }
        p.money = i < bots_.size() ? bots_[i].money : opponentMoney;
        dealer_.setMoney(p.seat, p.money);
    }
    // The opponents go as often as the hand lets them once, then stop.
    GostopPolicy opponent;
    opponent.goTimes = 1;
    dealer_.setPolicy(1, opponent);
    dealer_.setPolicy(2, opponent);
    phase_ = Phase::BeforeDeal;
    leaveReserved_ = false;
    nextFirst_ = ownSeat;
    dueAt_ = now + timing_.firstDealAfterMs;
    out.send(gostopRoomEntered(1, ownSeat, nextFirst_, others));
    say("go-stop: the player sits down with " + std::to_string(ownMoney) + "00 won");
}

void DemoGostopTable::deal(Replies& out, uint32_t now)
{
    // The count goes into the shuffle's seed below, and enter() does not reset it, so the seed
    // moves on by one per hand across sittings too.
    ++handsDealt_;
    const uint16_t first = nextFirst_;
    say("go-stop: hand " + std::to_string(handsDealt_) + ", seat " + std::to_string(first) + " plays first");
    // Must be set before pass(), which looks for the end of a hand in this phase alone; a hand
    // decided by the deal itself would otherwise go unnoticed.
    phase_ = Phase::Playing;
    pass(dealer_.deal(shuffledGostopDeal(seed_ + uint32_t(handsDealt_)), first), out, now);
}

std::string DemoGostopTable::resultText(uint16_t kind, uint16_t winner)
{
    // Seats run from 0 to 2, so a winner of 3 or more means nobody won.
    if (kind == gostop::ResultNagari || winner >= 3)
        return "no score (nagari)";
    const std::string who = "seat " + std::to_string(winner) + (winner == ownSeat ? " (the player)" : " (an opponent)");
    switch (kind) {
    case gostop::ResultWin:
        return who + " wins";
    case gostop::ResultThreeBbuk:
        return who + " wins by three bbuk";
    case gostop::ResultChongtong:
        return who + " wins by chongtong";
    case gostop::ResultDisconnection:
        return who + " wins by a disconnection";
    default:
        return who + " wins (kind " + std::to_string(kind) + ")";
    }
}

void DemoGostopTable::pass(const Messages& messages, Replies& out, uint32_t now)
{
    for (const auto& m : messages)
        out.send(m);
    // Any reply handled here restarts the wait for the player, even when the dealer had nothing to
    // send.
    waitingSince_ = now;
    // Once the result is out, a late message from the client neither logs it again nor pushes the
    // next deal back.
    if (phase_ != Phase::Playing || !dealer_.handOver())
        return;
    phase_ = Phase::Result;
    const uint16_t winner = dealer_.winner();
    say("go-stop: hand " + std::to_string(handsDealt_) + "'s result: " + resultText(dealer_.resultKind(), winner) +
        "; the player has " + std::to_string(dealer_.money(ownSeat)) + "00 won");
    // The winner plays first in the next hand; after a draw the same seat.
    if (winner < 3)
        nextFirst_ = winner;
    dueAt_ = now + timing_.nextDealAfterMs;
}

void DemoGostopTable::onMessage(const RecordedMessage& m, Replies& out, uint32_t now)
{
    if (phase_ == Phase::Away)
        return;
    const std::vector<uint8_t>& b = m.bytes;
    const uint8_t first = b.size() > 6 ? b[6] : 0;
    const uint8_t second = b.size() > 7 ? b[7] : 0xFF;
    switch (m.code) {
    case MsgGostopDealAck: pass(dealer_.onDealAck(), out, now); break;
    case MsgGostopAnimationDone: pass(dealer_.onAnimationDone(), out, now); break;
    case MsgGostopPlayCard: pass(dealer_.onPlayCard(first, second), out, now); break;
    case MsgGostopFloorChoice: pass(dealer_.onFloorChoice(first), out, now); break;
    case MsgGostopDeclareThree: pass(dealer_.onDeclareThree(first), out, now); break;
    case MsgGostopDoublePiAnswer: pass(dealer_.onDoublePiAnswer(first), out, now); break;
    case MsgGostopGoStopAnswer: pass(dealer_.onGoStopAnswer(first), out, now); break;
    case MsgGostopReserveExit:
        // The running hand goes on; the flag keeps tick() from dealing again after the result, and
        // enter() clears it.
        leaveReserved_ = true;
        out.send(gostopExitReserved(ownSeat));
        say("go-stop: the player reserves leaving");
        break;
    case MsgGostopLeave: leave(out); break;
    default: break;
    }
}

void DemoGostopTable::leave(Replies& out)
{
    // A hand still running is given up: its money stays as it stood.
    out.send(gostopPlayerLeft(GostopLeftByChoice, 2, ownSeat, nextFirst_, dealer_.money(ownSeat)));
    say("go-stop: the player leaves with " + std::to_string(dealer_.money(ownSeat)) + "00 won");
    phase_ = Phase::Away;
}

void DemoGostopTable::tick(Replies& out, uint32_t now)
{
    switch (phase_) {
    case Phase::BeforeDeal:
        if (due(now, dueAt_))
            deal(out, now);
        break;
    case Phase::Result:
        // A reserved leave waits for the client's MsgGostopLeave after its box.
        if (!leaveReserved_ && due(now, dueAt_))
            deal(out, now);
        break;
    case Phase::Playing:
        // The sum may wrap: a wait begun at 4294967000 with 1000 ms allowed falls due at 704, and
        // due() compares correctly across that.
        if (asksThePlayer(dealer_.waiting()) && due(now, waitingSince_ + timing_.answerAfterMs)) {
            say("go-stop: the player is silent; the table answers");
            // pass() restarts the wait, so a further question gives the player the full time
            // again.
            pass(dealer_.answerForOwn(), out, now);
        }
        break;
    case Phase::Away: break;
    }
}

} // namespace peer
