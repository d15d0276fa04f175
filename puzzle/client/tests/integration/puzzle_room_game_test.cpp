// The puzzle room in the whole program: a room picked from the waiting
// room's list runs in state 2, and a whole game is played through the
// player's own clicks and keys against the fake server (the start button,
// moves, drops, a chain whose item is thrown, garbage, another seat's
// top-out, the result and its countdown); the leave button and its page
// take the player back to the waiting room. Every message the client sends
// in the room is checked byte for byte.
#include "puzzle/client/tests/integration/puzzle_client_fixture.h"

#include "framework2d/windows/window_records.h"
#include "peers/gameserver/puzzle_scripts.h"
#include "platform/random/random.h"
#include "platform/window/virtual_keys.h"
#include "puzzle/room/tests/integration/puzzle_game_plans.h"

namespace puzzle::testing {
namespace {

class PuzzleRoomGame : public PuzzleClientTest, public ::testing::WithParamInterface<GamePlan (*)()> {
protected:
    ScriptedRandom numbers;
    plat::ScopedRandom scopedNumbers{numbers};
};

TEST_P(PuzzleRoomGame, ARoomFromTheListPlaysAWholeGameAndTheLeaveButtonReturnsToTheWaitingRoom)
{
    const GamePlan plan = GetParam()();
    makeClient(plan.variant == &hexaVariant() ? hexaProfile() : beadfallProfile());
    for (uint16_t code : {MsgPuzzleGarbageAck, MsgPuzzleEffectEnd})
        d->server().ignore(code);
    peer::Script s;
    planOpening(s, plan);
    peer::puzzleGarbageSteps(s, 2);
    s.push_back(peer::sendMessage(peer::puzzleSeatToppedOut(4)));
    s.push_back(peer::sendMessage(peer::puzzleResult({{0, 1, 100500}, {2, 0, 900}, {4, 0, 600}})));
    peer::puzzleLeaveSteps(s, 0, 2, 2, 100500);
    d->server().setScript(std::move(s));

    enterWaitingRoom();
    d->click(roomLeft(0) + 219, roomTop(0) + 40);  // the join button of room 1
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == 2u && puzzleRoomContext().room &&
                                          puzzleRoomContext().room->playerCount == 3u; }))
        << d->server().failure();
    EXPECT_EQ(fw2d::screenSubStates().room, 3u) << "the room was built and runs";
    const fw2d::RoomSeatTable& windowsSee = fw2d::windowLinks().sixSeatRoom;
    ASSERT_TRUE(windowsSee.playerCount && windowsSee.seatOccupied) << "the program links the room to the windows";
    EXPECT_EQ(windowsSee.playerCount(), 3);

    startAndPlayPlan(*d, plan, numbers);
    const PuzzleRoom& room = *puzzleRoomContext().room;
    ASSERT_TRUE(d->tickUntil([&] { return room.endCountdown >= 1u; })) << d->server().failure();
    EXPECT_EQ(room.seats[0].resultWon, 1u);
    ASSERT_TRUE(d->tickUntil([&] { return room.gameRunning == 0; }, 80));

    d->click(700, 555);  // the leave button, then yes on its page
    ASSERT_TRUE(d->tickUntil([&] { return d->popupPage() == PuzzlePageLeaveQuestion; }));
    pressYes();
    ASSERT_TRUE(d->tickUntil([&] { return d->screenState() == lobbyState; })) << d->server().failure();
    EXPECT_TRUE(d->server().scriptDone());
}

INSTANTIATE_TEST_SUITE_P(BothClients, PuzzleRoomGame, ::testing::Values(marblePlan, columnPlan), planName);

} // namespace
} // namespace puzzle::testing
