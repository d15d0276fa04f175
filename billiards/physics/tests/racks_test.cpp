// The starting racks.
#include "billiards/physics/racks.h"

#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace billiards {
namespace {

// A generator that gives the numbers it was handed, then zeros.
class ScriptedRandom final : public plat::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    // Seeding is recorded and leaves at_ alone, so a rack that seeds before drawing still gets the
    // script from its first number.
    void seed(uint32_t s) override { seeds.push_back(s); }
    // Past the end the draw stays 0, which a fifteen rack's rand() % 15 + 1 turns into ball 1, so
    // a script has to name the other fourteen balls itself.
    int next() override { return at_ < values_.size() ? values_[at_++] : 0; }
    std::vector<uint32_t> seeds;

private:
    std::vector<int> values_;
    std::size_t at_ = 0;
};

// Compared exactly, without a tolerance, because the expected spots are whole table coordinates.
// The order by x, then y, is what std::sort and std::set work with.
struct Spot {
    double x, y;
    bool operator<(const Spot& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool operator==(const Spot&) const = default;
};

// Gives the balls what a rack must not leave on a ball it places: out of play, with speed, roll,
// directions and side spin that are not zero. A rack that skips one of these fields then fails the
// checks.
ViewFields movingTable()
{
    ViewFields view;
    for (CBall& b : view.m_balls) {
        b.inPlay = 0;
        b.speed = 0.3;
        b.roll = 0.2;
        b.dirX = b.rollDirX = 1.0;
        b.sideSpin = 1.5;
    }
    return view;
}

// Tests the same five motion fields that movingTable sets. A field added to one belongs in the
// other, or a rack that does not clear it goes unnoticed.
bool atRest(const CBall& b)
{
    return b.speed == 0.0 && b.roll == 0.0 && b.dirX == 0.0 && b.rollDirX == 0.0 && b.sideSpin == 0.0;
}

TEST(Racks, CaromRacksPlaceTheirBallsAndTakeTheOthersOut)
{
    struct Case {
        void (*rack)(ViewFields&);
        std::vector<Spot> spots;
    } cases[] = {
        {rackThreeBall, {{250, 210}, {750, 250}, {250, 250}}},
        {rackFourBall, {{250, 210}, {865, 250}, {250, 250}, {740, 250}}},
    };
    for (const Case& c : cases) {
        ViewFields view = movingTable();
        c.rack(view);
        for (int32_t i = 0; i < tableBalls; ++i) {
            const CBall& b = view.m_balls[i];
            if (i < static_cast<int32_t>(c.spots.size())) {
                EXPECT_EQ(b.inPlay, 1) << i;
                EXPECT_EQ((Spot{b.x, b.y}), c.spots[i]) << i;
                EXPECT_TRUE(atRest(b)) << i;
            } else {
                EXPECT_EQ(b.inPlay, 0) << i;
            }
        }
    }
}

// Slots row by row: rows are 22 apart in x, and row r (from 0) starts at y = 250 - 12r with balls
// 24 apart, so row 4 runs from 202 to 298. Row r begins at index r(r+1)/2, which makes index 3 the
// top of the third row.
const std::vector<Spot> fifteenSlots = {{750, 250}, {772, 238}, {772, 262}, {794, 226}, {794, 250},
                                        {794, 274}, {816, 214}, {816, 238}, {816, 262}, {816, 286},
                                        {838, 202}, {838, 226}, {838, 250}, {838, 274}, {838, 298}};

TEST(Racks, FifteenIsAPermutationWithBallEightAtTheTopOfTheThirdRow)
{
    for (uint32_t seed : {1u, 2u, 77u, 12345u, 99999u}) {
        plat::LcgRandom random(seed);
        // Each rack reseeds from the clock: hold the generator to its seed.
        struct Fixed final : plat::RandomSource {
            plat::LcgRandom& inner;
            explicit Fixed(plat::LcgRandom& r) : inner(r) {}
            void seed(uint32_t) override {}
            int next() override { return inner.next(); }
        } fixed(random);
        plat::ScopedRandom scoped(fixed);
        ViewFields view = movingTable();
        rackFifteen(view);
        std::vector<Spot> spots;
        for (int32_t i = 0; i < tableBalls; ++i) {
            EXPECT_EQ(view.m_balls[i].inPlay, 1);
            EXPECT_TRUE(atRest(view.m_balls[i]));
            // Ball 0 has its own spot, checked below; adding it would give 16 entries against 15
            // slots.
            if (i > 0) {
                spots.push_back({view.m_balls[i].x, view.m_balls[i].y});
            }
        }
        EXPECT_EQ((Spot{view.m_balls[0].x, view.m_balls[0].y}), (Spot{250, 250}));
        EXPECT_EQ((Spot{view.m_balls[8].x, view.m_balls[8].y}), (Spot{794, 226})) << seed;
        std::vector<Spot> expected = fifteenSlots;
        std::sort(spots.begin(), spots.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(spots, expected) << seed;
    }
}

TEST(Racks, RepeatedNumbersAreDrawnAgainAndEightSwapsIntoSlotThree)
{
    // rand() % 15 + 1: 0 gives 1, 14 gives 15; repeats of 1 are skipped.
    ScriptedRandom script({7, 0, 0, 15, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14});
    plat::ScopedRandom scoped(script);
    ViewFields view;
    rackFifteen(view);
    ASSERT_EQ(script.seeds.size(), 1u);
    // Drawn: 8, 1, (1 again), (1 again), 2, 3, 4, ... : ball 8 in slot 0 swaps with slot 3's ball 3.
    EXPECT_EQ((Spot{view.m_balls[3].x, view.m_balls[3].y}), fifteenSlots[0]);
    EXPECT_EQ((Spot{view.m_balls[8].x, view.m_balls[8].y}), fifteenSlots[3]);
    // Balls 1 and 2 in slots 1 and 2 show that the two repeated draws of 1 used up no slot.
    EXPECT_EQ((Spot{view.m_balls[1].x, view.m_balls[1].y}), fifteenSlots[1]);
    EXPECT_EQ((Spot{view.m_balls[2].x, view.m_balls[2].y}), fifteenSlots[2]);
}

TEST(Racks, NineIsAPermutationOfItsDiamond)
{
    plat::LcgRandom random(4242);
    plat::ScopedRandom scoped(random);
    ViewFields view = movingTable();
    rackNine(view);
    const std::set<Spot> diamond = {{750, 250}, {772, 238}, {772, 262}, {794, 226}, {794, 250},
                                    {794, 274}, {816, 238}, {816, 262}, {838, 250}};
    std::set<Spot> spots;
    for (int32_t i = 1; i <= 9; ++i) {
        spots.insert({view.m_balls[i].x, view.m_balls[i].y});
    }
    // Nine balls against a set of nine spots: two balls on one spot would collapse into one entry
    // and leave eight.
    EXPECT_EQ(spots, diamond);
    EXPECT_EQ((Spot{view.m_balls[0].x, view.m_balls[0].y}), (Spot{250, 250}));
    // Balls 10 to 15 are expected in play too, although the diamond check covers just balls 1 to
    // 9.
    for (const CBall& b : view.m_balls) {
        EXPECT_EQ(b.inPlay, 1);
    }
}

TEST(Racks, TheGameTypePicksTheRack)
{
    struct Case {
        int32_t gameType;
        int32_t lastInPlay;
    } cases[] = {{GameThreeBall, 2}, {GameThreeBallGamble, 2}, {GameFourBall, 3}, {GameFifteen, 15},
                 {GameNine, 15},     {GameFreePocket, 15}};
    for (const Case& c : cases) {
        ViewFields view = movingTable();
        view.m_gameType = c.gameType;
        rackForGameType(view);
        EXPECT_EQ(view.m_balls[c.lastInPlay].inPlay, 1) << c.gameType;
        // Ball 15 is the last in the array, so it has no next ball to look at.
        if (c.lastInPlay < 15) {
            EXPECT_EQ(view.m_balls[c.lastInPlay + 1].inPlay, 0) << c.gameType;
        }
    }
}

} // namespace
} // namespace billiards
