// A whole game in the puzzle room of each client against the fake game
// server: the master starts it, the player moves and drops pieces with the
// keys, a chain puts an item on the board, the next one collects it and the
// player throws it at another seat; garbage arrives, another seat lands and
// tops out, the result comes and the countdown takes every seat back to
// watching. Every message the client sends is checked byte for byte.
#include "puzzle/room/tests/integration/puzzle_road_fixture.h"

#include <filesystem>

namespace puzzle::testing {
namespace {

peer::Script gameScript(const GamePlan& plan)
{
    peer::Script s;
    planOpening(s, plan);
    peer::puzzleGarbageSteps(s, 2);
    if (plan.variant == &hexaVariant())
        s.push_back(peer::sendMessage(peer::puzzleSeatLandedColumn(2, 3, 0, {4, 4, 5})));
    else
        s.push_back(peer::sendMessage(peer::puzzleSeatLandedPair(2, {3, 0, 4}, {4, 0, 4})));
    s.push_back(peer::sendMessage(peer::puzzleSeatToppedOut(4)));
    s.push_back(peer::sendMessage(peer::puzzleResult({{0, 1, 100500}, {2, 0, 900}, {4, 0, 600}})));
    return s;
}

class PuzzleGameRoad : public PuzzlePlanGame {};

TEST_P(PuzzleGameRoad, AWholeGameWithKeysItemsGarbageATopOutAndTheResult)
{
    enterWithTwoOthers(gameScript(plan));
    startAndPlay();

    // Garbage, another seat's landing and top-out, then the result.
    ASSERT_TRUE(d->tickUntil([&] { return room()->endCountdown == 1u; }));
    EXPECT_TRUE(d->server().scriptDone());
    EXPECT_EQ(seat(4).state, SeatToppedOut);
    EXPECT_EQ(seat(4).place, 3);
    EXPECT_EQ(seat(0).grid.colourPlane[cellIndex(5, 0)], CellTransparent) << "two garbage rows came in";
    EXPECT_EQ(seat(0).resultWon, 1u);
    EXPECT_EQ(seat(0).moneyChange, 500u);

    // The countdown: 72 ticks, then every seat watches again.
    ASSERT_TRUE(d->tickUntil([&] { return room()->gameRunning == 0; }, 80));
    for (int s : {0, 2, 4})
        EXPECT_EQ(seat(s).state, SeatWatching) << s;
    EXPECT_EQ(fw2d::receivedCount(*d, MsgPuzzlePieceLanded), 4u);

    // Every frame the game drew was one of the placeholder set's: no sprite
    // debug file ("sprite01.txt" and its kin) in the program folder.
    for (const auto& entry : std::filesystem::directory_iterator(d->programFolder())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("sprite") && name.ends_with(".txt")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothClients, PuzzleGameRoad, ::testing::Values(marblePlan, columnPlan), planName);

} // namespace
} // namespace puzzle::testing
