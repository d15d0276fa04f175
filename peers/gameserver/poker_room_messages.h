#pragma once
// The server's side of the poker room messages: builders of what the server
// sends (plain, before scrambling) and a reader of what the client sends.
// Texts are CP949 bytes.
#include "peers/gameserver/script.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A seated player as MsgPokerRoomEntered and MsgPokerPlayerEntered carry it.
struct PokerPlayer {
    uint16_t seat = 0;
    uint16_t playing = 0;
    std::string id;
    std::string name;
    uint16_t level = 0;
    uint8_t sex = 1;
    uint8_t body = 1;
    uint16_t face = 0, hair = 0, clothes = 0, pants = 0, accessory = 0;
    uint64_t money = 0;
    std::array<uint8_t, 4> openCards{255, 255, 255, 255};  // cards 3 to 6
    uint16_t cardCount = 0;
};

struct PokerRoomState {
    uint16_t gameRunning = 0;
    uint64_t pot = 0;
    uint64_t ante = 0;
    uint16_t ownSeat = 0;
    uint16_t leadSeat = 0xFFFF;
    uint16_t voteRunning = 0;
};

// The player count is the others plus the own player.
std::vector<uint8_t> pokerRoomEntered(const PokerRoomState& state, const std::vector<PokerPlayer>& others);
std::vector<uint8_t> pokerEnterFailed(uint16_t reason);
std::vector<uint8_t> pokerPlayerEntered(uint16_t playerCount, const PokerPlayer& player);
std::vector<uint8_t> pokerPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t leadSeat,
                                     uint64_t money);
std::vector<uint8_t> pokerNewDeal(uint16_t firstSeat, std::array<uint8_t, 3> ownCards);

struct PokerOpenCard {
    uint16_t seat = 0;
    uint8_t index = 0;
    uint8_t card = 255;
};
std::vector<uint8_t> pokerOpenCards(const std::vector<PokerOpenCard>& entries);

struct PokerDealtCard {
    uint16_t seat = 0;
    uint8_t card = 255;
};
std::vector<uint8_t> pokerDealCard(uint16_t firstSeat, const std::vector<PokerDealtCard>& entries);

using PokerAllowed = std::array<uint8_t, 6>;  // check, call, ping, 따당, max, die
std::vector<uint8_t> pokerBetAction(uint16_t actingSeat, uint16_t action, uint64_t callPart, uint64_t raisePart,
                                    uint16_t nextSeat, PokerAllowed allowed = {});

struct PokerResultEntry {
    uint16_t seat = 0;
    uint8_t hiddenFirst = 255;  // 255: the seat folded
    uint8_t hiddenSecond = 255;
    uint8_t seventh = 255;
    uint64_t amount = 0;
    uint64_t moneyAfter = 0;
    uint64_t bonus = 0;
};
std::vector<uint8_t> pokerResult(uint16_t winner, uint16_t kind, const std::vector<PokerResultEntry>& entries);

std::vector<uint8_t> pokerExitReserved(uint16_t seat);
std::vector<uint8_t> pokerExpelVoteStart(uint16_t askingSeat, uint8_t targetSeat, uint8_t mayVote);
std::vector<uint8_t> pokerExpelVoteResult(uint8_t yes, uint8_t no, uint16_t targetSeat);

// The u16 at 6 of a client message (open card index, bet, vote).
uint16_t readPokerValue(const RecordedMessage& m);

} // namespace peer
