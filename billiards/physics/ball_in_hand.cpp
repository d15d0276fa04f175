#include "billiards/physics/ball_in_hand.h"

#include <cmath>

namespace billiards {

namespace {

// A position truncated to whole units; positions far off the table (a ball
// that left it) are held within an int's reach.
int32_t wholeUnits(double v)
{
    if (!(v > -1.0e6)) {
        return -1000000;
    }
    if (!(v < 1.0e6)) {
        return 1000000;
    }
    return static_cast<int32_t>(v);
}

} // namespace

void viewPlaceBall(ViewFields& view, int32_t index, bool fixedLine, int32_t cursorX, int32_t cursorY)
{
    if (index < 0 || index >= tableBalls) {
        return;
    }
    CBall& ball = view.m_balls[index];
    int32_t startX, startY;
    if (view.m_placeBlocked) {
        startX = view.m_placeBlockedX;
        startY = view.m_placeBlockedY;
    } else {
        startX = wholeUnits(ball.x);
        startY = wholeUnits(ball.y);
    }
    // Screen y grows downwards, table y upwards on the screen.
    int32_t y = startY + (view.m_lastMouseY - cursorY);
    int32_t x = startX + (cursorX - view.m_lastMouseX);
    const int32_t r = view.ballRadius;
    if (y <= r || y >= 500 - r || x <= r || x >= 1000 - r) {
        return;
    }
    if (fixedLine) {
        x = ballInHandLineX;
    }
    for (int32_t j = 0; j < tableBalls; ++j) {
        if (j == index) {
            continue;
        }
        const double ex = x - wholeUnits(view.m_balls[j].x);
        const double ey = y - wholeUnits(view.m_balls[j].y);
        if (std::sqrt(ex * ex + ey * ey) <= 2 * r) {
            view.m_placeBlocked = 1;
            view.m_placeBlockedX = x;
            view.m_placeBlockedY = y;
            return;
        }
    }
    view.m_placeBlocked = 0;
    ball.x = x;
    ball.y = y;
}

} // namespace billiards
