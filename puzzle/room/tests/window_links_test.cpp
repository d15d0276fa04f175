// The puzzle room and the secondary windows: the windows' six-seat room is
// the running puzzle room (its players and seats, none once another screen
// runs), and an expel vote the user information window sent counts against
// the room's requests.
#include "framework2d/windows/window_records.h"
#include "puzzle/room/puzzle_window_links.h"
#include "puzzle/room/tests/room_fixture.h"

namespace puzzle::testing {
namespace {

class PuzzleWindowLinks : public RoomTest {
protected:
    fw2d::ScopedWindowLinks links;
};

TEST_F(PuzzleWindowLinks, TheWindowsSeeTheRunningRoomsSeatsAndCountItsExpelVotes)
{
    linkPuzzleRoomWindows();
    enter({2, 4});
    const fw2d::RoomSeatTable& seats = fw2d::windowLinks().sixSeatRoom;
    ASSERT_TRUE(seats.playerCount && seats.seatOccupied && seats.expelVoteSent);
    EXPECT_EQ(seats.playerCount(), 3);
    for (uint16_t s = 0; s < 7; ++s)
        EXPECT_EQ(seats.seatOccupied(s), s == 0 || s == 2 || s == 4) << s;

    const int32_t before = room().expelRequestsLeft;
    seats.expelVoteSent();
    EXPECT_EQ(room().expelRequestsLeft, before - 1);

    // Back in the waiting room the record stays, but no seat counts.
    shell->screenState = 5;
    EXPECT_EQ(seats.playerCount(), 0);
    EXPECT_FALSE(seats.seatOccupied(2));
    seats.expelVoteSent();
    EXPECT_EQ(room().expelRequestsLeft, before - 1);
}

} // namespace
} // namespace puzzle::testing
