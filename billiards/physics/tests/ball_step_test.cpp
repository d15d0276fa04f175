// One step of one ball and the cue's strike, checked against values worked
// out by hand from the rules of motion.
#include "billiards/physics/ball.h"
#include "billiards/physics/game_type.h"
#include "billiards/physics/physics_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace billiards {
namespace {

// Pins one ball's step and the cue strike to exact numbers, with no other ball taking part.
// LoneBall puts a single live ball mid-table, so a ballStep call shows only motion, cloth loss and
// spin decay; the strike tests call ballStrike on a bare CBall and run no step. Most checks use
// EXPECT_EQ on doubles, so even a regrouped formula that changes the last bit can fail them.
constexpr int32_t radius = 12;

// A lone ball (the others out of play) rolling naturally: its roll equals
// its motion, so the cloth neither speeds nor slows it.
struct LoneBall {
    CBall balls[tableBalls];
    LoneBall(double speed, double dirX, double dirY)
    {
        for (CBall& b : balls) {
            ballInit(b);
            b.inPlay = 0;
        }
        CBall& b = balls[0];
        b.inPlay = 1;
        b.kind = 0;
        // The middle of the 1000 by 500 table: the fastest ball here moves about 2.5 units in a
        // step, so no cushion is reached.
        b.x = 500;
        b.y = 250;
        b.speed = speed;
        b.roll = speed;
        b.dirX = b.rollDirX = dirX;
        b.dirY = b.rollDirY = dirY;
    }
    CBall& ball() { return balls[0]; }
    StepResult step() { return balls[0].ballStep(GameThreeBall, balls, radius); }
};

// The move uses the speed from before the loss: at 0.5 the ball goes 0.8333 units, and only then
// does its speed read 0.499965.
TEST(BallStep, NaturalRollLosesExactlyTheClothsShare)
{
    struct Case {
        double speed, dirX, dirY;
    } cases[] = {{0.5, 1.0, 0.0}, {0.25, 0.0, 1.0}, {0.9, -1.0, 0.0}, {0.01, 0.0, -1.0}};
    for (const Case& c : cases) {
        LoneBall lone(c.speed, c.dirX, c.dirY);
        lone.step();
        EXPECT_EQ(lone.ball().speed, c.speed - 0.000035) << c.speed;
        EXPECT_EQ(lone.ball().roll, c.speed - 0.000035) << c.speed;
        EXPECT_EQ(lone.ball().x, 500 + c.dirX * c.speed * 1.6666666666666667) << c.speed;
        EXPECT_EQ(lone.ball().y, 250 + c.dirY * c.speed * 1.6666666666666667) << c.speed;
    }
}

// This is no clamp to 0.98: 0.99 stays above it and takes the ordinary loss, to 0.989965, while
// 1.5 lands on 0.98 with no further loss.
TEST(BallStep, ASpeedOfOneOrMoreBecomesPointNineEight)
{
    LoneBall fast(1.5, 1.0, 0.0);
    fast.step();
    EXPECT_EQ(fast.ball().speed, 0.98);
    LoneBall below(0.99, 1.0, 0.0);
    below.step();
    EXPECT_EQ(below.ball().speed, 0.99 - 0.000035);
}

// Each step takes 0.00035 towards zero. A spin of 0.0002 is less than one share, so it must end at
// 0 and not at -0.00015.
TEST(BallStep, SideSpinDecaysToZeroAndNeverCrossesIt)
{
    struct Case {
        double before, after;
    } cases[] = {
        {0.001, 0.001 - 0.00035}, {-0.001, -0.001 + 0.00035}, {0.0002, 0.0}, {-0.0002, 0.0}, {0.0, 0.0},
    };
    for (const Case& c : cases) {
        LoneBall lone(0.5, 1.0, 0.0);
        lone.ball().sideSpin = c.before;
        lone.step();
        EXPECT_EQ(lone.ball().sideSpin, c.after) << c.before;
    }
}

TEST(BallStep, StoppedComesOneStepAfterTheBallStops)
{
    LoneBall lone(0.00003, 1.0, 0.0);
    // Far more than two steps of decay (0.0007) could remove, so a zero later on shows that coming
    // to rest clears the spin.
    lone.ball().sideSpin = 2.0;
    StepResult first = lone.step();
    EXPECT_EQ(first.stopped, 0);
    EXPECT_EQ(lone.ball().speed, 0.0);
    EXPECT_EQ(lone.ball().roll, 0.0);
    StepResult second = lone.step();
    EXPECT_EQ(second.stopped, 1);
    // At rest the spin and direction go, the roll's direction stays.
    EXPECT_EQ(lone.ball().sideSpin, 0.0);
    EXPECT_EQ(lone.ball().dirX, 0.0);
    EXPECT_EQ(lone.ball().rollDirX, 1.0);
}

TEST(BallStep, DrawPullsTheMotionTowardsTheRoll)
{
    // Motion along +x, roll along -x: the cloth takes speed off the motion
    // and three times as much off the roll.
    LoneBall lone(0.5, 1.0, 0.0);
    lone.ball().rollDirX = -1.0;
    lone.ball().roll = 0.3;
    lone.step();
    // Here k is about 0.29289 and d about -0.000586. Speed falls to about 0.499379; the roll goes
    // from -0.3 to about -0.298243, keeps its sign and so its direction, and its size then loses
    // 0.000035.
    const double k = 1 - std::sqrt(0.5);
    const double d = (-0.3 - 0.5) * k * 0.0025;
    EXPECT_EQ(lone.ball().speed, (0.5 + d) - 0.000035);
    EXPECT_EQ(lone.ball().roll, std::fabs(-0.3 - 3 * d) - 0.000035);
    EXPECT_EQ(lone.ball().rollDirX, -1.0);
}

TEST(BallStrike, AimSetsSpeedAndDirectionAndFollowRolls)
{
    CBall b;
    b.x = 100;
    b.y = 100;
    // The offset to the aim is (300, 400), length 500, hence the direction (0.6, 0.8).
    b.ballStrike(400.0f, 500.0f, 400, 0.0, -0.5);
    EXPECT_EQ(b.speed, 400 * 0.00095);
    EXPECT_EQ(b.dirX, 0.6);
    EXPECT_EQ(b.dirY, 0.8);
    EXPECT_EQ(b.rollDirX, 0.6);
    EXPECT_EQ(b.rollDirY, 0.8);
    EXPECT_EQ(b.roll, std::fabs(physSin(-0.5 * 1.7453288888888892) * b.speed * 1.5));
    EXPECT_EQ(b.sideSpin, 0.0);
}

TEST(BallStrike, AVerticalAngleAboveZeroDrawsTheBallBack)
{
    CBall b;
    b.x = 100;
    b.y = 100;
    b.ballStrike(400.0f, 500.0f, 400, 0.0, 0.5);
    EXPECT_EQ(b.dirX, 0.6);
    EXPECT_EQ(b.rollDirX, -0.6);
    EXPECT_EQ(b.rollDirY, -0.8);
    EXPECT_GT(b.roll, 0.0);
}

// The factor is 1 - power * 0.00095, then held: power 100 gives 0.905 and is cut to 0.63, 400
// gives 0.62 and passes, 1000 gives 0.05 and is raised to 0.61.
TEST(BallStrike, SideSpinFactorIsHeldBetweenPointSixOneAndPointSixThree)
{
    struct Case {
        int32_t power;
        double l;
    } cases[] = {{100, 0.63}, {400, 1 - 400 * 0.00095}, {1000, 0.61}};
    for (const Case& c : cases) {
        CBall b;
        b.ballStrike(500.0f, 0.0f, c.power, 0.5, 0.0);
        EXPECT_EQ(b.sideSpin, physSin(0.5 * 1.7453288888888892) * c.l * 6.5) << c.power;
    }
}

// An aim of zero length has no direction, so the power of 900 is ignored and the old motion stays.
// The roll is still set from the kept direction, and the positive vertical angle turns it to -1.
TEST(BallStrike, AimOnTheCentreKeepsSpeedAndDirection)
{
    CBall b;
    b.x = 250;
    b.y = 250;
    b.speed = 0.2;
    b.dirX = b.rollDirX = 0.0;
    b.dirY = b.rollDirY = 1.0;
    b.ballStrike(250.0f, 250.0f, 900, 0.0, 0.5);
    EXPECT_EQ(b.speed, 0.2);
    EXPECT_EQ(b.dirX, 0.0);
    EXPECT_EQ(b.dirY, 1.0);
    EXPECT_EQ(b.rollDirY, -1.0);
}

} // namespace
} // namespace billiards
