#include "billiards/physics/ball.h"

#include "billiards/physics/physics_math.h"

#include <cmath>

namespace billiards {

namespace {

// Sides of the table: x small, x large, y small, y large.
constexpr int32_t sideLeft = 0;
constexpr int32_t sideRight = 1;
constexpr int32_t sideTop = 2;
[[maybe_unused]] constexpr int32_t sideBottom = 3;

bool alongX(int32_t side) { return side == sideLeft || side == sideRight; }
bool sameSigns(double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }
bool oppositeSigns(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// The quarter- and three-quarter-turn constants of the pocket jaws.
constexpr double quarterTurn = 1.570796;
constexpr double threeQuarterTurn = 4.712388000000001;  // 3 x 1.570796 in double

// How the pocket table changes the common rebound.
struct PocketJaws {
    bool pocketTable = false;
    bool takeBack = false;  // the normal component keeps its incoming sign
    bool turnFixed = false; // a fixed transform replaces the turn by phi
    bool threeQuarter = false;
    bool mirrorY = false;   // (c dx + s dy, -s dx - c dy)
    bool mirrorX = false;   // (-c dx - s dy, s dx + c dy)
};

// Steps 2 to 13 of a cushion rebound, shared by both tables.
void rebound(CBall& b, int32_t side, const PocketJaws& jaws)
{
    // 2. Normal and tangential parts; what the cushion takes off the roll.
    double n, t;
    if (alongX(side)) {
        n = b.speed * b.dirX;
        t = b.dirY;
    } else {
        n = b.speed * b.dirY;
        t = b.dirX;
    }
    const double a = 0.55 * std::fabs(n) + 0.0001;
    double rx = std::fabs(b.roll * b.rollDirX) - a;
    double ry = std::fabs(b.roll * b.rollDirY) - a;

    // 3. Reflect the normal direction; the angle to the cushion.
    double reflected;
    if (alongX(side)) {
        b.dirX = -b.dirX;
        reflected = b.dirX;
    } else {
        b.dirY = -b.dirY;
        reflected = b.dirY;
    }
    double theta = (reflected == 0.0 && t == 0.0) ? 0.0 : physAtan(reflected / t);
    if (jaws.takeBack) {
        if (alongX(side)) {
            b.dirX = -b.dirX;
        } else {
            b.dirY = -b.dirY;
        }
    }

    // 4. The cushion takes roll off both components.
    if (rx < 0.0) {
        rx = 0.0;
    }
    if (ry < 0.0) {
        ry = 0.0;
    }
    const double oldRollDirX = b.rollDirX, oldRollDirY = b.rollDirY;
    b.roll = std::sqrt(rx * rx + ry * ry);
    b.rollDirX = rx == 0.0 ? 0.0 : rx / b.roll * oldRollDirX / std::fabs(oldRollDirX);
    b.rollDirY = ry == 0.0 ? 0.0 : ry / b.roll * oldRollDirY / std::fabs(oldRollDirY);

    // 5. The angle's sign follows the new direction's quadrant.
    const double ta = std::fabs(theta);
    if (oppositeSigns(b.dirX, b.dirY)) {
        theta = -theta;
    }
    const double s0 = b.sideSpin;

    // 6. Side spin within its limits; does it run with the cushion?
    if (b.sideSpin < -4.7) {
        b.sideSpin = -4.7;
    } else if (b.sideSpin > 4.7) {
        b.sideSpin = 4.7;
    }
    bool running = false;
    if (b.sideSpin < 0.0) {
        running = alongX(side) ? sameSigns(b.dirX, b.dirY) : oppositeSigns(b.dirX, b.dirY);
    } else if (b.sideSpin > 0.0) {
        running = alongX(side) ? oppositeSigns(b.dirX, b.dirY) : sameSigns(b.dirX, b.dirY);
    }

    // 7. What the new direction does to the side spin.
    const double P = std::sqrt(std::fabs(b.dirY * b.speed));
    const double Q = std::sqrt(std::fabs(b.speed * b.dirX));
    const double s = b.sideSpin;
    const double A = s >= 0.0 ? (6.7 * P - s) * Q * 0.42 : (3.7 * P - s) * Q * 0.22;
    const double B = s > 0.0 ? (3.7 * P + s) * Q * 0.22 : (6.7 * P + s) * Q * 0.42;
    const double C = s >= 0.0 ? (6.7 * Q - s) * P * 0.42 : (3.7 * Q - s) * P * 0.22;
    const double D = s > 0.0 ? (3.7 * Q + s) * P * 0.22 : (6.7 * Q + s) * P * 0.42;

    // 8. The turn the side spin gives, never as far as the angle itself.
    double thetaTurn = theta;
    if (!running) {
        const double sinTa = physSin(ta);
        thetaTurn = theta * sinTa * sinTa * sinTa;
    }
    const double F = 1 - (b.speed + 0.2) * 0.7142857142857143 * 0.76;
    double phi = jaws.pocketTable ? thetaTurn * (F * s) * 0.1923076923076923
                                  : thetaTurn * F * s * 0.1923076923076923;
    if (std::fabs(phi) >= ta) {
        phi = phi > 0.0 ? 0.9 * ta : -0.9 * ta;
    }

    // 9. The direction turns by -phi, or by the jaw's fixed turn.
    double X, Y;
    if (jaws.turnFixed) {
        const double angle = jaws.threeQuarter ? threeQuarterTurn : quarterTurn;
        const double c = physCos(angle), sn = physSin(angle);
        const double dx = b.dirX, dy = b.dirY;
        if (jaws.mirrorX) {
            X = -c * dx - sn * dy;
            Y = sn * dx + c * dy;
        } else if (jaws.mirrorY) {
            X = c * dx + sn * dy;
            Y = -sn * dx - c * dy;
        } else {
            X = c * dx + sn * dy;
            Y = sn * dx + c * dy;
        }
    } else {
        const double cp = physCos(phi), sp = physSin(phi);
        X = cp * b.dirX + sp * b.dirY;
        Y = cp * b.dirY - sp * b.dirX;
    }
    b.dirX = X;
    b.dirY = Y;

    // 10. The new direction changes the side spin.
    if (b.speed > 0.0) {
        switch (side) {
        case sideLeft:
            if (Y < 0.0) {
                b.sideSpin += A;
            } else if (Y > 0.0) {
                b.sideSpin -= B;
            }
            break;
        case sideRight:
            if (Y < 0.0) {
                b.sideSpin -= B;
            } else if (Y > 0.0) {
                b.sideSpin += A;
            }
            break;
        case sideTop:
            if (X < 0.0) {
                b.sideSpin -= D;
            } else if (X > 0.0) {
                b.sideSpin += C;
            }
            break;
        default:
            if (X < 0.0) {
                b.sideSpin += C;
            } else if (X > 0.0) {
                b.sideSpin -= D;
            }
            break;
        }
    }

    // 11-13. The cushion takes speed; running spin gives some back.
    b.speed -= 0.05 * std::fabs(b.speed * (alongX(side) ? X : Y));
    const double g = std::fabs(physCos(phi) * s0 * 0.2127659574468085);
    if (running) {
        if (b.speed < 0.9) {
            b.speed = b.speed + (0.9 - b.speed) * g * 0.12;
        }
    } else {
        b.speed = b.speed - (0.82 * std::fabs(X * Y) + 0.18) * g * std::sqrt(b.speed) * 0.42;
    }
    if (b.speed <= 0.0) {
        b.speed = 0.0;
    } else if (b.speed >= 1.0) {
        b.speed = 0.98;
    }
}

} // namespace

// The carom table. Every contact turns the ball, also one whose roll runs
// exactly along an axis: skipping those would let the ball run through the
// cushion and off the table.
void CBall::ballCushionRebound(int32_t side, int32_t /*gameType*/)
{
    rebound(*this, side, PocketJaws{});
}

int32_t CBall::pocketTopCushionApplies(int32_t ballRadius) const
{
    const int32_t r = ballRadius;
    if (x < 3 * r) {
        return (3 * r - x) + y <= 0.0;
    }
    if (x > 1000 - 3 * r) {
        return ((3 * r + x) - 1000) + y <= 0.0;
    }
    if ((500 - 2 * r <= x && x < 500) || (500 < x && x <= 500 + 2 * r)) {
        return 0;  // the middle pocket
    }
    if (500 - 3 * r < x && x < 500 - 2 * r) {
        return 2 * ((x - (500 - 3 * r)) - r) + y <= 0.0;
    }
    if (500 + 2 * r < x && x < 500 + 3 * r) {
        return 2 * (((500 + 3 * r) - x) - r) + y <= 0.0;
    }
    return 1;
}

int32_t CBall::pocketBottomCushionApplies(int32_t ballRadius) const
{
    const int32_t r = ballRadius;
    if (x < 3 * r) {
        return y - ((3 * r + 500) - x) >= 0.0;
    }
    if (x > 1000 - 3 * r) {
        return y - (((3 * r + x) - 1000) + 500) >= 0.0;
    }
    if ((500 - 2 * r <= x && x < 500) || (500 < x && x <= 500 + 2 * r)) {
        return 0;
    }
    if (500 - 3 * r < x && x < 500 - 2 * r) {
        return y - (2 * ((x - (500 - 3 * r)) - r) + 500) >= 0.0;
    }
    if (500 + 2 * r < x && x < 500 + 3 * r) {
        return y - (2 * (((500 + 3 * r) - x) - r) + 500) >= 0.0;
    }
    return 1;
}

int32_t CBall::ballPocketTableRebound(int32_t side, int32_t ballRadius)
{
    const int32_t r = ballRadius;
    PocketJaws jaws;
    jaws.pocketTable = true;
    switch (side) {
    case sideLeft:
        if (y < 3 * r) {
            if (!((3 * r - y) + x <= 0.0)) {
                return 0;
            }
        } else if (y > 500 - 3 * r) {
            if (!(((3 * r + y) - 500) + x <= 0.0)) {
                return 0;
            }
        }
        jaws.takeBack = y < 2 * r || y > 500 - 2 * r;
        jaws.turnFixed = jaws.takeBack;
        jaws.mirrorY = y > 500 - 2 * r;
        break;
    case sideRight:
        if (y < 3 * r) {
            if (!(x - ((3 * r + 1000) - y) >= 0.0)) {
                return 0;
            }
        } else if (y > 500 - 3 * r) {
            if (!(x - (((3 * r + y) - 500) + 1000) >= 0.0)) {
                return 0;
            }
        }
        jaws.takeBack = y < 2 * r || y > 500 - 2 * r;
        jaws.turnFixed = jaws.takeBack;
        jaws.threeQuarter = true;
        jaws.mirrorY = y > 500 - 2 * r;
        break;
    default: {
        const bool top = side == sideTop;
        if (!(top ? pocketTopCushionApplies(r) : pocketBottomCushionApplies(r))) {
            return 0;
        }
        jaws.takeBack = x < 2 * r || x > 1000 - 2 * r || (500 - 2 * r < x && x < 500 + 2 * r);
        const bool lowJaw = x < 2 * r || (500 - 3 * r < x && x <= 500);
        const bool highJaw = x > 1000 - 2 * r || (500 < x && x < 500 + 3 * r);
        jaws.turnFixed = lowJaw || highJaw;
        jaws.threeQuarter = !top;
        jaws.mirrorY = lowJaw;
        jaws.mirrorX = !lowJaw && highJaw;
        break;
    }
    }
    rebound(*this, side, jaws);
    return 0;
}

} // namespace billiards
