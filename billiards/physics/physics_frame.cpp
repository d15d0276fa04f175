/*
 * Advances the balls by a number of steps that grows as the frame rate falls, so that motion keeps
 * roughly the same pace on slow and fast machines. Each step moves the balls in play in index
 * order, gathers their contacts into one StepResult seen from the current ball, plays sounds and
 * hands the result to the host. Once the balls all count as stopped, m_mayShoot is set and the
 * shot is closed: a connected game may report the end, while practice re-racks, respots the cue
 * ball and updates the combo.
 */
#include "billiards/physics/physics_frame.h"

#include "billiards/physics/shot_rules.h"
#include "platform/encoding/cp949.h"

#include <cmath>

namespace billiards {

// At 60 frames per second 1000 / 60 x 0.8 is 13.3, so 13 steps run; the fraction is dropped, not
// carried over. At 1000 the quotient is 0.8 and no step runs.
int32_t physicsStepsPerFrame(float fps)
{
    // No frame rate measured yet (0, or not a number) gives no step.
    if (!(fps > 0.0f)) {
        return 0;
    }
    // Single precision, as every client computes it: 1000 / f x 0.8f.
    const float steps = 1000.0f / fps * 0.8f;
    if (!(steps >= 1.0f)) {
        return 0;
    }
    // An absurdly low rate is held to a count an int holds (a shot ends long before).
    if (!(steps < 1.0e9f)) {
        return 1000000000;
    }
    return static_cast<int32_t>(steps);
}

namespace {

// A contact sound's strength from the ball's speed after the step.
int32_t tenths(double speed) { return static_cast<int32_t>(speed * 10) * 10; }

int32_t clampVolume(int32_t v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

void practiceShotEnded(ViewFields& view, PhysicsHost& host)
{
    if (view.m_replayPanel && view.m_replayPlaying) {
        host.viewSetTimer(10, 500);
    }
    // A new rack once no object ball is left.
    bool objectBallLeft = false;
    for (int32_t i = 1; i < view.m_ballCount; ++i) {
        if (view.m_balls[i].inPlay) {
            objectBallLeft = true;
        }
    }
    // The count test keeps a table of one ball or none, which has no object ball to lose, from
    // being racked again after every shot.
    if (!objectBallLeft && view.m_ballCount > 1) {
        host.viewStartPractice();
    }
    CBall& cue = view.m_balls[0];
    if (!cue.inPlay) {
        // Spots the cue ball at rest on the ball-in-hand line, halfway up the 500-unit table.
        cue.x = 240.0;
        cue.y = 250.0;
        cue.speed = 0.0;
        cue.dirX = 0.0;
        cue.dirY = 0.0;
        cue.roll = 0.0;
        cue.sideSpin = 0.0;
        view.m_ballMoveMode = 1;
        host.viewTurnStarted();
        ballSetActive(cue);
    }

    const int32_t type = view.m_gameType;
    const int32_t n = viewShotResult(view).result;
    if (type == GameThreeBall || type == GameThreeBallGamble) {
        static const char* const lines[] = {" 쿠션을 치셨습니다 ", " 1가락을 치셨습니다 ", " 2가락을 치셨습니다 ",
                                            " 3가락을 치셨습니다 "};
        // Results of 4 and more share the last line: 2 picks lines[1], 7 picks lines[3].
        if (n >= 1) {
            host.frameAddChatLine(chatColourWhite, plat::cp949(lines[n >= 4 ? 3 : n - 1]));
        }
    }
    if (type == GameThreeBall || type == GameFourBall || type == GameFreePocket || type == GameThreeBallGamble) {
        if (n <= 0) {
            view.m_combo = 0;
        } else {
            if (type == GameFourBall) {
                view.m_combo += 1;
            } else if (type == GameThreeBallGamble) {
                view.m_combo += n >= 2 ? 2 : 1;
            } else {
                view.m_combo += n;
            }
            view.m_comboDisplay = 22.0f;
        }
    }
    host.viewInvalidate(415, 450, 515, 565);
}

void shotEnded(ViewFields& view, PhysicsHost& host)
{
    if (host.frameConnected() && !view.m_practice) {
        // Only the end of a relayed shot is reported: the server takes any
        // report as the end of the shot it relayed last.
        if (view.m_isPlayer && view.m_shotToReport) {
            host.viewSendShotEnd();
        }
        // Cleared whether or not a report went out, so a later end without a newly relayed shot
        // sends nothing.
        view.m_shotToReport = 0;
        if (view.m_userRecord.turnFlag) {
            view.m_ownTurn = 1;
        }
        return;
    }
    if (view.m_ownTurn && view.m_practice) {
        practiceShotEnded(view, host);
    }
}

} // namespace

void scenePhysicsFrame(ViewFields& view, PhysicsHost& host)
{
    const int32_t steps = physicsStepsPerFrame(view.m_fps);
    const int32_t count = view.m_ballCount < tableBalls ? view.m_ballCount : tableBalls;
    const int32_t cue = view.m_currentBall;
    for (int32_t k = 0; k < steps; ++k) {
        StepResult step;
        int32_t stopped = 0;
        bool ballSound = false, cushionSound = false;
        int32_t ballVolume = 0, cushionVolume = 0;
        for (int32_t i = 0; i < count; ++i) {
            CBall& ball = view.m_balls[i];
            if (!ball.inPlay) {
                stopped += 1;
                continue;
            }
            const StepResult r = ball.ballStep(view.m_gameType, view.m_balls, view.ballRadius);
            stopped += r.stopped;
            if (r.pocketed[0]) {
                step.pocketed[i] = 1;
                ballClearActive(ball);
                ballStopMotion(ball);
                host.viewPlaySound(SoundPocket, 100);
            }
            if (i == cue) {
                step.cushionHits = r.cushionHits;
                for (int32_t j = 0; j < tableBalls; ++j) {
                    step.hitBall[j] |= r.hitBall[j];
                }
            } else if (r.hitBall[cue]) {
                // A contact can turn up in the other ball's step; it is entered as the current
                // ball's hit on ball i, the same slot its own step would fill.
                step.hitBall[i] = 1;
            }
            if (!ballSound) {
                for (int32_t j = 0; j < count; ++j) {
                    if (r.hitBall[j]) {
                        ballSound = true;
                        ballVolume = clampVolume(tenths(ball.speed));
                        break;
                    }
                }
            }
            if (!cushionSound && r.cushionHits > 0) {
                cushionSound = true;
                int32_t v = tenths(ball.speed);
                if (ball.speed != 0.0) {
                    // Dividing by the speed undoes its scaling and leaves only the truncation:
                    // 0.57 gives 50, then 50 / 0.57 = 87. A speed below 0.1 gives 0.
                    v = static_cast<int32_t>(v / ball.speed);
                }
                cushionVolume = clampVolume(v);
            }
            if (ballSound) {
                host.viewPlaySound(ballVolume > 30 ? SoundBallHard : SoundBallSoft, 100);
            }
            if (cushionSound) {
                host.viewPlaySound(cushionVolume > 50 ? SoundCushionHard : SoundCushionSoft, cushionVolume);
            }
        }
        // Comes before the rest check, so the last step's events reach the host before shotEnded
        // runs.
        host.viewCountShotEvent(step);
        if (stopped < count) {
            view.m_mayShoot = 0;
            continue;
        }
        view.m_mayShoot = 1;
        shotEnded(view, host);
        // Drops the frame's remaining steps; running on would find the balls still at rest and end
        // the same shot again.
        return;
    }
}

} // namespace billiards
