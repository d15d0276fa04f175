#pragma once
// The player's side of a scripted game in each client, shared by the road
// test and the screens test: the keys that move, drop and throw, the random
// numbers the rules draw meanwhile, and every message the client sends from
// the start on, byte for byte.
#include "peers/gameserver/puzzle_scripts.h"
#include "platform/window/virtual_keys.h"
#include "puzzle/protocol/puzzle_messages.h"
#include "puzzle/game/tests/scripted_random.h"
#include "puzzle/room/puzzle_room.h"
#include "puzzle/room/puzzle_variant.h"
#include "testsupport/driver/client_driver.h"
#include "testsupport/driver/received_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace puzzle::testing {

using Bytes = std::vector<uint8_t>;

// Where the player's hand goes next: keys, then how many messages of a code
// the server has had by then.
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

inline peer::PuzzlePlayer planPlayer(uint16_t seat, const char* id)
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
inline GamePlan marblePlan()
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
inline GamePlan columnPlan()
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

// The two plans by client, as test parameters.
inline std::string planName(const ::testing::TestParamInfo<GamePlan (*)()>& info)
{
    return info.index == 0 ? "Beadfall" : "Hexa";
}

// The player in the room, which shows the start button: the click on it,
// then every move of the plan with its numbers, as a player's keys.
inline void startAndPlayPlan(fw2d::ClientDriver& d, const GamePlan& plan, ScriptedRandom& numbers)
{
    numbers.script.assign(plan.numbers.begin(), plan.numbers.end());
    d.click(20, 250);  // the start button
    ASSERT_TRUE(d.tickUntil([&] { return fw2d::receivedCount(d, MsgPuzzleGameStartAck) == 1; }));
    const PuzzleRoom& room = *puzzleRoomContext().room;
    ASSERT_EQ(room.gameRunning, 1);
    for (const Move& move : plan.moves) {
        ASSERT_TRUE(d.tickUntil([&] { return room.resolvePhase == PhaseFalling; }));
        for (uint32_t key : move.keys)
            d.keyDown(key);
        ASSERT_TRUE(d.tickUntil([&] { return fw2d::receivedCount(d, move.code) >= move.count; }))
            << "waiting for " << move.count << " of code " << move.code << ": " << d.server().failure();
    }
    EXPECT_TRUE(numbers.script.empty()) << numbers.script.size() << " numbers left";
}

// The entry with alice (2) and bob (4) in an item game, the start and the
// plan's messages.
inline void planOpening(peer::Script& s, const GamePlan& plan)
{
    peer::PuzzleRoomState state;
    state.itemPlay = 1;
    peer::puzzleEnterSteps(s, state, {planPlayer(2, "alice"), planPlayer(4, "bob")});
    peer::puzzleStartSteps(s);
    for (const Bytes& m : plan.clientMessages)
        peer::expectExactly(s, m);
}

} // namespace puzzle::testing
