#pragma once
// One whole shot from its start: the balls placed, the cue ball struck, the
// physics frames run until every ball rests. The client runs the same steps
// frame by frame; the fake server and the tools run them here, and get the
// same bits.
#include "billiards/physics/ball.h"
#include "billiards/physics/game_type.h"

#include <cstdint>
#include <vector>

namespace billiards {

struct ShotBall {
    int32_t inPlay = 0;
    double x = 0.0, y = 0.0;
};

// A shot as the shot message carries it: the aim point in scene units.
struct ShotSetup {
    int32_t gameType = 0;
    int32_t cueBall = 0;     // 0 or 1
    int32_t ballRadius = 0;  // 0: the radius the login gives the game type
    ShotBall balls[tableBalls];
    float aimX = 0.0f, aimY = 0.0f;
    int32_t power = 0;
    double sideAngle = 0.0, vertAngle = 0.0;
};

struct ShotOutcome {
    bool finished = false;  // every ball came to rest within the step bound
    int64_t steps = 0;      // physics steps run, the all-at-rest step included
    uint64_t digest = 0;    // of every ball's state and the events after every step (when asked for)
    int32_t result = 0;     // the shot result of the game type
    std::vector<int32_t> pocketTexts;
    CBall balls[tableBalls];
};

// Long enough for any shot the strike can give.
constexpr int64_t defaultShotStepBound = 200000;

ShotOutcome simulateShot(const ShotSetup& setup, int64_t stepBound = defaultShotStepBound, bool digestSteps = true);

} // namespace billiards
