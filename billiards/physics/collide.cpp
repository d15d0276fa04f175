#include "billiards/physics/ball.h"

#include <cmath>

namespace billiards {

// This ball A meets the other ball B: the components of their motion along the
// line of centres are exchanged; B keeps nine tenths of its new speed.
int32_t CBall::ballCollide(CBall& other, double d2, int32_t /*otherIndex*/)
{
    // Coinciding centres have no line of centres: nothing to exchange.
    if (d2 == 0.0) {
        return 0;
    }
    const double vax = speed * dirX, vay = speed * dirY;
    const double vbx = other.speed * other.dirX, vby = other.speed * other.dirY;
    const double nx = other.x - x, ny = other.y - y;
    const double d = std::sqrt(d2);
    const double pa = (vax * nx + vay * ny) / d;
    const double pb = (vbx * nx + vby * ny) / d;
    if (!(pa > pb)) {
        return 0;  // not closing
    }
    const double ax = vax - pa * nx / d + pb * nx / d;
    const double ay = vay - pa * ny / d + pb * ny / d;
    const double bx = vbx - pb * nx / d + pa * nx / d;
    const double by = vby - pb * ny / d + pa * ny / d;

    const double la = std::sqrt(ax * ax + ay * ay);
    speed = la;
    if (la != 0.0) {
        dirX = ax / la;
        dirY = ay / la;
    } else {
        dirX = 0.0;
        dirY = 0.0;
    }
    const double lb = std::sqrt(bx * bx + by * by);
    other.speed = 0.9 * lb;
    if (lb != 0.0) {
        other.dirX = bx / lb;
        other.dirY = by / lb;
    } else {
        other.dirX = 0.0;
        other.dirY = 0.0;
    }

    const double sa = sideSpin, sb = other.sideSpin;
    sideSpin = 0.9 * sa - 0.1 * sb;
    other.sideSpin = 0.9 * sb - 0.1 * sa;
    return 1;
}

} // namespace billiards
