#pragma once
// What the cue ball did during a shot and what the shot scored, by the rules
// of each game type. The counters live in the view (m_shotCounters).
#include "billiards/services/view_services.h"

#include <vector>

namespace billiards {

void viewResetShotEvents(ViewFields& view);
// Adds one physics step's events (hitBall: the cue ball touched ball j;
// cushionHits: the cue ball's cushion contacts; pocketed: by ball).
void viewCountShotEvent(ViewFields& view, const StepResult& step);

struct ShotResult {
    int32_t result = 0;  // 0 or less: the shot scored nothing
    // Fifteen-ball: the numbers of the pocketed object balls, ascending; the
    // view sends one pocket text for each before the shot's end.
    std::vector<int32_t> pocketTexts;
};

ShotResult viewShotResult(const ViewFields& view);

} // namespace billiards
