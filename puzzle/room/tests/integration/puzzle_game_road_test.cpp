// A whole game in the puzzle room of each client against the fake game
// server: the master starts it, the player moves and drops pieces with the
// keys, a chain puts an item on the board, the next one collects it and the
// player throws it at another seat; garbage arrives, another seat lands and
// tops out, the result comes and the countdown takes every seat back to
// watching. Every message the client sends is checked byte for byte.
#include "puzzle/room/tests/integration/puzzle_road_fixture.h"

#include "platform/window/virtual_keys.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Where the player's hand goes next: keys, the numbers the rules draw from
// here on, and how many messages of a code the server has had by then.
struct Move {
    std::vector<uint32_t> keys;
    uint16_t code;
    size_t count;
};

struct GamePlan {
    const PuzzleVariant* variant;
    std::vector<int> numbers;
    std::vector<Bytes> clientMessages;  // after the start, in order
    std::vector<Move> moves;
};

peer::PuzzlePlayer player(uint16_t seat, const char* id)
{
    peer::PuzzlePlayer p;
    p.seat = seat;
    p.id = id;
    p.name = id;
    p.level = 2;
    p.money = 1000;
    return p;
}

// The marble client: a pair (2,3) to the left, a pair of 1s on it, a
// standing pair of 1s beside them clears four and puts item 5 on the 2; a
// pair of 2s on it clears the 2 and collects the item; '3' throws it at seat 2.
GamePlan marblePlan()
{
    using peer::clientItemUse;
    using peer::clientItemsPlaced;
    using peer::clientPairLanded;
    const uint32_t L = plat::VK_LEFT, U = plat::VK_UP, S = plat::VK_SPACE;
    return GamePlan{
        &beadfallVariant(),
        {1, 2, 0, 0, 0, 0, 1, 1, 3, 4, 70, 4, 0, 0, 0, 0, 8, 8},
        {
            clientPairLanded({0, 0, 2}, {1, 0, 3}),
            clientPairLanded({0, 1, 1}, {1, 1, 1}),
            clientPairLanded({2, 0, 1}, {2, 1, 1}),
            clientItemsPlaced({{5, 0, 0}}),
            clientPairLanded({0, 1, 2}, {1, 1, 2}),
            clientItemsPlaced({}),
            clientItemUse(2, 5, 0),
        },
        {
            {{L, L, L, S}, MsgPuzzlePieceLanded, 1},
            {{L, L, L, S}, MsgPuzzlePieceLanded, 2},
            {{U, L, S}, MsgPuzzleItemsPlaced, 1},
            {{L, L, L, S}, MsgPuzzleItemsPlaced, 2},
            {{'3'}, MsgPuzzleItemUse, 1},
        },
    };
}

// The column client: a column (2,3,4) to the left, a column of 1s beside it
// clears at once and puts item 5 on the 2; two columns (2,5,6) complete a
// row of 2s that collects it; '3' throws it at seat 2.
GamePlan columnPlan()
{
    using peer::clientColumnLanded;
    using peer::clientItemUse;
    using peer::clientItemsPlaced;
    const uint32_t L = plat::VK_LEFT, S = plat::VK_SPACE;
    return GamePlan{
        &hexaVariant(),
        {1, 2, 3, 0, 0, 0, 1, 4, 5, 1, 4, 5, 70, 4, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8},
        {
            clientColumnLanded(0, 0, {2, 3, 4}),
            clientColumnLanded(1, 0, {1, 1, 1}),
            clientItemsPlaced({{5, 0, 0}}),
            clientColumnLanded(1, 0, {2, 5, 6}),
            clientColumnLanded(2, 0, {2, 5, 6}),
            clientItemsPlaced({}),
            clientItemUse(2, 5, 0),
        },
        {
            {{L, L, L, S}, MsgPuzzlePieceLanded, 1},
            {{L, L, S}, MsgPuzzleItemsPlaced, 1},
            {{L, L, S}, MsgPuzzlePieceLanded, 3},
            {{L, S}, MsgPuzzleItemsPlaced, 2},
            {{'3'}, MsgPuzzleItemUse, 1},
        },
    };
}

peer::Script gameScript(const GamePlan& plan)
{
    peer::Script s;
    peer::PuzzleRoomState state;
    state.itemPlay = 1;
    peer::puzzleEnterSteps(s, state, {player(2, "alice"), player(4, "bob")});
    peer::puzzleStartSteps(s);
    for (const Bytes& m : plan.clientMessages)
        peer::expectExactly(s, m);
    peer::puzzleGarbageSteps(s, 2);
    if (plan.variant == &hexaVariant())
        s.push_back(peer::sendMessage(peer::puzzleSeatLandedColumn(2, 3, 0, {4, 4, 5})));
    else
        s.push_back(peer::sendMessage(peer::puzzleSeatLandedPair(2, {3, 0, 4}, {4, 0, 4})));
    s.push_back(peer::sendMessage(peer::puzzleSeatToppedOut(4)));
    s.push_back(peer::sendMessage(peer::puzzleResult({{0, 1, 100500}, {2, 0, 900}, {4, 0, 600}})));
    return s;
}

class PuzzleGameRoad : public PuzzleRoadFixture, public ::testing::WithParamInterface<GamePlan (*)()> {};

TEST_P(PuzzleGameRoad, AWholeGameWithKeysItemsGarbageATopOutAndTheResult)
{
    const GamePlan plan = GetParam()();
    variant = plan.variant;
    reachTheRoom(gameScript(plan));
    ASSERT_TRUE(d->tickUntil([&] { return room() && room()->playerCount == 3u; }))
        << "state " << d->screenState() << ", boxes " << d->boxes().size() << ", page " << d->popupPage()
        << ", server: " << d->server().failure();
    EXPECT_EQ(room()->ownSeat, 0);

    numbers.script.assign(plan.numbers.begin(), plan.numbers.end());
    d->click(20, 250);  // the start button
    ASSERT_TRUE(d->tickUntil([&] { return received(MsgPuzzleGameStartAck) == 1; }));
    ASSERT_EQ(room()->gameRunning, 1);

    for (const Move& move : plan.moves) {
        ASSERT_TRUE(d->tickUntil([&] { return room()->resolvePhase == PhaseFalling; }));
        for (uint32_t key : move.keys)
            d->keyDown(key);
        ASSERT_TRUE(d->tickUntil([&] { return received(move.code) >= move.count; }))
            << "waiting for " << move.count << " of code " << move.code << ": " << d->server().failure();
    }
    EXPECT_TRUE(numbers.script.empty()) << numbers.script.size() << " numbers left";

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
    EXPECT_EQ(received(MsgPuzzlePieceLanded), 4u);
}

INSTANTIATE_TEST_SUITE_P(BothClients, PuzzleGameRoad, ::testing::Values(marblePlan, columnPlan),
                         [](const ::testing::TestParamInfo<GamePlan (*)()>& info) {
                             return info.index == 0 ? std::string("Beadfall") : std::string("Hexa");
                         });

} // namespace
} // namespace puzzle::testing
