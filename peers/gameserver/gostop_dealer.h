#pragma once
// The fake server's Go-Stop table: a real deck of 51 cards dealt to three
// seats, and the rules of play as far as the room's messages show them:
// cards matched by month on the floor, a floor choice when two of the month
// lie there, bbuk, bonus cards, three of a month at once, the double pi,
// the go/stop question from three points, the result and its money. The
// dealer answers the own player's messages and plays the other two seats
// itself; it checks every play against the own hand. It keeps the table as
// the client should mirror it, so that tests can compare the two.
//
// The dealer keeps no clock and no connection: each call returns the
// messages to send, and waiting() says which client message it waits for.
#include "gostop/cards/table_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peer {

using Messages = std::vector<std::vector<uint8_t>>;

// The cards of a deal: seven for each seat, six for the floor, the rest in
// the order they are drawn.
struct GostopDeal {
    std::array<std::array<uint8_t, 7>, 3> hands{};
    std::array<uint8_t, 6> floor{};
    std::vector<uint8_t> deck;
};

// The 51 cards shuffled with the seed.
GostopDeal shuffledGostopDeal(uint32_t seed);
// The cards named in their places (0xFF: any), the deck beginning with
// `deckFront` and ending with `deckBack`; every other place takes the
// remaining cards by index, then by month.
GostopDeal arrangedGostopDeal(const std::array<std::array<uint8_t, 7>, 3>& hands, const std::array<uint8_t, 6>& floor,
                              const std::vector<uint8_t>& deckFront, const std::vector<uint8_t>& deckBack = {});

// How a seat the dealer plays decides (and how the own player is answered for).
struct GostopPolicy {
    bool declareThree = false;     // shows three of a month before its first play
    bool playThreeAtOnce = false;  // three of a month at once when the fourth lies on the floor
    int goTimes = 0;               // goes this often before it stops
    bool doublePi = true;          // the sake cup as double pi
};

enum class GostopWait { Nothing, DealAck, AnimationDone, Play, FloorChoice, DoublePi, GoStop };

class GostopDealer {
public:
    static constexpr uint64_t ante = 100;  // units of 100 won a point

    explicit GostopDealer(uint16_t ownSeat = 0);

    void setPolicy(int seat, const GostopPolicy& policy) { policies_[size_t(seat)] = policy; }
    void setMoney(int seat, uint64_t money) { money_[size_t(seat)] = money; }
    uint64_t money(int seat) const { return money_[size_t(seat)]; }
    // A line for the operator on each deal, play, capture and result.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // MsgGostopNewDeal; the dealer then waits for the acknowledgement and
    // the end of the client's deal animation.
    Messages deal(const GostopDeal& cards, uint16_t firstPlayer);
    Messages onDealAck();
    Messages onAnimationDone();
    Messages onPlayCard(uint8_t allThree, uint8_t card);
    Messages onDeclareThree(uint8_t card);
    Messages onFloorChoice(uint8_t card);
    Messages onDoublePiAnswer(uint8_t yes);
    Messages onGoStopAnswer(uint8_t go);
    // What the client answers by itself when its time runs out.
    Messages answerForOwn();

    GostopWait waiting() const { return waiting_; }
    bool handOver() const { return waiting_ == GostopWait::Nothing; }
    uint16_t ownSeat() const { return own_; }
    uint16_t currentPlayer() const { return current_; }
    uint16_t firstPlayer() const { return first_; }
    // The table as the client mirrors it, and the real hands.
    const gostop::GostopTable& table() const { return table_; }
    const std::vector<uint8_t>& hand(int seat) const { return hands_[size_t(seat)]; }
    int playsLeft(int seat) const { return playsLeft_[size_t(seat)]; }
    int score(int seat) const;
    int goCount(int seat) const { return goCount_[size_t(seat)]; }
    int deckLeft() const { return int(deck_.size()); }
    // The last result: its kind and winner; kind 0xFFFF before one.
    uint16_t resultKind() const { return resultKind_; }
    uint16_t winner() const { return winner_; }

    // The result for a broken connection of the seat: the two others win.
    Messages disconnectionResult(int brokenSeat);
    // The hand ends now with a win of the seat of a kind (three bbuk).
    Messages winNow(int seat, uint16_t kind);

private:
    // The steps of a turn after the cards are down; the own player's
    // questions stop them until the answer comes.
    enum class Stage { Choices, Capture, DoublePi, GoStop, Next, Done };
    void say(const std::string& line) const;
    void runSeats(Messages& out);
    void autoTurn(int seat, Messages& out);
    enum class Played { Refused, Again, Down };
    Played play(int seat, uint8_t allThree, uint8_t card, Messages& out);
    void turnDeck(int seat, Messages& out);
    void findCaptures();
    // Runs the turn's stages; false while it waits for the own player.
    bool step(Messages& out);
    void capture(Messages& out);
    void doublePi(int seat, Messages& out);
    void go(int seat, Messages& out);
    void nextTurn(Messages& out);
    void win(int seat, uint16_t kind, Messages& out);
    void nagari(Messages& out);
    uint8_t draw();
    bool holds(int seat, uint8_t card) const;
    void takeFromHand(int seat, uint8_t card);
    std::vector<uint8_t> threeOfMonth(int seat, uint8_t card) const;
    uint8_t sortedFirst(int seat) const;

    uint16_t own_;
    std::array<GostopPolicy, 3> policies_{};
    std::array<uint64_t, 3> money_{};
    std::function<void(const std::string&)> log_;
    gostop::GostopTable table_{};
    std::array<std::vector<uint8_t>, 3> hands_;
    std::array<int, 3> playsLeft_{};
    std::array<int, 3> goCount_{};
    std::array<int, 3> lastGoScore_{};
    std::array<int, 3> bbuk_{};
    std::array<bool, 3> declared_{};
    std::array<bool, 3> askedDoublePi_{};
    std::vector<uint8_t> deck_;
    std::vector<uint8_t> dealFloor_;
    uint16_t first_ = 0;
    uint16_t current_ = 0;
    GostopWait waiting_ = GostopWait::Nothing;
    // The turn being resolved.
    std::vector<uint8_t> played_;
    uint8_t turned_ = 0xFF;
    std::vector<uint8_t> captured_;
    std::vector<std::array<uint8_t, 3>> choices_;  // the new card and the two it may take
    std::array<uint8_t, 2> offered_{};
    bool capturedCup_ = false;
    bool bbukNow_ = false;
    Stage stage_ = Stage::Done;
    uint8_t chongtongMonth_ = 0;
    uint16_t resultKind_ = 0xFFFF;
    uint16_t winner_ = 0xFFFF;
};

} // namespace peer
