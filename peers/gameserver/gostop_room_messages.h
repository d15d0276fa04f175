#pragma once
// The server's side of the Go-Stop room messages: builders of what the
// server sends (plain, before scrambling) and readers of what the client
// sends. Texts are CP949 bytes; card codes are as the table model has them.
#include "peers/gameserver/script.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A seated player as MsgGostopRoomEntered and MsgGostopPlayerEntered carry it.
struct GostopPlayer {
    uint16_t seat = 0;
    std::string id;
    std::string name;
    uint16_t level = 0;
    uint8_t sex = 1;
    uint8_t body = 1;
    uint16_t face = 0, hair = 0, clothes = 0, pants = 0, accessory = 0;
    uint64_t money = 0;
};

// The player count is the others plus the own player.
std::vector<uint8_t> gostopRoomEntered(uint64_t roomValue, uint16_t ownSeat, uint16_t firstPlayer,
                                       const std::vector<GostopPlayer>& others);
std::vector<uint8_t> gostopEnterFailed(uint16_t reason);
std::vector<uint8_t> gostopPlayerEntered(uint16_t playerCount, const GostopPlayer& player);
std::vector<uint8_t> gostopPlayerLeft(uint16_t reason, uint16_t playerCount, uint16_t seat, uint16_t firstPlayer,
                                      uint64_t money);
std::vector<uint8_t> gostopNewDeal(uint16_t firstPlayer, const std::array<uint8_t, 7>& ownHand,
                                   const std::array<uint8_t, 6>& floor);
// n = the bonus cards' count (0 when play begins), each with its replacement.
std::vector<uint8_t> gostopDealEnd(const std::vector<uint8_t>& bonusCards, const std::vector<uint8_t>& replacements);
std::vector<uint8_t> gostopCardPlayed(const std::vector<uint8_t>& cards);
std::vector<uint8_t> gostopDeckCardTurned(bool toFloor, uint8_t card);
std::vector<uint8_t> gostopCapture(const std::vector<uint8_t>& captured, const std::vector<uint8_t>& takenFromNext = {},
                                   const std::vector<uint8_t>& takenFromAfter = {});
std::vector<uint8_t> gostopTurn(uint16_t seat);
std::vector<uint8_t> gostopPickFloorCard(uint8_t first, uint8_t second);
std::vector<uint8_t> gostopAnnounce(const std::array<uint8_t, 3>& cards);
// The new money of the seat, then of (seat + 1) and (seat + 2) mod 3.
std::vector<uint8_t> gostopBbuk(uint16_t seat, uint16_t number, const std::array<uint64_t, 3>& moneys);
std::vector<uint8_t> gostopAskDoublePi();
std::vector<uint8_t> gostopAskGoStop(uint16_t goNumber);
std::vector<uint8_t> gostopDoublePiTaken();
std::vector<uint8_t> gostopGoDeclared(uint16_t goNumber);
std::vector<uint8_t> gostopExitReserved(uint16_t seat);

// One seat's block of MsgGostopResult.
struct GostopResultSeat {
    uint16_t score = 0;
    std::array<uint16_t, 3> flags{};
    uint64_t money = 0;   // the new money
    uint64_t amount = 0;  // won or lost
    std::array<uint8_t, 6> hand{255, 255, 255, 255, 255, 255};
};
// Blocks in the message's order: the winner, then (winner + 1) and (winner + 2) mod 3.
std::vector<uint8_t> gostopResult(uint16_t winner, uint16_t kind, uint16_t goCount, uint16_t resultCard,
                                  const std::array<GostopResultSeat, 3>& blocks);

// What the client sent: the byte at 6 (a card, an answer) and at 7.
uint8_t gostopByte6(const RecordedMessage& m);
uint8_t gostopByte7(const RecordedMessage& m);

} // namespace peer
