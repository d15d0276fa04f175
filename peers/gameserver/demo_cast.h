#pragma once
// The demo's cast: the users the waiting room lists besides the player, one
// record each. The lists, the user information window and the tables of all
// four games read the same record, so that each tells the same story of a
// user: class (from the money, in the bounds of the client's game), money,
// games and wins, face. The money is set in the bounds of the game a client
// logs in with, and follows what the user won or lost at a table.
#include "peers/gameserver/demo_bot.h"
#include "peers/gameserver/lobby_messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

struct DemoCastMember {
    uint16_t number = 0;  // the server's handle of the user
    std::string userId;
    std::string nickname;  // CP949, as the room screens show it
    uint8_t level = 1;
    bool playsInARoom = false;  // the lists seat the user in a room of the list
    uint8_t startClass = 1;     // the class the demo starts the user in
    uint8_t sex = 1;
    uint8_t bodyType = 1;
    uint16_t face = 100, hair = 100;
    uint16_t age = 20;
    uint32_t games = 0, wins = 0;
    uint64_t money = 0;  // units of 100 won, in the bounds of the client's game
};

// A player's class by money (units of 100 won): 0 without money, then one
// class per decimal digit from the game's first bound on, 8 at the top. The
// poker client's classes start at 10,000 units, the Go-Stop and puzzle
// clients' at 100.
uint8_t demoMoneyClass(uint64_t money, bool pokerBounds);
// A money of that class (units of 100 won), different from user to user:
// 1 to 9 times the class's first decimal step.
uint64_t demoMoneyInClass(uint8_t moneyClass, uint16_t number, bool pokerBounds);

// The twelve users of the demo, their money in the bounds asked.
std::vector<DemoCastMember> demoCast(bool pokerBounds);

// The same record as the waiting-room list, a table and the information
// window take it.
LobbyUser listedAs(const DemoCastMember& m, bool pokerBounds);
DemoBot seatedAs(const DemoCastMember& m);
UserInfoEntry shownAs(const DemoCastMember& m);

} // namespace peer
