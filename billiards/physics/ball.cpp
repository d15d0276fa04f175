/*
 * Turns a cue stroke into a ball's starting motion and then advances the ball one time step at a
 * time. The stroke sets speed, direction, roll and side spin; a step moves the ball by them, lets
 * the cloth change them, and then tests cushions, pockets and other balls in that order. Rebounds
 * and collisions are worked out by other CBall methods, which the step calls. Since balls share
 * one array and a collision involves two of them, the order in which they are stepped affects the
 * outcome.
 */
#include "billiards/physics/ball.h"

#include "billiards/physics/physics_math.h"

#include <cmath>

namespace billiards {

namespace {

// Centre movement per step and unit of speed: 5/3 table units.
constexpr double stepLength = 1.6666666666666667;
// Cue-tip offset to radians; one unit above 100 x 3.141592 / 180 in the last place.
constexpr double angleUnit = 1.7453288888888892;

// The balls looked at for collisions in a game type.
int32_t collisionBalls(int32_t gameType)
{
    // The result is a count from index 0, so the balls in use must occupy the front of the array.
    switch (gameType) {
    case 0:
    case 5:
        return 3;
    case 1:
        return 4;
    case 3:
        return 10;
    default:
        return 16;
    }
}

} // namespace

void ballInit(CBall& ball)
{
    ball.inPlay = 1;
    ball.kind = 2;
    ballStopMotion(ball);
}

void ballStopMotion(CBall& ball)
{
    ball.sideSpin = 0.0;
    ball.speed = 0.0;
    ball.dirX = 0.0;
    ball.dirY = 0.0;
    ball.roll = 0.0;
    ball.rollDirX = 0.0;
    ball.rollDirY = 0.0;
}

StepResult CBall::ballStep(int32_t gameType, CBall* balls, int32_t ballRadius)
{
    StepResult result;
    // Both must be zero: a ball with no speed but some roll can still be set moving by the cloth.
    if (speed == 0.0 && roll == 0.0) {
        result.stopped = 1;
        sideSpin = 0.0;
        roll = 0.0;
        dirX = 0.0;
        dirY = 0.0;
    } else {
        // Moves with the speed from before the cloth acts; the changes below count from the next
        // step on.
        x = x + dirX * speed * stepLength;
        y = y + dirY * speed * stepLength;
        // The cloth pulls the motion v towards the roll w and the roll away.
        double vx = dirX * speed, vy = dirY * speed;
        double wx = rollDirX * roll, wy = rollDirY * roll;
        // Falls from 1 at rest to 0 at speed 1, so a fast ball takes up its roll more slowly: at
        // speed 0.25 the factor is 0.5.
        double k = 1 - std::sqrt(speed);
        double dx = (wx - vx) * k * 0.0025;
        double dy = (wy - vy) * k * 0.0025;
        vx = vx + dx;
        vy = vy + dy;
        // The roll gives up three times what the motion gains, so this exchange leaves 3v + w
        // unchanged.
        wx = wx - 3 * dx;
        wy = wy - 3 * dy;
        speed = std::sqrt(vx * vx + vy * vy);
        if (speed != 0.0) {
            dirX = vx / speed;
            dirY = vy / speed;
        } else {
            dirX = 0.0;
            dirY = 0.0;
        }
        roll = std::sqrt(wx * wx + wy * wy);
        if (roll != 0.0) {
            rollDirX = wx / roll;
            rollDirY = wy / roll;
        } else {
            rollDirX = 0.0;
            rollDirY = 0.0;
        }
        // Stopping at exactly 0 matters, because the test for rest compares with 0.0.
        speed -= 0.000035;
        if (speed < 0.0) {
            speed = 0.0;
        }
        roll -= 0.000035;
        if (roll < 0.0) {
            roll = 0.0;
        }
        if (speed >= 1.0) {
            speed = 0.98;
        }
    }

    if (sideSpin > 0.0) {
        sideSpin -= 0.00035;
        if (sideSpin < 0.0) {
            sideSpin = 0.0;
        }
    } else {
        sideSpin += 0.00035;
        if (sideSpin > 0.0) {
            sideSpin = 0.0;
        }
    }

    const int32_t r = ballRadius;
    // The ball's own kind chooses the cushions, not the game type passed in.
    const bool carom = kind == 0 || kind == 1 || kind == 5;
    auto cushion = [&](int32_t side) {
        result.cushionHits += 1;
        if (carom) {
            ballCushionRebound(side, gameType);
        } else {
            ballPocketTableRebound(side, ballRadius);
        }
    };
    // The direction test keeps a ball that is already moving away from being turned again while it
    // still overlaps the cushion. In a corner two sides can count in one step.
    if (x <= r && dirX <= 0.0) {
        cushion(0);
    }
    if (x >= 1000 - r && dirX >= 0.0) {
        cushion(1);
    }
    if (y <= r && dirY <= 0.0) {
        cushion(2);
    }
    if (y >= 500 - r && dirY >= 0.0) {
        cushion(3);
    }

    if (kind == 2 || kind == 3 || kind == 4) {
        // Integer half: a radius of 11 gives 5. The pocketing is only reported, and inPlay is not
        // changed here.
        const int32_t h = r / 2;
        if (x < -h || y < -h || x > 1000 + h || y > 500 + h) {
            result.pocketed[0] = 1;
        }
    }

    // Balls with a lower index have already moved in this step, the others not.
    const int32_t count = collisionBalls(gameType);
    // The square of two radii, compared with the squared distance to spare a root: radius 10 gives
    // 400.
    const double contact = 4 * r * r;
    for (int32_t j = 0; j < count; ++j) {
        CBall& other = balls[j];
        double ex = x - other.x;
        double ey = y - other.y;
        double d2 = ex * ex + ey * ey;
        if (d2 < contact && &other != this && other.inPlay) {
            if (ballCollide(other, d2, j) == 1) {
                result.hitBall[j] = 1;
            }
        }
    }
    return result;
}

void CBall::ballStrike(float aimX, float aimY, int32_t power, double sideAngle, double vertAngle)
{
    double dx = aimX - x;
    double dy = aimY - y;
    double d = std::sqrt(dx * dx + dy * dy);
    // Aiming at the ball's own centre gives no direction, so speed and directions keep their
    // earlier values.
    if (d != 0.0) {
        speed = power * 0.00095;
        dirX = dx / d;
        dirY = dy / d;
        rollDirX = dirX;
        rollDirY = dirY;
    }
    // The amount is kept non-negative; the roll's direction carries the sign.
    roll = std::fabs(physSin(vertAngle * angleUnit) * speed * 1.5);
    if (vertAngle > 0.0) {
        // Draw: the cloth pulls the ball back.
        rollDirX = -rollDirX;
        rollDirY = -rollDirY;
    }
    // The factor stays within 0.61 to 0.63, so speed hardly affects the side spin: 0.38 gives
    // 0.62, and 0.95 is held at 0.61.
    double l = 1 - speed;
    if (l < 0.61) {
        l = 0.61;
    } else if (l > 0.63) {
        l = 0.63;
    }
    sideSpin = physSin(sideAngle * angleUnit) * l * 6.5;
}

} // namespace billiards
