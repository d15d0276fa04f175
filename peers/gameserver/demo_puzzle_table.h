#pragma once
// The demo server's puzzle table, for both puzzle clients (the landing
// layout follows the login's version): the player (seat 0) and one or two
// bots (seats 2 and 4). The bots land pieces on their own boards in the
// client's layout at a steady pace, throw an item at the player now and
// then (a flight, once in a while caught by a bot's return shield), and top
// out after a fixed number of landings each; the player's landings are
// answered by a simple rule (every fourth one brings a garbage row). The
// game ends when one seat is left: the result names the winner, the money
// moves by the stake, and the next game starts on the master's start. In a
// room the player made, the player is master and starts with the start
// button; in a room joined from the list a bot is master, starts the first
// game a few seconds after the entry and, after a result, asks in the room
// for a line of chat when the player is ready, and starts the next game
// then (or, where nobody is to be waited for, a few seconds after the
// result). Between games the master switches item play for the room (with it
// off the bots throw nothing) and the player picks its team; the table
// answers both as the room's server does.
//
// The table keeps no clock: the world passes the time in milliseconds on
// every call, so a test can drive it step by step.
#include "peers/gameserver/demo_bot.h"
#include "peers/gameserver/game_server.h"
#include "peers/gameserver/puzzle_room_messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peer {

struct DemoPuzzleTiming {
    uint32_t firstStartAfterMs = 4000;  // a bot master's start after the entry
    // After a result: without a player to wait for, the bot master starts
    // the next game this long after it (the client counts down 4.5 s).
    uint32_t nextStartAfterMs = 8000;
    uint32_t botLandingEveryMs = 2000;
    uint32_t itemEveryMs = 7000;  // a bot's item thrown at the player
    // The bot master waits for the player after a result, as long as it
    // takes, and starts the next game this long after the player's next
    // line in the room's chat.
    bool nextStartWaitsForPlayer = true;
    uint32_t readyStartAfterMs = 1500;

    // An unattended run: quicker bots, and nobody to wait for.
    static DemoPuzzleTiming unattended()
    {
        DemoPuzzleTiming t;
        t.botLandingEveryMs = 700;
        t.nextStartWaitsForPlayer = false;
        return t;
    }
};

class DemoPuzzleTable {
public:
    enum class Phase { Away, BetweenGames, Playing };

    static constexpr uint16_t ownSeat = 0;
    static constexpr uint16_t botSeats[2] = {2, 4};
    static constexpr uint64_t stake = 500;  // units of 100 won, from each loser to the winner
    static constexpr uint64_t botMoney = 300000;
    // Landings until each bot tops out (the first bot goes first): a game
    // of a minute or more at the demo's pace, on boards that stay within
    // their rows (pairs raise two columns by one, columns one by three).
    static constexpr int botLandingsToTopOut(PuzzlePiece piece, int bot)
    {
        return piece == PuzzlePiece::Column ? (bot == 0 ? 30 : 32) : (bot == 0 ? 30 : 40);
    }
    // Every this many own landings, one garbage row comes back.
    static constexpr int landingsPerGarbageRow = 4;

    explicit DemoPuzzleTable(DemoPuzzleTiming timing = {});

    // Who the bots are, first and second (two at least); the table's own
    // two until set.
    void setBots(std::vector<DemoBot> bots) { bots_ = std::move(bots); }

    // A line for the operator on each seating, start, bot move, item,
    // top-out, result and leave.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // Seats the player with `bots` (1 or 2) and sends the room. With
    // `playerIsMaster` (a room the player made) the bots come in after the
    // room and the player starts the games; otherwise the bots sit there
    // already and the first bot is master.
    void enter(Replies& out, PuzzlePiece piece, const std::string& ownId, uint64_t ownMoney, int bots,
               bool playerIsMaster, uint32_t now);
    void onStartRequest(Replies& out, uint32_t now);
    void onPieceLanded(const RecordedMessage& m, Replies& out, uint32_t now);
    void onOwnToppedOut(Replies& out, uint32_t now);
    void onItemUse(const RecordedMessage& m, Replies& out);
    void onReserveExit(Replies& out);
    // The master's item switch between games: the room's item play is set
    // and told to the room. Refused for a player who is not master or while
    // a game runs (the client offers it neither).
    void onItemModeSet(uint16_t on, Replies& out);
    // The player's team between games (0 none, 1-3): the seat's new team is
    // told to the room. Out-of-range teams and picks during a game are not
    // answered.
    void onTeamSelect(uint16_t team, Replies& out);
    // A line of the player's in the room's chat: between games, the sign
    // the bot master waits for.
    void onPlayerChat(Replies& out, uint32_t now);
    // The player's own leave: the answer that takes the client back; a game
    // it was in is lost. Returns the player's money.
    uint64_t onLeave(Replies& out, uint32_t now);
    // The bots' starts, landings and items when due.
    void tick(Replies& out, uint32_t now);

    Phase phase() const { return phase_; }
    bool seated() const { return phase_ != Phase::Away; }
    uint64_t ownMoney() const { return seats_[0].money; }
    // The money of bot `index` (the order of setBots).
    uint64_t botMoneyNow(int index) const { return seats_.at(size_t(index) + 1).money; }
    int gamesStarted() const { return gamesStarted_; }
    int ownLandings() const { return ownLandings_; }
    int garbageRowsSent() const { return garbageRowsSent_; }
    int itemsThrown() const { return itemsThrown_; }
    bool itemPlay() const { return itemPlay_; }
    uint16_t ownTeam() const { return ownTeam_; }
    bool seatInGame(int index) const { return seats_[size_t(index)].inGame; }
    int botLandings(int bot) const { return seats_[size_t(bot) + 1].landings; }

private:
    struct Seat {
        uint16_t seat = 0;
        bool present = false;
        bool inGame = false;
        int landings = 0;  // this game
        int place = 0;
        uint64_t money = 0;
        std::array<uint8_t, 8> heights{};  // the bot's column heights
        uint8_t effect = 0;                 // an item of the player's in force on the bot
        int effectLandingsLeft = 0;
    };

    void start(Replies& out, uint32_t now);
    void botLands(int index, Replies& out);
    void topOut(int index, Replies& out, uint32_t now);
    void finishIfDecided(Replies& out, uint32_t now);
    int inGameCount() const;
    uint16_t playerCount() const;
    uint16_t masterSeat() const { return playerIsMaster_ ? ownSeat : botSeats[0]; }
    PuzzlePlayer botCard(int bot) const;

    void say(const std::string& line) const
    {
        if (log_)
            log_(line);
    }

    DemoPuzzleTiming timing_;
    std::vector<DemoBot> bots_;
    const std::string& botId(int bot) const { return bots_.at(size_t(bot)).id; }
    std::function<void(const std::string&)> log_;
    Phase phase_ = Phase::Away;
    PuzzlePiece piece_ = PuzzlePiece::Pair;
    std::array<Seat, 3> seats_{};  // the player, then the bots
    bool playerIsMaster_ = false;
    bool leaveReserved_ = false;
    bool itemPlay_ = true;
    uint16_t ownTeam_ = 0;
    uint32_t startDueAt_ = 0;
    bool startDue_ = false;
    bool waitingForPlayer_ = false;
    uint32_t nextLandingAt_ = 0;
    uint32_t nextItemAt_ = 0;
    int gamesStarted_ = 0;
    int ownLandings_ = 0;  // this game
    int garbageRowsSent_ = 0;
    int itemsThrown_ = 0;
    int nextPlace_ = 0;
};

} // namespace peer
