// The whole road of the poker program in each room size, as a player walks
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
// every raise; a ping raises half the ante, 따당 the ante, max the pot. Over
// the player's check in the fifth- and seventh-card rounds the first
// opponent raises half the ante, which the player calls (or dies to).
TEST_F(PokerRoadTest, SixSeatRoomsJoinedAndMadeArePlayedByClicksAndKeys)
{
    const RoomKind six{"six seats", 6, sixSeatRoomState, false};
    const std::vector<Visit> visits = {
        // Room 1, two players: antes 300, ping 450, 따당 750, max 3000.
        {Entry::JoinFromList, 0, 2, 1, 0, {kPing, kDdadang, kCheck, kMax}, true, true, 2000, -1000},
        // Room 2, made: one opponent wins the antes, the ping, the 따당 and
        // the called raise of the last round.
        {Entry::MakeWithForm, 1, 1, 2, plat::VK_RIGHT, {kCheck, kPing, kDdadang, kCheck, kCall}, false, false, -300,
         300},
    };
    road(six, visits, Quit::QuitButton);
}

TEST_F(PokerRoadTest, FiveSeatRoomsJoinedAndMadeArePlayedByClicksAndKeys)
{
    const RoomKind five{"five seats", 5, fiveSeatRoomState, true};
    const std::vector<Visit> visits = {
        // Room 5, one player: antes 200, 따당 400, max 1200, ping 1300, the
        // last round's raise called 1400.
        {Entry::JoinFromList, 4, 1, 0, plat::VK_LEFT, {kDdadang, kMax, kPing, kCheck, kCall}, true, true, 700, -700},
        // Room 2, made: the fifth card's raise called, the player dies at the
        // last card and forfeits.
        {Entry::MakeWithForm, 1, 1, 1, plat::VK_DOWN, {kCheck, kCheck, kCall, kPing, kDie}, false, false, -200, 200},
    };
    road(five, visits, Quit::CloseWindow);
}

} // namespace
} // namespace poker::road
