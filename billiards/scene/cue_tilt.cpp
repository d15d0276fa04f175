/*
 * Computes how far the cue tilts to clear the cushion and a ball lying behind the cue ball.
 * sceneCueTilt looks for the nearest such ball close to the aim line and turns its distance into a
 * negative tilt, then takes the steeper of that and sceneCushionTilt. The cushion part uses the
 * edge functions to see how far the table's edge is along the line towards the camera. It works in
 * table units, 1000 by 500, whereas the ball search works in scene units.
 */
#include "billiards/scene/cue_tilt.h"

#include <algorithm>
#include <cmath>

namespace billiards {

// Meets the line z = K * x + B with the edge x = 0, where K drops out. X and Z are filled in even
// when the result is 0.
int32_t edgeCrossLeft(float K, float B, float& X, float& Z)
{
    (void)K;
    X = 0;
    Z = B;
    return 0 <= B && B <= 500 ? 1 : 0;
}

int32_t edgeCrossRight(float K, float B, float& X, float& Z)
{
    X = 1000;
    Z = 1000 * K + B;
    return 0 <= Z && Z <= 500 ? 1 : 0;
}

// A K of 0 divides to an infinity or NaN, which fails the range test and returns 0.
int32_t edgeCrossTop(float K, float B, float& X, float& Z)
{
    X = -B / K;
    Z = 0;
    return 0 <= X && X <= 1000 ? 1 : 0;
}

int32_t edgeCrossBottom(float K, float B, float& X, float& Z)
{
    X = (500 - B) / K;
    Z = 500;
    return 0 <= X && X <= 1000 ? 1 : 0;
}

double sceneCushionTilt(const ViewFields& view)
{
    const float yaw = view.m_cameraYaw;
    const CBall& cue = view.cueBall();
    const float bx = float(cue.x), by = float(cue.y);
    // The line from the cue ball towards the camera.
    const float K = float(1.0 / std::tan(double(yaw)));
    const float B = by - bx * K;
    float X = 0, Z = 0;
    // The quarter of the turn tells which two edges can lie ahead. If the line misses the side
    // edge, the other one is taken without checking its result.
    if (yaw >= 0 && yaw < 1.570796f) {
        if (!edgeCrossRight(K, B, X, Z)) {
            edgeCrossBottom(K, B, X, Z);
        }
    } else if (yaw >= 1.570796f && yaw < 3.141592f) {
        if (!edgeCrossRight(K, B, X, Z)) {
            edgeCrossTop(K, B, X, Z);
        }
    } else if (yaw >= 3.141592f && yaw < 4.712388000000001) {
        if (!edgeCrossLeft(K, B, X, Z)) {
            edgeCrossTop(K, B, X, Z);
        }
    } else {
        if (!edgeCrossLeft(K, B, X, Z)) {
            edgeCrossBottom(K, B, X, Z);
        }
    }
    const double l = std::sqrt(double(X - bx) * double(X - bx) + double(Z - by) * double(Z - by));
    double r = l < 500 ? 0.08 : 0.0;
    const int32_t hy = view.m_spinOffsetY;
    // Only a positive offset adds tilt, and more the nearer the edge: 10 at distance 50 gives 0.08
    // + 0.07 = 0.15.
    if (hy > 0) {
        if (l < 10) {
            r += hy * 0.01;
        } else if (l < 60) {
            r += hy * 0.007;
        } else if (l < 100) {
            r += hy * 0.003;
        } else {
            r += hy * 0.001;
        }
    }
    return std::min(r, 0.9);
}

double sceneCueTilt(const TableScene& scene, const ViewFields& view)
{
    const plat3d::Vec3 e = scene.aimEnd, c0 = scene.aimStart;
    // Equal x would make the slope divide by zero, so such a line is measured by x distance alone.
    const bool vertical = e.x == c0.x;
    const double m = vertical ? 0.0 : double(c0.z - e.z) / double(c0.x - e.x);
    const double c = vertical ? 0.0 : double(e.z) - m * double(e.x);
    const bool largerX = e.x >= c0.x, largerZ = e.z >= c0.z;
    const double R = double(view.ballRadius) * 0.625;
    double nearest = 1250, foundD = 0, foundL = 0;
    bool found = false;
    const int32_t count = view.m_ballCount < tableBalls ? view.m_ballCount : tableBalls;
    for (int32_t i = 0; i < count; ++i) {
        const CBall& b = view.m_balls[i];
        if (!b.inPlay || i == view.m_currentBall) {
            continue;
        }
        const double qx = double(float(b.x) * sceneScaleF), qz = double(float(b.y) * sceneScaleF);
        const double L = vertical ? std::fabs(double(e.x) - qx) : std::fabs(m * qx - qz + c) / std::sqrt(m * m + 1);
        if (L > R + 1.437499978579581) {
            continue;
        }
        bool behind;
        // Behind means on the far side of aimStart from aimEnd. It is judged by x, or by z when
        // the ball is within R of aimStart in x.
        if (std::fabs(qx - double(c0.x)) >= R) {
            behind = largerX ? qx < c0.x : qx > c0.x;
        } else {
            behind = largerZ ? qz < c0.z : qz >= c0.z;
        }
        const double D = std::sqrt((qx - c0.x) * (qx - c0.x) + (qz - c0.z) * (qz - c0.z));
        if (behind && D < nearest && D <= 375) {
            nearest = D;
            foundD = D;
            foundL = L;
            found = true;
        }
    }
    double tilt = -0.06;
    if (found) {
        // s falls from 1 at distance 0 to 0 at 375, and n is the rest. Distance 187.5 with the
        // ball on the line gives 0.4 * 0.5 * 0.5, a tilt of -0.1.
        const double s = (375 - foundD) * 0.0026666666381061077;
        const double n = foundD * 0.0026666666381061077;
        const double e2 = foundL / (R + 7.187499892897905);
        if (s > 0.9) {
            tilt = -(0.42 - 0.42 * e2);
        } else if (s > 0.7) {
            const double g = s - 0.71 * s;
            tilt = -(g - e2 * g);
        } else if (s >= 0.07) {
            tilt = -(0.4 * n * s - 0.4 * n * e2 * s);
        } else {
            tilt = -(0.07 - 0.07 * e2);
        }
        const int32_t hy = view.m_spinOffsetY;
        if (hy > 0) {
            if (s > 0.9) {
                tilt -= hy * 0.01;
            } else if (s > 0.7) {
                tilt -= hy * 0.007;
            } else if (s > 0.07) {
                tilt -= hy * 0.003;
            } else {
                tilt -= hy * 0.001;
            }
        }
    }
    // Tilts here are negative, so the smaller value is the steeper one.
    tilt = std::min(tilt, -sceneCushionTilt(view));
    if (tilt > -0.06) {
        tilt = -0.06;
    }
    return tilt;
}

} // namespace billiards
