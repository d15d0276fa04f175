/*
 * Plays one shot to its end and reports the outcome. simulateShot fills a local ViewFields,
 * strikes the cue ball and calls scenePhysicsFrame until m_mayShoot turns 1 or the step bound is
 * reached. SimulationHost receives the events of each step, passes them to the shot rules and, on
 * request, mixes the state into a Digest; its other callbacks do nothing. The view must be set up
 * and its counters reset before the strike.
 */
#include "billiards/physics/shot_simulation.h"

#include "billiards/physics/aim.h"
#include "billiards/physics/physics_frame.h"
#include "billiards/physics/shot_rules.h"

#include <cstring>

namespace billiards {

namespace {

// FNV-1a over the values' 64-bit patterns, one word at a time.
class Digest {
public:
    // Hashing the bit pattern makes even 0.0 and -0.0 differ, which a comparison of values would
    // miss.
    void add(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        mix(bits);
    }
    // The unsigned cast stops sign extension: -1 is mixed as 0x00000000FFFFFFFF.
    void add(int32_t value) { mix(static_cast<uint32_t>(value)); }
    uint64_t value() const { return hash_; }

private:
    void mix(uint64_t word) { hash_ = (hash_ ^ word) * 0x100000001B3ull; }
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// A connected player's client that shoots: it counts the events and ends
// the shot as the view does, and keeps the digest of every step.
class SimulationHost final : public PhysicsHost {
public:
    SimulationHost(ViewFields& view, bool digestSteps) : withDigest(digestSteps), view_(view) {}

    bool frameConnected() const override { return true; }
    void viewPlaySound(int32_t, int32_t) override {}
    void viewCountShotEvent(const StepResult& step) override
    {
        // The qualifier is needed: the plain name would find this member function, which takes
        // other arguments.
        billiards::viewCountShotEvent(view_, step);
        // Counted before the early return, since the step bound must also work with the digest
        // off.
        steps += 1;
        if (!withDigest) {
            return;
        }
        // The order and the set of these values define the digest; changing either invalidates
        // every digest stored as an expectation.
        for (const CBall& b : view_.m_balls) {
            digest.add(b.inPlay);
            digest.add(b.x);
            digest.add(b.y);
            digest.add(b.speed);
            digest.add(b.dirX);
            digest.add(b.dirY);
            digest.add(b.roll);
            digest.add(b.rollDirX);
            digest.add(b.rollDirY);
            digest.add(b.sideSpin);
        }
        digest.add(step.stopped);
        for (int32_t j = 0; j < tableBalls; ++j) {
            digest.add(step.hitBall[j]);
            digest.add(step.pocketed[j]);
        }
        digest.add(step.cushionHits);
    }
    void viewSendShotEnd() override {}
    void frameAddChatLine(uint32_t, const std::string&) override {}
    void viewSetTimer(int32_t, uint32_t) override {}
    void viewStartPractice() override {}
    void viewTurnStarted() override {}
    void viewInvalidate(int32_t, int32_t, int32_t, int32_t) override {}

    const bool withDigest;
    int64_t steps = 0;
    Digest digest;

private:
    ViewFields& view_;
};

} // namespace

ShotOutcome simulateShot(const ShotSetup& setup, int64_t stepBound, bool digestSteps)
{
    ViewFields view;
    view.m_gameType = setup.gameType;
    view.ballRadius = setup.ballRadius > 0 ? setup.ballRadius : ballRadiusFor(setup.gameType);
    view.m_ballCount = ballCountFor(setup.gameType);
    // Any value but 1 selects ball 0.
    view.m_currentBall = setup.cueBall == 1 ? 1 : 0;
    view.m_isPlayer = 1;
    for (int32_t i = 0; i < tableBalls; ++i) {
        CBall& b = view.m_balls[i];
        ballInit(b);
        b.kind = setup.gameType;
        b.inPlay = setup.balls[i].inPlay ? 1 : 0;
        b.x = setup.balls[i].x;
        b.y = setup.balls[i].y;
    }
    viewResetShotEvents(view);
    view.cueBall().ballStrike(aimToTable(setup.aimX), aimToTable(setup.aimY), setup.power, setup.sideAngle,
                              setup.vertAngle);
    // The loop below runs while this is 0 and relies on the physics frame to set it to 1 at rest.
    view.m_mayShoot = 0;
    view.m_shotToReport = 1;

    // 40 frames a second: 20 steps a frame, as a client at that rate runs them.
    view.m_fps = 40.0f;
    SimulationHost host(view, digestSteps);
    // The bound is tested between frames, so a run can pass it by part of a frame: at 20 steps a
    // frame, a bound of 30 ends at 40 unless the balls rest sooner.
    while (view.m_mayShoot == 0 && host.steps < stepBound) {
        scenePhysicsFrame(view, host);
    }

    ShotOutcome out;
    out.finished = view.m_mayShoot == 1;
    out.steps = host.steps;
    // Without digestSteps this is just the hash's starting value.
    out.digest = host.digest.value();
    // Needs the view in its final state, because the nine-ball rule also looks at which balls are
    // still in play.
    ShotResult result = viewShotResult(view);
    out.result = result.result;
    out.pocketTexts = std::move(result.pocketTexts);
    for (int32_t i = 0; i < tableBalls; ++i) {
        out.balls[i] = view.m_balls[i];
    }
    return out;
}

} // namespace billiards
