// Cost of the puzzle room's drawing in the middle of a game, for both
// clients: the whole frame (the board image, the chat pane, every seat's
// panel and board, the falling and next piece, item slots, gauge, icons,
// the moving pictures, the copy into the window) and a typical tick of the
// own play (the own board redrawn and presented, then one frame of the
// animation layer with six items in flight, a shield mark and three
// numbers). Each is read against the puzzle clients' 62 ms tick
// ("ratio_to_tick": the share of one tick it takes) and against a plain
// memcpy of the 788 x 572 frame ("vs_memcpy"; the copy's own time is
// "memcpy_us"). The console shows small ratios with SI prefixes: "20m" is
// 0.020, a fiftieth of the tick.
#include "bench/frame_yardsticks.h"
#include "bench/stage_cache.h"
#include "bench/puzzle_room_stage.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/draw/partial_redraws.h"
#include "puzzle/draw/room_draw.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// The puzzle clients tick every 62 ms (the other 2D clients every 71).
constexpr double puzzleTickSeconds = 0.062;

// One stage at a time: the stages share the program's current records.
std::unique_ptr<bench::PuzzleRoomStage>& currentStage()
{
    static std::unique_ptr<bench::PuzzleRoomStage> stage;
    return stage;
}

bench::PuzzleRoomStage* stageFor(const puzzle::PuzzleVariant& variant, benchmark::State& state)
{
    return bench::stageFor(currentStage(), variant, &bench::PuzzleRoomStage::variant, state);
}

void wholeFrame(benchmark::State& state, const puzzle::PuzzleVariant& variant)
{
    bench::PuzzleRoomStage* stage = stageFor(variant, state);
    if (!stage)
        return;
    const puzzle::PuzzleScene& scene = puzzle::puzzleRoomContext().scene;
    // The first frame fills the avatar cache; the client pays it once.
    puzzle::puzzleRoomDraw(scene);
    bench::measureFrame(
        state,
        [&] {
            stage->restartAnimations();
            puzzle::puzzleRoomDraw(scene);
        },
        puzzleTickSeconds);
}

void ownPlayTick(benchmark::State& state, const puzzle::PuzzleVariant& variant)
{
    bench::PuzzleRoomStage* stage = stageFor(variant, state);
    if (!stage)
        return;
    const puzzle::PuzzleScene& scene = puzzle::puzzleRoomContext().scene;
    puzzle::puzzleRoomDraw(scene);
    bench::measureFrame(
        state,
        [&] {
            stage->restartAnimations();
            puzzle::redrawOwnBoard(scene);
            puzzle::drawAnimationLayer(scene);
        },
        puzzleTickSeconds);
}

void BM_PuzzleRoomFrameBeadfall(benchmark::State& state) { wholeFrame(state, puzzle::beadfallVariant()); }
void BM_PuzzleOwnPlayTickBeadfall(benchmark::State& state) { ownPlayTick(state, puzzle::beadfallVariant()); }
void BM_PuzzleRoomFrameHexa(benchmark::State& state) { wholeFrame(state, puzzle::hexaVariant()); }
void BM_PuzzleOwnPlayTickHexa(benchmark::State& state) { ownPlayTick(state, puzzle::hexaVariant()); }

} // namespace

BENCHMARK(BM_PuzzleRoomFrameBeadfall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleOwnPlayTickBeadfall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleRoomFrameHexa)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzleOwnPlayTickHexa)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Headless and silent, before anything of the toolkit or the sound
    // library starts.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The room goes before the toolkit's statics do.
    currentStage().reset();
    benchmark::Shutdown();
    return 0;
}
