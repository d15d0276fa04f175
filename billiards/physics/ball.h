#pragma once
// One ball of the table and the events of one physics step.
//
// Every client in a room runs the same shot from the same start, and only the
// shooter reports the outcome: each formula below is evaluated in the order
// written, in IEEE double rounded to nearest, with the literal constants, so
// that every client gets the same bits (see physics_math.h for sin, cos and
// atan).
#include <cstdint>

namespace billiards {

constexpr int32_t tableBalls = 16;

// Table units: x 0..1000, y 0..500 inside the cushions.
constexpr double tableLength = 1000.0;
constexpr double tableWidth = 500.0;

// Events of one step. As ballStep's result it tells what one ball did
// (pocketed[0] only); the physics frame accumulates one per step for the view
// with hitBall[i] and pocketed[i] indexed by ball.
struct StepResult {
    int32_t stopped = 0;          // the ball was at rest at the start of the step
    int32_t reserved[3] = {};
    int32_t hitBall[tableBalls] = {};
    int32_t cushionHits = 0;
    int32_t pocketed[tableBalls] = {};
};

inline void stepResultClear(StepResult& r) { r = StepResult{}; }

struct CBall {
    int32_t inPlay = 1;     // 0 once pocketed
    double sideSpin = 0.0;  // sign gives the side
    double x = 0.0, y = 0.0;
    double speed = 0.0;     // the centre moves speed x 5/3 table units per step
    double dirX = 0.0, dirY = 0.0;          // unit direction of motion, or (0, 0)
    double roll = 0.0;                      // follow or draw the cloth pulls towards
    double rollDirX = 0.0, rollDirY = 0.0;  // unit direction of the roll
    int32_t kind = 2;       // the game type whose cushions apply to this ball

    // One time step of this ball, one of `balls` (the view's 16).
    StepResult ballStep(int32_t gameType, CBall* balls, int32_t ballRadius);
    // The cue strikes this ball towards the aim point (table units).
    void ballStrike(float aimX, float aimY, int32_t power, double sideAngle, double vertAngle);
    // Carom table: side 0 left, 1 right, 2 top (y small), 3 bottom.
    void ballCushionRebound(int32_t side, int32_t gameType);
    // Pocket table; the ball runs on untouched in a pocket mouth. Returns 0.
    int32_t ballPocketTableRebound(int32_t side, int32_t ballRadius);
    // 1 when the top (bottom) cushion turns the ball at its x, 0 in a mouth.
    int32_t pocketTopCushionApplies(int32_t ballRadius) const;
    int32_t pocketBottomCushionApplies(int32_t ballRadius) const;
    // 1 when the two balls were closing and exchanged their normal motion.
    int32_t ballCollide(CBall& other, double d2, int32_t otherIndex);
};

// A fresh ball (in play, kind 2, at rest) that keeps its position.
void ballInit(CBall& ball);
inline void ballSetActive(CBall& ball) { ball.inPlay = 1; }
inline void ballClearActive(CBall& ball) { ball.inPlay = 0; }
// Speed, both directions, roll and side spin to zero; the position stays.
void ballStopMotion(CBall& ball);

} // namespace billiards
