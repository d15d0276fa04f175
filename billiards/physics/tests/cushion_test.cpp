// Cushions of both tables: the pocket mouths, the order of a corner's two
// contacts, the turn of a straight ball, and mirror symmetry of whole shots.
#include "billiards/physics/ball.h"
#include "billiards/physics/shot_simulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace billiards {
namespace {

constexpr int32_t r = 12;

CBall ballAt(double x, double y)
{
    CBall b;
    b.x = x;
    b.y = y;
    return b;
}

// The pocket mouths along the top (y small) and bottom cushions, at every
// boundary of the zones, for a ball on the cushion line (r = 12: 3r = 36,
// 2r = 24).
TEST(PocketMouths, TopAndBottomCushionsAtEveryBoundary)
{
    struct Case {
        double x;
        int32_t applies;
    } cases[] = {
        {0.0, 0},    {35.9, 0},   {36.0, 1},   {200.0, 1},  {464.0, 1}, {464.5, 1}, {470.0, 1},
        {470.5, 0},  {475.9, 0},  {476.0, 0},  {499.9, 0},  {500.0, 1}, {500.1, 0}, {524.0, 0},
        {524.1, 0},  {529.5, 0},  {530.0, 1},  {535.9, 1},  {536.0, 1}, {964.0, 1}, {964.1, 0},
        {1000.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ballAt(c.x, r).pocketTopCushionApplies(r), c.applies) << "top at x " << c.x;
        EXPECT_EQ(ballAt(c.x, 500 - r).pocketBottomCushionApplies(r), c.applies) << "bottom at x " << c.x;
    }
}

TEST(PocketMouths, TheCornerMouthTurnsOnlyABallBeyondTheDiagonal)
{
    // Top cushion near the left corner: turned when (3r - x) + y <= 0.
    EXPECT_EQ(ballAt(30.0, -6.0).pocketTopCushionApplies(r), 1);
    EXPECT_EQ(ballAt(30.0, -5.9).pocketTopCushionApplies(r), 0);
    // Bottom cushion near the right corner: turned when y >= 3r + x - 1000 + 500.
    EXPECT_EQ(ballAt(970.0, 506.0).pocketBottomCushionApplies(r), 1);
    EXPECT_EQ(ballAt(970.0, 505.9).pocketBottomCushionApplies(r), 0);
}

TEST(PocketMouths, SideCushionsLetABallIntoTheCornerMouth)
{
    struct Case {
        int32_t side;
        double x, y;
        bool turned;
    } cases[] = {
        {0, r, 20.0, false},  {0, r, 36.0, true},   {0, r, 250.0, true},  {0, r, 464.0, true},
        {0, r, 470.0, false}, {0, -32.0, 5.0, true}, {1, 1000 - r, 20.0, false}, {1, 1000 - r, 36.0, true},
        {1, 1000 - r, 480.0, false}, {1, 1032.0, 495.0, true},
    };
    for (const Case& c : cases) {
        CBall b = ballAt(c.x, c.y);
        b.speed = 0.5;
        b.dirX = c.side == 0 ? -1.0 : 1.0;
        b.kind = GameFifteen;
        const CBall before = b;
        b.ballPocketTableRebound(c.side, r);
        const bool turned = b.dirX != before.dirX || b.dirY != before.dirY;
        EXPECT_EQ(turned, c.turned) << "side " << c.side << " at y " << c.y;
        if (!c.turned) {
            EXPECT_EQ(b.speed, 0.5);
        }
    }
}

TEST(Cushions, ACornerCountsTwoContactsLeftBeforeTop)
{
    auto lone = [](int32_t kind) {
        std::array<CBall, tableBalls> balls{};
        for (CBall& b : balls) {
            b.inPlay = 0;
        }
        CBall& b = balls[0];
        b.inPlay = 1;
        b.kind = kind;
        b.x = 12.5;
        b.y = 12.5;
        b.speed = b.roll = 0.6;
        b.dirX = b.rollDirX = -0.6;
        b.dirY = b.rollDirY = -0.8;
        b.sideSpin = 0.7;
        return balls;
    };
    // On the pocket table the corner mouth lets the ball through untouched:
    // that is the step's motion alone, to which the two rebounds apply.
    auto moved = lone(GameFifteen);
    ASSERT_EQ(moved[0].ballStep(GameThreeBall, moved.data(), r).cushionHits, 2);
    ASSERT_LT(moved[0].dirX, 0.0);
    CBall leftThenTop = moved[0];
    leftThenTop.ballCushionRebound(0, GameThreeBall);
    leftThenTop.ballCushionRebound(2, GameThreeBall);
    CBall topThenLeft = moved[0];
    topThenLeft.ballCushionRebound(2, GameThreeBall);
    topThenLeft.ballCushionRebound(0, GameThreeBall);
    ASSERT_NE(leftThenTop.dirX, topThenLeft.dirX);

    auto carom = lone(GameThreeBall);
    StepResult result = carom[0].ballStep(GameThreeBall, carom.data(), r);
    EXPECT_EQ(result.cushionHits, 2);
    EXPECT_EQ(carom[0].dirX, leftThenTop.dirX);
    EXPECT_EQ(carom[0].dirY, leftThenTop.dirY);
    EXPECT_EQ(carom[0].speed, leftThenTop.speed);
    EXPECT_EQ(carom[0].sideSpin, leftThenTop.sideSpin);
    EXPECT_GT(carom[0].dirX, 0.0);
    EXPECT_GT(carom[0].dirY, 0.0);
}

TEST(Cushions, AStraightBallTurnsAQuarterTurnSignedByTheZero)
{
    // Straight into the left cushion with side spin: the angle to the
    // cushion is plus or minus a quarter turn by the sign of dirY's zero, and
    // the spin turns the ball away to that side.
    for (double zero : {0.0, -0.0}) {
        CBall b = ballAt(r, 250);
        b.speed = b.roll = 0.5;
        b.dirX = b.rollDirX = -1.0;
        b.dirY = b.rollDirY = zero;
        b.sideSpin = 1.0;
        b.ballCushionRebound(0, GameThreeBall);
        EXPECT_GT(b.dirX, 0.9) << std::signbit(zero);
        if (std::signbit(zero)) {
            EXPECT_GT(b.dirY, 0.0);
        } else {
            EXPECT_LT(b.dirY, 0.0);
        }
    }
}

TEST(Cushions, ABallRollingAlongAnAxisStillTurnsOnTheCaromTable)
{
    // Roll direction (1, 0) has an exact zero component: the cushion must
    // still turn the ball, which would otherwise run off the table.
    CBall b = ballAt(1000 - r, 250);
    b.kind = GameThreeBall;
    b.speed = b.roll = 0.5;
    b.dirX = b.rollDirX = 1.0;
    b.ballCushionRebound(1, GameThreeBall);
    EXPECT_LT(b.dirX, 0.0);
    EXPECT_GT(b.speed, 0.0);
    EXPECT_LT(b.speed, 0.5);
}

TEST(Cushions, AnAxisAlignedCaromShotComesBack)
{
    ShotSetup s;
    s.gameType = GameThreeBall;
    s.balls[0] = {1, 500.0, 250.0};
    s.aimX = 625.0f;  // straight along +x: (1000, 250) in table units
    s.aimY = 156.25f;
    s.power = 800;
    ShotOutcome out = simulateShot(s);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.balls[0].inPlay, 1);
    EXPECT_GE(out.balls[0].x, r);
    EXPECT_LE(out.balls[0].x, 1000 - r);
    EXPECT_EQ(out.balls[0].y, 250.0);
}

// The mirror image of a shot about x = 500 or y = 250, with the side spin
// negated, runs the mirror image of the path.
struct Mirror {
    bool inX;
    double x(double v) const { return inX ? 1000 - v : v; }
    double y(double v) const { return inX ? v : 500 - v; }
    float aimX(float v) const { return inX ? 625.0f - v : v; }
    float aimY(float v) const { return inX ? v : 312.5f - v; }
};

ShotSetup mirrored(const ShotSetup& s, const Mirror& m)
{
    ShotSetup out = s;
    for (int32_t i = 0; i < tableBalls; ++i) {
        out.balls[i].x = m.x(s.balls[i].x);
        out.balls[i].y = m.y(s.balls[i].y);
    }
    out.aimX = m.aimX(s.aimX);
    out.aimY = m.aimY(s.aimY);
    out.sideAngle = -s.sideAngle;
    return out;
}

TEST(Cushions, MirroredShotsRunMirroredPaths)
{
    struct Case {
        const char* what;
        int32_t gameType;
        double x, y;
        float aimX, aimY;
        int32_t power;
        double side, vert;
    } cases[] = {
        {"one cushion, carom", GameThreeBall, 300, 200, 400.0f, 300.0f, 500, 0.0, 0.0},
        {"two cushions with side spin, carom", GameThreeBall, 200, 150, 550.0f, 250.0f, 700, 0.4, -0.3},
        {"one cushion with draw, carom", GameFourBall, 700, 300, 300.0f, 50.0f, 600, -0.5, 0.4},
        {"one long cushion, pocket table", GameFreePocket, 300, 200, 375.0f, 300.0f, 400, 0.3, 0.0},
    };
    for (const Case& c : cases) {
        ShotSetup s;
        s.gameType = c.gameType;
        s.balls[0] = {1, c.x, c.y};
        s.aimX = c.aimX;
        s.aimY = c.aimY;
        s.power = c.power;
        s.sideAngle = c.side;
        s.vertAngle = c.vert;
        const ShotOutcome plain = simulateShot(s);
        ASSERT_TRUE(plain.finished) << c.what;
        for (bool inX : {true, false}) {
            const Mirror m{inX};
            const ShotOutcome mirror = simulateShot(mirrored(s, m));
            ASSERT_TRUE(mirror.finished) << c.what;
            EXPECT_NEAR(mirror.balls[0].x, m.x(plain.balls[0].x), 1e-3) << c.what << (inX ? " in x" : " in y");
            EXPECT_NEAR(mirror.balls[0].y, m.y(plain.balls[0].y), 1e-3) << c.what << (inX ? " in x" : " in y");
        }
    }
}

} // namespace
} // namespace billiards
