/*
 * Turns a mouse drag into a hit point on the cue ball and selects the stroke factors that go with
 * it. viewHandicapScale limits the drag to a circle, stores offset and hit point in the view, then
 * stores the factors strokeFactorsForLevel finds for the user's level.
 */
#include "billiards/physics/stroke_factors.h"

#include <cmath>

namespace billiards {

StrokeFactors strokeFactorsForLevel(int32_t level)
{
    struct Row {
        int32_t level;
        StrokeFactors factors;
    };
    static const Row rows[] = {
        {30, {0.9f, 0.4f, 0.3f}},     {50, {0.93f, 0.4f, 0.4f}},    {80, {0.94f, 0.4f, 0.5f}},
        {100, {0.96f, 0.4f, 0.6f}},   {120, {0.98f, 0.4f, 0.7f}},   {150, {1.0f, 0.6f, 0.8f}},
        {200, {1.02f, 0.6f, 0.9f}},   {250, {1.025f, 0.6f, 0.95f}}, {300, {1.03f, 0.6f, 0.98f}},
        {400, {1.035f, 0.8f, 1.0f}},  {500, {1.04f, 0.8f, 1.02f}},  {700, {1.045f, 0.8f, 1.03f}},
        {1000, {1.05f, 0.8f, 1.05f}},
    };
    // Only an exact level matches, with no interpolation: 110 falls between two rows and gets the
    // values after the loop.
    for (const Row& row : rows) {
        if (row.level == level) {
            return row.factors;
        }
    }
    return {1.0f, 0.8f, 1.0f};
}

void viewHandicapScale(ViewFields& view, int32_t mouseX, int32_t mouseY, int32_t pressX, int32_t pressY,
                       int32_t startOffsetX, int32_t startOffsetY)
{
    double dx = mouseX + startOffsetX - pressX;
    double dy = mouseY + startOffsetY - pressY;
    const double m = std::sqrt(dx * dx + dy * dy);
    // Scaling both parts keeps the direction. A drag of (60, 80) has m = 100 and scale 0.43,
    // giving (25.8, 34.4). The division runs only for m above 43, so m is not zero.
    if (m > hitPointRadius) {
        const double scale = hitPointRadius / m;
        dx = dx * scale;
        dy = dy * scale;
    }
    // The cast cuts toward zero, which keeps the point inside the circle: (25, 34) here, so the
    // hit point is (70, 79).
    view.m_spinOffsetX = static_cast<int32_t>(dx);
    view.m_spinOffsetY = static_cast<int32_t>(dy);
    view.m_hitX = view.m_spinOffsetX + hitPointCentre;
    view.m_hitY = view.m_spinOffsetY + hitPointCentre;
    view.m_pull = 0;

    // Fifteen-ball and nine-ball keep these neutral factors whatever the level.
    StrokeFactors f{1.0f, 1.0f, 1.0f};
    if (view.m_gameType != GameFifteen && view.m_gameType != GameNine) {
        f = strokeFactorsForLevel(view.m_userRecord.levelFor(view.m_gameType));
    }
    view.m_powerFactor = f.power;
    view.m_sideSpinFactor = f.sideSpin;
    view.m_vertSpinFactor = f.vertSpin;
}

} // namespace billiards
