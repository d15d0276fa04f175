// The effect tables' two resets and the screen slots of the seats.
#include "puzzle/game/puzzle_effects.h"
#include "puzzle/game/puzzle_room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace puzzle {
namespace {

// Fills the whole record with a value that none of the expected results use, so a field that a
// call leaves alone can be told from one it has set. A 16-bit field reads 0x1111 and a 32-bit one
// 0x11111111.
std::unique_ptr<PuzzleEffects> dirtyEffects()
{
    auto e = std::make_unique<PuzzleEffects>();
    std::memset(e.get(), 0x11, sizeof *e);  // every flight active, every mark and number in use
    return e;
}

TEST(PuzzleEffectTables, ClearEndsFlightsEmptiesTheLastAreaAndSetsTheAnchors)
{
    auto e = dirtyEffects();
    effectTablesClear(*e);
    for (int i = 0; i < flightCount; ++i)
        EXPECT_EQ(e->flightActive[i], 0) << i;
    EXPECT_TRUE(dirtyRectEmpty(*e));
    for (uint32_t edge : e->lastDirtyRect)
        EXPECT_EQ(edge, noDirtyRect);
    const PuzzlePoint anchors[6] = {{313, 266}, {610, 148}, {726, 147}, {494, 411}, {610, 411}, {726, 411}};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(e->anchors[slot].x, anchors[slot].x) << slot;
        EXPECT_EQ(e->anchors[slot].y, anchors[slot].y) << slot;
    }
    // Marks and numbers are the reset's business.
    EXPECT_EQ(e->shieldFrame[0], 0x11111111u);
    EXPECT_EQ(e->effectKind[0], 0x1111);
}

TEST(PuzzleEffectTables, ResetEndsFlightsAndFreesEveryMarkAndNumberButKeepsTheAnchors)
{
    auto e = dirtyEffects();
    // The clear comes first because it sets the anchors that the reset must keep.
    effectTablesClear(*e);
    e->flightActive[7] = 1;
    // The clear has already emptied the area and ended the flights, so one of each is dirtied
    // again; otherwise the checks would pass even if the reset did nothing to them.
    e->lastDirtyRect[0] = 10;
    effectTablesReset(*e);
    for (int i = 0; i < flightCount; ++i)
        EXPECT_EQ(e->flightActive[i], 0) << i;
    EXPECT_TRUE(dirtyRectEmpty(*e));
    for (int i = 0; i < shieldMarkCount; ++i)
        EXPECT_EQ(e->shieldFrame[i], freeShieldMark) << i;
    for (int i = 0; i < effectCount; ++i)
        EXPECT_EQ(e->effectKind[i], freeEffect) << i;
    EXPECT_EQ(e->anchors[3].x, 494);
}

// The slot is the distance from the own seat, wrapping after six: for own seat 3, seat 2 is (2 - 3
// + 6) % 6 = 5.
TEST(PuzzleSeats, ScreenSlotsCountForwardFromTheOwnSeat)
{
    PuzzleRoom room{};
    struct Case {
        uint16_t own;
        uint32_t seat;
        int32_t slot;
    } cases[] = {
        {0, 0, 0}, {0, 5, 5}, {3, 3, 0}, {3, 4, 1}, {3, 2, 5}, {3, 0, 3}, {5, 0, 1}, {5, 4, 5},
        {noSeat, 2, 2},  // before the room data: counted from seat 0
    };
    for (const Case& c : cases) {
        room.ownSeat = c.own;
        EXPECT_EQ(seatScreenSlot(room, c.seat), c.slot) << "own " << c.own << " seat " << c.seat;
        // The way back must give the same seat: slot 5 seen from seat 3 is (5 + 3) % 6 = 2.
        EXPECT_EQ(seatInScreenSlot(room, c.slot), int32_t(c.seat)) << "own " << c.own << " slot " << c.slot;
    }
}

} // namespace
} // namespace puzzle
