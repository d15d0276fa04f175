#pragma once
// The demo server's Go-Stop table: the player (seat 0) and two scripted
// opponents play hand after hand on the Go-Stop dealer (one model of the
// table), each hand a seeded shuffle of the 51 cards. The dealer plays the
// opponents and asks the player go or stop from three points; the table
// adds the time: the first deal after the entry, the next one a while after
// each result (unless the player reserved leaving), and an answer for a
// player silent longer than the client's own 15-second decision timer (the
// dealer's simplest answer), so that the hand moves on. A leave takes the
// player back to the waiting room with the money won. It logs its deals,
// results and leaves for the operator.
//
// The table keeps no clock: the world passes the time in milliseconds on
// every call, so a test can drive it step by step.
#include "peers/gameserver/demo_bot.h"
#include "peers/gameserver/demo_poker_table.h"
#include "peers/gameserver/game_server.h"
#include "peers/gameserver/gostop_dealer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peer {

class DemoGostopTable {
public:
    enum class Phase { Away, BeforeDeal, Playing, Result };

    static constexpr uint16_t ownSeat = 0;
    static constexpr uint64_t opponentMoney = 500000;

    explicit DemoGostopTable(DemoTableTiming timing = {}, uint32_t seed = 1) : timing_(timing), seed_(seed) {}

    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // Who the opponents are, left and top; the table's own two until set.
    void setBots(std::vector<DemoBot> bots) { bots_ = std::move(bots); }
    // Seats the player with the two opponents and sends the room.
    void enter(Replies& out, uint64_t ownMoney, uint32_t now);
    // A room message of the player (the deal's acknowledgements, plays,
    // answers, the exit reservation and the leave).
    void onMessage(const RecordedMessage& m, Replies& out, uint32_t now);
    // Deals, answers for a silent player and starts the next hand when due.
    void tick(Replies& out, uint32_t now);

    Phase phase() const { return phase_; }
    bool seated() const { return phase_ != Phase::Away; }
    uint64_t ownMoney() const { return dealer_.money(ownSeat); }
    // The money of the opponent seated as bot `index` (left, then top).
    uint64_t botMoneyNow(int index) const { return dealer_.money(uint16_t(index + 1)); }
    int handsDealt() const { return handsDealt_; }
    bool leaveReserved() const { return leaveReserved_; }
    const GostopDealer& dealer() const { return dealer_; }

private:
    void deal(Replies& out, uint32_t now);
    // Sends the dealer's messages and notes a result.
    void pass(const Messages& messages, Replies& out, uint32_t now);
    void leave(Replies& out);
    // A hand's result as the log tells it: who won and how, or no score.
    static std::string resultText(uint16_t kind, uint16_t winner);

    void say(const std::string& line) const
    {
        if (log_)
            log_(line);
    }

    DemoTableTiming timing_;
    std::vector<DemoBot> bots_;
    uint32_t seed_;
    std::function<void(const std::string&)> log_;
    GostopDealer dealer_{ownSeat};
    Phase phase_ = Phase::Away;
    uint32_t dueAt_ = 0;        // the next deal
    uint32_t waitingSince_ = 0; // the dealer's question to the player
    int handsDealt_ = 0;
    uint16_t nextFirst_ = ownSeat;
    bool leaveReserved_ = false;
};

} // namespace peer
