/*
 * Ranks the balls by distance from the eye with a selection sort over distances computed once,
 * writing ball indexes and leaving the balls where they are.
 */
#include "billiards/physics/draw_order.h"

#include <cmath>

namespace billiards {

void viewSortBallsByDistance(ViewFields& view)
{
    const int32_t count = view.m_ballCount < tableBalls ? (view.m_ballCount < 0 ? 0 : view.m_ballCount) : tableBalls;
    double distance[tableBalls];
    bool taken[tableBalls] = {};
    for (int32_t i = 0; i < count; ++i) {
        const double ez = view.m_eye.z - view.m_balls[i].y * sceneUnitsPerTableUnit;
        const double ex = view.m_eye.x - view.m_balls[i].x * sceneUnitsPerTableUnit;
        distance[i] = std::sqrt(ez * ez + ex * ex);
    }
    for (int32_t slot = 0; slot < count; ++slot) {
        int32_t best = -1;
        for (int32_t i = 0; i < count; ++i) {
            // The strict comparison keeps equal distances in index order: distances 5, 9, 9 give
            // the order 1, 2, 0.
            if (!taken[i] && (best < 0 || distance[i] > distance[best])) {
                best = i;
            }
        }
        taken[best] = true;
        view.m_drawOrder[slot] = static_cast<int8_t>(best);
    }
}

} // namespace billiards
