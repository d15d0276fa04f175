#pragma once
// Who sits at a demo table with the player. The world fills a table with
// the users its waiting-room lists place in the room (and with users it
// brings in from the waiting room), so that the room screen and the lists
// name the same players; a table left to itself seats its own. The money,
// record and face are those the lists and the information window show.
#include <cstdint>
#include <string>

namespace peer {

struct DemoBot {
    std::string id;
    std::string name;  // as the client shows it (CP949)
    uint16_t level = 1;
    uint8_t sex = 1;
    uint8_t body = 1;
    uint16_t face = 100, hair = 100;
    uint64_t money = 0;  // units of 100 won
    uint32_t games = 0, wins = 0;
};

} // namespace peer
