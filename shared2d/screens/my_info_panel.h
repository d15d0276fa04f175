#pragma once
// The player's own panel in the game lobby window of the Go-Stop and puzzle
// clients: the avatar in its box, five right-aligned text lines (ID, name,
// level name, money, record) and the level badge. Each client hands in its
// money classes and its rectangles.
#include "framework2d/player/money_class.h"
#include "framework2d/windows/window_records.h"

#include <cstdint>

namespace shared2d {

struct MyInfoPanel {
    fw2d::Area avatar;    // the avatar box, edges included
    fw2d::Area lines[5];  // ID, name, level name, money, record
    int32_t badgeX = 0;
    int32_t badgeY = 0;
};

// The game lobby window's panel of both clients: the avatar box
// (593,8)-(648,72), lines ending at x 783 with tops 6, 22, 36, 50 and 64,
// the badge at (659,10).
const MyInfoPanel& gameLobbyMyInfoPanel();

// Draws the panel into the current target: the avatar clipped to its box,
// the ID in the 14-pixel font and the rest in the 12-pixel font, the level
// name by the given classes of the player's money now.
void gsGameLobbyDrawMyInfo(const fw2d::MoneyClassProfile& classes, const MyInfoPanel& panel);

} // namespace shared2d
