// Two balls meeting: the exchange along the line of centres.
#include "billiards/physics/ball.h"
#include "billiards/physics/game_type.h"

#include <gtest/gtest.h>

#include <cmath>

namespace billiards {
namespace {

// Exercises ballCollide on pairs built by moving(), with the squared distance between centres
// worked out by d2 and handed in. A return of 1 means the pair exchanged speed along the line of
// centres; 0 means it was not closing, and then the speeds, directions and spin checked must be as
// before. The call changes both balls in place, so each test reads its results from the two
// objects.
CBall moving(double x, double y, double speed, double dirX, double dirY, double sideSpin = 0.0)
{
    CBall b;
    b.x = x;
    b.y = y;
    b.speed = speed;
    b.dirX = dirX;
    b.dirY = dirY;
    b.sideSpin = sideSpin;
    return b;
}

double d2(const CBall& a, const CBall& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Of the striker's spin of 1.0, nine tenths stay and a tenth passes over with its sign reversed.
TEST(BallCollide, HeadOnTheStrikerStopsAndTheOtherTakesNineTenths)
{
    CBall a = moving(400, 250, 0.5, 1.0, 0.0, 1.0);
    a.roll = 0.5;
    a.rollDirX = 1.0;
    CBall b = moving(423, 250, 0.0, 0.0, 0.0, 0.0);
    ASSERT_EQ(a.ballCollide(b, d2(a, b), 1), 1);
    EXPECT_EQ(a.speed, 0.0);
    EXPECT_EQ(a.dirX, 0.0);
    EXPECT_EQ(a.dirY, 0.0);
    EXPECT_EQ(b.speed, 0.9 * 0.5);
    EXPECT_EQ(b.dirX, 1.0);
    EXPECT_EQ(b.dirY, 0.0);
    // The spins mix; the roll stays for the cloth to work on.
    EXPECT_EQ(a.sideSpin, 0.9);
    EXPECT_EQ(b.sideSpin, -0.1);
    EXPECT_EQ(a.roll, 0.5);
}

TEST(BallCollide, ACutSendsTheBallsAtRightAngles)
{
    // Centres on a 45-degree line: the struck ball leaves along it, the
    // striker across it.
    CBall a = moving(400, 250, 0.4, 1.0, 0.0);
    // The offset (16, -16) splits the speed of 0.4 into 0.2828 along the line and 0.2828 across
    // it. The struck ball gets 0.9 of the first, about 0.2546; the striker keeps the second.
    CBall b = moving(416, 234, 0.0, 0.0, 0.0);
    ASSERT_EQ(a.ballCollide(b, d2(a, b), 1), 1);
    EXPECT_NEAR(b.dirX, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(b.dirY, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(a.dirX * b.dirX + a.dirY * b.dirY, 0.0, 1e-12);
    EXPECT_NEAR(a.speed, 0.4 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(b.speed, 0.9 * 0.4 * std::sqrt(0.5), 1e-12);
}

TEST(BallCollide, BallsThatAreNotClosingAreLeftAlone)
{
    struct Case {
        const char* what;
        CBall a, b;
    } cases[] = {
        {"moving apart", moving(400, 250, 0.3, -1.0, 0.0), moving(420, 250, 0.1, 1.0, 0.0)},
        {"the other runs away faster", moving(400, 250, 0.3, 1.0, 0.0), moving(420, 250, 0.5, 1.0, 0.0)},
        {"same speed, same way", moving(400, 250, 0.3, 1.0, 0.0), moving(420, 250, 0.3, 1.0, 0.0)},
        {"both at rest", moving(400, 250, 0.0, 0.0, 0.0), moving(420, 250, 0.0, 0.0, 0.0)},
        {"coinciding centres", moving(400, 250, 0.5, 1.0, 0.0, 1.0), moving(400, 250, 0.2, -1.0, 0.0, -1.0)},
    };
    // These pairs are nearer than those that collide above, so distance is not what rules them
    // out. Coinciding centres give no line to work along, and a division by their zero distance
    // would show up as NaN.
    for (const Case& c : cases) {
        CBall a = c.a, b = c.b;
        EXPECT_EQ(a.ballCollide(b, d2(a, b), 1), 0) << c.what;
        EXPECT_EQ(a.speed, c.a.speed) << c.what;
        EXPECT_EQ(a.dirX, c.a.dirX) << c.what;
        EXPECT_EQ(b.speed, c.b.speed) << c.what;
        EXPECT_EQ(b.dirX, c.b.dirX) << c.what;
        EXPECT_EQ(a.sideSpin, c.a.sideSpin) << c.what;
        EXPECT_FALSE(std::isnan(a.speed) || std::isnan(b.speed)) << c.what;
    }
}

} // namespace
} // namespace billiards
