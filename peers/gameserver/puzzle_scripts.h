#pragma once
// Scripts of the fake game server for the puzzle room, built from steps a
// test strings together: the entry (alone, with players, into a running
// game with boards), the start, the client's landings and items answered as
// a server does, garbage and its acknowledgement, other seats' moves,
// top-outs, the result, the leave and the expel vote. Each landing and item
// step names the bytes the client must send, so a script checks them whole.
#include "peers/gameserver/puzzle_room_messages.h"
#include "peers/gameserver/script.h"

#include <cstdint>
#include <vector>

namespace peer {

// From MsgRoomJoin: the entry result and the room.
void puzzleEnterSteps(Script& s, const PuzzleRoomState& room, const std::vector<PuzzlePlayer>& others,
                      const std::vector<PuzzleBoard>& boards = {});
// The master's start request answered with the start, and its acknowledgement.
void puzzleStartSteps(Script& s);
// The client's message, byte for byte (header included).
void expectExactly(Script& s, const std::vector<uint8_t>& message, uint32_t withinMs = 30000);
// Garbage rows and the acknowledgement naming the same count.
void puzzleGarbageSteps(Script& s, uint16_t rows);
// The own leave answered with the own seat's leave.
void puzzleLeaveSteps(Script& s, uint16_t ownSeat, uint16_t playersLeft, uint16_t masterSeat, uint64_t ownMoney);

// The client messages of the room as the server expects them, in both landing layouts.
std::vector<uint8_t> clientPairLanded(PuzzleCell first, PuzzleCell second);
std::vector<uint8_t> clientColumnLanded(uint8_t column, uint8_t row, std::array<uint8_t, 3> colours);
std::vector<uint8_t> clientItemsPlaced(const std::vector<PuzzleMarker>& markers);
std::vector<uint8_t> clientItemUse(uint8_t target, uint8_t kind, uint16_t returned);
std::vector<uint8_t> clientHeaderOnly(uint16_t code);
std::vector<uint8_t> clientValue(uint16_t code, uint16_t value);

} // namespace peer
