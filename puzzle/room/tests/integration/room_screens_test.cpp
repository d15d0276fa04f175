// Pictures of the puzzle room of each client as a player sees it, saved as
// PNG under build/screens/<program>/ for a person to look at: between games
// with three players seated, in the middle of a game with items in flight
// and a chain number over a small board, and in the result's countdown.
// The game is the road test's plan; another seat's landings make a chain of
// two steps and the server relays flights between the other seats.
#include "puzzle/room/tests/integration/puzzle_road_fixture.h"

#include "framework2d/gfx/display.h"
#include "framework2d/input/edit_box.h"
#include "platform/surface/surface.h"
#include "puzzle/game/puzzle_effects.h"

#include <filesystem>
#include <utility>

namespace puzzle::testing {
namespace {

// Seat 2's landings, the last of which clears three cells whose
// fall completes a second group: a chain of two on the small board.
void seatTwoChain(peer::Script& s, const GamePlan& plan)
{
    using peer::sendMessage;
    if (plan.variant == &hexaVariant()) {
        s.push_back(sendMessage(peer::puzzleSeatLandedColumn(2, 1, 0, {2, 1, 2})));
        s.push_back(sendMessage(peer::puzzleSeatLandedColumn(2, 1, 3, {2, 5, 6})));
        s.push_back(sendMessage(peer::puzzleSeatLandedColumn(2, 0, 0, {3, 1, 5})));
        s.push_back(sendMessage(peer::puzzleSeatLandedColumn(2, 2, 0, {4, 1, 6})));
        return;
    }
    s.push_back(sendMessage(peer::puzzleSeatLandedPair(2, {0, 0, 2}, {0, 1, 2})));
    s.push_back(sendMessage(peer::puzzleSeatLandedPair(2, {1, 0, 1}, {1, 1, 1})));
    s.push_back(sendMessage(peer::puzzleSeatLandedPair(2, {1, 2, 2}, {1, 3, 3})));
    s.push_back(sendMessage(peer::puzzleSeatLandedPair(2, {2, 0, 1}, {2, 1, 4})));
}

// The plan's game; then seat 2's chain and flights between the other seats;
// the result once the player has said something in the chat line (so that
// the picture of the middle of the game is taken before it).
peer::Script screensScript(const GamePlan& plan)
{
    peer::Script s;
    planOpening(s, plan);
    seatTwoChain(s, plan);
    s.push_back(peer::sendMessage(peer::puzzleItemFlight(2, 4, 3, 0)));
    s.push_back(peer::sendMessage(peer::puzzleItemFlight(4, 2, 9, 0)));
    s.push_back(peer::expectMessage(fw2d::MsgChatSend, 30000));
    s.push_back(peer::sendMessage(peer::puzzleSeatToppedOut(4)));
    s.push_back(peer::sendMessage(peer::puzzleResult({{0, 1, 100500}, {2, 0, 900}, {4, 0, 600}})));
    return s;
}

int activeFlights()
{
    const PuzzleEffects& e = *puzzleRoomContext().effects;
    int n = 0;
    for (int i = 0; i < flightCount; ++i)
        n += e.flightActive[i] != 0;
    return n;
}

bool seatChainShown()
{
    const PuzzleEffects& e = *puzzleRoomContext().effects;
    for (int i = 0; i < effectCount; ++i)
        if (e.effectKind[i] == EffectSeatChain)
            return true;
    return false;
}

class PuzzleRoomScreens : public PuzzlePlanGame {
protected:
    void shoot(const std::string& name)
    {
        const std::filesystem::path folder =
            std::filesystem::path(SUITE_BUILD_DIR) / "screens" / plan.variant->program;
        std::filesystem::create_directories(folder);
        const fw2d::BackBuffer& b = fw2d::display().back;
        ASSERT_NE(b.pixels, nullptr);
        const plat::SurfaceView view{b.pixels, b.width, b.height, b.width};
        EXPECT_TRUE(plat::savePng(view, (folder / (name + ".png")).string())) << name;
    }
};

TEST_P(PuzzleRoomScreens, BetweenGamesMidGameAndInTheResultCountdown)
{
    // The player's pieces go on falling while the pictures are taken; what
    // the client reports of them is not this test's matter.
    hearOnly = {MsgPuzzlePieceLanded, MsgPuzzleItemsPlaced, MsgPuzzleToppedOut, MsgPuzzleEffectEnd};
    enterWithTwoOthers(screensScript(plan));
    d->moveMouse(400, 300);
    d->tick(3);
    shoot("room-between-games");

    startAndPlay();
    ASSERT_TRUE(d->tickUntil([&] { return seatChainShown() && activeFlights() >= 2; }))
        << d->server().failure();
    // The flights well on their way, the chain number still up.
    d->tick(4);
    EXPECT_TRUE(seatChainShown());
    EXPECT_GE(activeFlights(), 2);
    shoot("room-mid-game");
    // The whole frame shows an empty part of a board, of the item text and of
    // another seat's icon boxes as black as a partial redraw clears it, so
    // the two never show a board differently.
    room()->fullRedraw = 1;
    d->tick();
    for (auto [x, y] : {std::pair{207, 126}, std::pair{673, 81}, std::pair{420, 557}, std::pair{556, 66}})
        EXPECT_EQ(d->pixel(x, y), 0) << x << "," << y;

    d->keyDown(plat::VK_RETURN);
    fw2d::editSetText(puzzleRoomContext().screen->chatBox, "gg");
    d->keyDown(plat::VK_RETURN);
    ASSERT_TRUE(d->tickUntil([&] { return room()->endCountdown >= 1u; })) << d->server().failure();
    d->tick(10);
    ASSERT_GE(room()->endCountdown, 1u);
    shoot("room-result");
}

INSTANTIATE_TEST_SUITE_P(BothClients, PuzzleRoomScreens, ::testing::Values(marblePlan, columnPlan), planName);

} // namespace
} // namespace puzzle::testing
