// Cost of one whole poker room frame in the middle of a hand, for the
// six-seat and the five-seat room (which adds its info panel): the board, the
// chat pane, every seat with its texts, avatar and cards, the own hand's
// name, the bet labels, the pot and call digits, the own turn's buttons, the
// chat line, and the copy into the main window. The frame is read against
// the 2D clients' 71 ms tick ("ratio_to_tick": the share of one tick a frame
// takes) and against a plain memcpy of the 788 x 572 frame ("vs_memcpy"; the
// copy's own time is "memcpy_us"). The console shows small ratios with SI
// prefixes: "20m" is 0.020, a fiftieth of the tick. The Go-Stop room's frame
// mid-hand, with cards in flight, is read against the same yardsticks.
#include "bench/frame_yardsticks.h"
#include "bench/stage_cache.h"
#include "bench/gostop_room_stage.h"
#include "gostop/room/gostop_room.h"
#include "testsupport/roomstage/poker_room_stage.h"
#include "poker/room/poker_room.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// One stage at a time: the stages share the program's current records.
std::unique_ptr<poker::PokerRoomStage>& currentStage()
{
    static std::unique_ptr<poker::PokerRoomStage> stage;
    return stage;
}

poker::PokerRoomStage* stageFor(const poker::PokerRoomConfig& config, benchmark::State& state)
{
    return bench::stageFor(currentStage(), config, &poker::PokerRoomStage::config, state);
}

using bench::measureFrame;

// The yardstick itself, as the blitter benchmarks measure it.
void BM_FrameMemcpy788x572(benchmark::State& state)
{
    std::vector<uint16_t> source(bench::framePixels, 0x1234), target(bench::framePixels);
    measureFrame(state, [&] {
        std::memcpy(target.data(), source.data(), bench::frameBytes);
        benchmark::DoNotOptimize(target.data());
    });
}

void roomFrame(benchmark::State& state, const poker::PokerRoomConfig& config)
{
    if (!stageFor(config, state))
        return;
    // The first frame fills the avatar cache; the client pays it once.
    poker::pokerRoomDraw();
    measureFrame(state, [] { poker::pokerRoomDraw(); });
}

void BM_PokerRoomFrameSixSeats(benchmark::State& state) { roomFrame(state, poker::sixSeatConfig()); }
void BM_PokerRoomFrameFiveSeats(benchmark::State& state) { roomFrame(state, poker::fiveSeatConfig()); }

// The Go-Stop room mid-hand with cards in flight; each frame starts its
// flights over (a copy of some 30 KB, included in the figure).
void BM_GostopRoomFrameMidHand(benchmark::State& state)
{
    currentStage().reset();
    std::unique_ptr<bench::GostopRoomStage> stage;
    try {
        stage = std::make_unique<bench::GostopRoomStage>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!stage->failure().empty()) {
        state.SkipWithError(stage->failure().c_str());
        return;
    }
    gostop::gsDrawRoom();
    measureFrame(state, [&] {
        stage->restartFlights();
        gostop::gsDrawRoom();
    });
}

} // namespace

BENCHMARK(BM_FrameMemcpy788x572);
BENCHMARK(BM_PokerRoomFrameSixSeats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PokerRoomFrameFiveSeats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GostopRoomFrameMidHand)->Unit(benchmark::kMicrosecond);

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
