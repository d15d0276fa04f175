// The billiards physics: a fifteen-ball break from the strike until every
// ball rests, read against the 10 ms it may take ("ratio_to_goal"; below 1
// meets it), and the physics steps a second with all 16 balls moving, read
// against the 800 steps a second of frame time that a shot needs
// ("vs_real_time": how many times faster than the table plays it).
#include "billiards/physics/shot_simulation.h"
#include "billiards/services/view_services.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double breakGoalSeconds = 0.010;
constexpr double stepsPerSecondOfPlay = 800.0;

// The fifteen-ball rack with a fixed order, the cue ball struck full power
// at the apex ball.
billiards::ShotSetup fifteenBreak()
{
    static const double slots[15][2] = {{750, 250}, {772, 238}, {772, 262}, {794, 226}, {794, 250},
                                        {794, 274}, {816, 214}, {816, 238}, {816, 262}, {816, 286},
                                        {838, 202}, {838, 226}, {838, 250}, {838, 274}, {838, 298}};
    static const int numbers[15] = {1, 9, 2, 8, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    billiards::ShotSetup s;
    s.gameType = billiards::GameFifteen;
    s.balls[0] = {1, 250, 250};
    for (int k = 0; k < 15; ++k) {
        s.balls[numbers[k]] = {1, slots[k][0], slots[k][1]};
    }
    s.aimX = 468.75f;  // (750, 250) in table units
    s.aimY = 156.25f;
    s.power = 1050;
    return s;
}

void BM_FifteenBallBreakToRest(benchmark::State& state)
{
    const billiards::ShotSetup setup = fifteenBreak();
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const billiards::ShotOutcome out = billiards::simulateShot(setup, billiards::defaultShotStepBound, false);
        steps = out.steps;
        benchmark::DoNotOptimize(out.balls[0].x);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double seconds = took.count() / double(state.iterations());
    state.counters["break_ms"] = seconds * 1e3;
    state.counters["ratio_to_goal"] = seconds / breakGoalSeconds;
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_FifteenBallBreakToRest)->Unit(benchmark::kMillisecond);

// Sixteen balls rolling apart on the pocket table, well away from each other
// and the cushions, so that every step moves all of them and tests every pair.
void BM_StepsWithSixteenBallsMoving(benchmark::State& state)
{
    billiards::ViewFields view;
    view.m_gameType = billiards::GameFreePocket;
    view.ballRadius = 12;
    auto rack = [&view] {
        for (int i = 0; i < billiards::tableBalls; ++i) {
            billiards::CBall& b = view.m_balls[i];
            billiards::ballInit(b);
            b.kind = billiards::GameFreePocket;
            b.x = 200 + (i % 4) * 200;
            b.y = 100 + (i / 4) * 100;
            b.speed = b.roll = 0.05;
            b.dirX = b.rollDirX = (i % 2) ? 0.6 : -0.6;
            b.dirY = b.rollDirY = (i % 3) ? 0.8 : -0.8;
        }
    };
    rack();
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (steps % 500 == 0) {
            rack();
        }
        for (int i = 0; i < billiards::tableBalls; ++i) {
            billiards::StepResult r = view.m_balls[i].ballStep(view.m_gameType, view.m_balls, view.ballRadius);
            benchmark::DoNotOptimize(r);
        }
        ++steps;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double stepsPerSecond = double(steps) / took.count();
    state.counters["steps_per_s"] = stepsPerSecond;
    state.counters["vs_real_time"] = stepsPerSecond / stepsPerSecondOfPlay;
}
BENCHMARK(BM_StepsWithSixteenBallsMoving);

} // namespace

BENCHMARK_MAIN();
