#pragma once
// The demo server's poker table: the player (seat 0) and one or two
// scripted opponents play seven-card stud with fixed decks, one after the
// other. The opponents call a raise and check otherwise, except that when
// the player checks in the rounds of the fifth and the seventh card the
// first opponent raises (삥), the other calls, and the player is offered
// the call or the fold; the player's bets are whatever the client sends.
// The table waits for the player as a real server would: the client's own
// 20-second turn timer sends its default answers, and only a seat silent
// for longer still (30 s) is answered for, in the simplest legal way (the
// first card shown, a check, a call), so that the hand moves on. An
// unattended tour may ask for quick answers instead. After each result the
// next deal follows, unless the player reserved leaving; a leave takes the
// player back to the waiting room with the money won.
//
// The table keeps no clock: the world passes the time in milliseconds on
// every call, so a test can drive it step by step.
#include "peers/gameserver/demo_bot.h"
#include "peers/gameserver/game_server.h"
#include "peers/gameserver/poker_room_messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peer {

// Seven cards for every seat of a deal (cards 1 to 7 in dealing order) and
// the order of the hands, best first, as the client's evaluator ranks them.
struct DemoDeck {
    std::array<std::array<uint8_t, 7>, 3> hands;  // own seat, first and second opponent
    std::array<int, 3> ranking;                    // indices into hands
};

struct DemoTableTiming {
    // The server answers for a silent player: longer than the client's own
    // 20-second turn timer, so that a person at the client always decides.
    uint32_t answerAfterMs = 30000;
    uint32_t firstDealAfterMs = 1500;
    uint32_t nextDealAfterMs = 5000;  // after a result (the client shows it 2.5 s)

    // An unattended tour's table: the server answers after two seconds.
    static DemoTableTiming quickAnswers()
    {
        DemoTableTiming t;
        t.answerAfterMs = 2000;
        return t;
    }
};

class DemoPokerTable {
public:
    enum class Phase { Away, BeforeDeal, ChoosingOpen, OwnBet, OwnCall, Result, LeaveReserved };

    static constexpr uint16_t ownSeat = 0;
    static constexpr uint16_t opponentSeats[2] = {2, 4};
    static constexpr uint64_t ante = 100;  // units of 100 won
    static constexpr uint64_t opponentMoney = 500000;

    explicit DemoPokerTable(DemoTableTiming timing = {});

    static const std::vector<DemoDeck>& decks();
    // A line for the operator on each seating, deal, result and leave.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // Who the opponents are, first and second (two at least); the table's
    // own two until set.
    void setBots(std::vector<DemoBot> bots) { bots_ = std::move(bots); }
    // Seats the player with `opponents` (1 or 2) and sends the room; with
    // `joiningLater` the opponents come in after the room (a room the
    // player made), otherwise they sit there already.
    void enter(Replies& out, uint64_t ownMoney, int opponents, bool joiningLater, uint32_t now);
    void onChooseOpenCard(uint16_t index, Replies& out, uint32_t now);
    void onBet(uint16_t action, Replies& out, uint32_t now);
    void onReserveExit(Replies& out);
    // The player's own leave: the answer that takes the client back; the
    // hand it was in is given up. Returns the player's money.
    uint64_t onLeave(Replies& out);
    // Deals, answers for a silent player and starts the next hand when due.
    void tick(Replies& out, uint32_t now);

    Phase phase() const { return phase_; }
    bool seated() const { return phase_ != Phase::Away; }
    uint64_t ownMoney() const { return seats_[0].money; }
    // The money of the opponent seated as bot `index` (the order of setBots).
    uint64_t botMoneyNow(int index) const { return seats_.at(size_t(index) + 1).money; }
    uint64_t money(int seatIndex) const { return seats_[size_t(seatIndex)].money; }
    int handsDealt() const { return handsDealt_; }
    int cardsDealt() const { return cardsDealt_; }
    uint64_t pot() const { return pot_; }

private:
    struct Seat {
        uint16_t seat = 0;
        bool present = false;
        bool playing = false;
        uint64_t money = 0;
        uint64_t paid = 0;  // in this hand
        std::array<uint8_t, 7> cards{};
    };

    void deal(Replies& out, uint32_t now);
    void openCards(uint16_t ownIndex, Replies& out, uint32_t now);
    void nextCard(Replies& out, uint32_t now);
    void startRound(Replies& out, uint32_t now);
    void opponentsAnswer(uint64_t raise, Replies& out, uint32_t now);
    // The first opponent's raise over the player's check, the others' calls,
    // and the call offered to the player.
    void opponentsRaise(Replies& out, uint32_t now);
    void onOwnCall(uint16_t action, Replies& out, uint32_t now);
    void finishRound(Replies& out, uint32_t now);
    void result(Replies& out, uint32_t now);
    uint64_t pay(Seat& s, uint64_t amount);
    int playingCount() const;
    // The next opponent still playing after seat index `from`, or -1.
    int nextOpponent(int from) const;
    uint16_t playerCount() const;
    PokerPlayer opponentCard(int index, uint64_t money) const;

    void say(const std::string& line) const
    {
        if (log_)
            log_(line);
    }

    DemoTableTiming timing_;
    std::vector<DemoBot> bots_;
    std::function<void(const std::string&)> log_;
    Phase phase_ = Phase::Away;
    std::array<Seat, 3> seats_{};
    uint32_t dueAt_ = 0;
    uint64_t pot_ = 0;
    uint64_t toCall_ = 0;  // the raise the player is offered to call
    int handsDealt_ = 0;
    int cardsDealt_ = 0;  // per seat, 0 to 7
    uint16_t leadSeat_ = 0xFFFF;
    bool leaveReserved_ = false;
    const DemoDeck* deck_ = nullptr;
};

} // namespace peer
