#pragma once
// The texts of the puzzle room screen, CP949 as they are drawn. Money is
// shown as its count x 100 by appending "00" to the count's digits, so no
// count overflows on its way to the screen.
#include "framework2d/player/player_record.h"
#include "puzzle/game/puzzle_room.h"

#include <cstdint>
#include <string>

namespace puzzle {

// The channel class name of a channel group ("평민방" .. "자유방"); "" for a
// group without one.
const char* pzChannelClassName(uint32_t group);

// "<class> <selector>-<channel>채널 <room>번방", each number counted from 1.
std::string roomTitleText(const fw2d::PlayerRecord& player);
// Two blanks and the level name of the money's class.
std::string classNameText(uint64_t money);
// "<games>전(<wins * 100 / games>%)"; "0전(0%)" before the first game.
std::string recordText(uint32_t games, uint32_t wins);
// The count x 100 with thousands commas and "원".
std::string moneyText(uint64_t count);
// The last result's money change: "+...원" for a winner or a seat whose money
// rose, else "-...원".
std::string resultMoneyText(const PuzzleSeat& seat);

} // namespace puzzle
