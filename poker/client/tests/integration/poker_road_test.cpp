// The whole road of the poker program in a room, as a player walks
// it against the demo server: login, the channel screen's enter button, the
// waiting room, a room joined from the list and a hand to its result, the
// leave, a room made with the form and another hand, the leave, the quit.
// Every input is a click at a screen's own place or a key press; the
// server's records say what the program sent.
#include "poker/client/tests/integration/poker_road_fixture.h"

namespace poker::road {
namespace {

using PokerRoadTest = PokerRoadFixture;

using peer::DemoPokerTable;

// The table deals its fixed decks in turn: the first hand is the player's
// full house, the second an opponent's four of a kind. The opponents call
// every raise; a ping raises half the ante, 따당 the ante, max the pot.
TEST_F(PokerRoadTest, SixSeatRoomsJoinedAndMadeArePlayedByClicksAndKeys)
{
    const RoomKind six{"six seats", 6, sixSeatRoomState, false};
    const std::vector<Visit> visits = {
        // Room 1, two players: antes 300, ping 450, 따당 750, max 3000.
        {Entry::JoinFromList, 0, 2, 1, 0, {kPing, kDdadang, kCheck, kMax}, true, true, 2000,
         DemoPokerTable::opponentMoney - 1000},
        // Room 2, made: one opponent wins the antes, the ping and the 따당.
        {Entry::MakeWithForm, 1, 1, 2, plat::VK_RIGHT, {kCheck, kPing, kDdadang, kCheck}, false, false, -250,
         DemoPokerTable::opponentMoney + 250},
    };
    road(six, visits, Quit::QuitButton);
}

} // namespace
} // namespace poker::road
