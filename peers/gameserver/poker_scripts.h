#pragma once
// Scripts of the fake game server for the six-seat poker room: one whole
// hand of seven-card stud from the room join to the leave, and its variants.
// The plans hold every value a script sends, so that a test can check the
// client against the same numbers.
#include "peers/gameserver/poker_room_messages.h"
#include "peers/gameserver/script.h"

#include <array>
#include <cstdint>
#include <vector>

namespace peer {

struct PokerBetRound {
    uint16_t ownAction = 0;       // what the client is expected to send
    PokerAllowed offered{};       // the offer to the own seat
    // The others' actions after the own one: seat, action, call, raise.
    struct Other {
        uint16_t seat;
        uint16_t action;
        uint64_t callPart;
        uint64_t raisePart;
    };
    uint64_t ownCall = 0;
    uint64_t ownRaise = 0;
    std::vector<Other> others;
};

struct PokerHandPlan {
    PokerRoomState room;
    uint64_t ownMoney = 0;  // the own player's money when entering
    std::vector<PokerPlayer> others;
    uint16_t firstSeat = 0;
    std::array<uint8_t, 3> ownCards{};
    uint16_t ownOpenIndex = 0;  // what the client is expected to choose
    std::vector<PokerOpenCard> openCards;
    // Cards 4 to 7: the cards of each seat still playing; a round of bets
    // follows each.
    std::vector<std::vector<PokerDealtCard>> dealt;
    std::vector<PokerBetRound> rounds;
    uint16_t winner = 0;
    uint16_t resultKind = 1;
    std::vector<PokerResultEntry> result;
    uint64_t ownMoneyAfter = 0;
};

// Three players in the six-seat room: the own seat 0, a female player at
// seat 2 and a male player at seat 4, ante 100. Seat 4 dies in the first
// round, the own seat wins the showdown with four aces.
const PokerHandPlan& sixSeatHandPlan();

// From MsgRoomJoin (answered with MsgRoomEnterResult and the room) through
// the deal, the open-card choice, four cards with a betting round each and
// the result, to the own MsgPokerLeave answered with the own seat's leave.
Script pokerWholeHandScript(const PokerHandPlan& plan);

// Variants, each from MsgRoomJoin on:
// the own seat dies in the first round and a player wins by forfeit;
Script pokerOwnFoldScript(const PokerHandPlan& plan);
// a second player joins the room while the player sits alone, then an
// expel vote runs with three players (the client is asked to vote);
Script pokerJoinAndVoteScript(const PokerHandPlan& plan);
// the player reserves leaving during the game: the leave follows the result;
Script pokerExitReservationScript(const PokerHandPlan& plan);
// the connection closes while the first cards fly.
Script pokerLostConnectionScript(const PokerHandPlan& plan);

} // namespace peer
