#pragma once
// What the cost of a 2D frame is read against: the plain memory copy of the
// clients' 788 x 572 16-bit frame (the least any pass over the whole frame
// can cost) and the 71 ms tick in which a client draws one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

constexpr int32_t frameWidth = 788;
constexpr int32_t frameHeight = 572;
constexpr std::size_t framePixels = std::size_t(frameWidth) * frameHeight;
constexpr std::size_t frameBytes = framePixels * 2;
constexpr double tickSeconds = 0.071;

// Seconds per memcpy of one frame, measured once per program.
inline double frameMemcpySeconds()
{
    static const double seconds = [] {
        std::vector<uint16_t> a(framePixels, 1), b(framePixels);
        constexpr int rounds = 300;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            std::memcpy(b.data(), a.data(), frameBytes);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(b.data());
        return took.count() / rounds;
    }();
    return seconds;
}

// Runs `body` as the benchmark's loop and reports one pass against a tick
// of `tick` seconds ("ratio_to_tick": the share of one tick it takes) and
// against the frame copy ("vs_memcpy"; the copy's own time is "memcpy_us").
template <typename Body>
void measureFrame(benchmark::State& state, Body body, double tick = tickSeconds)
{
    const double memcpySeconds = frameMemcpySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double seconds = took.count() / double(state.iterations());
    state.counters["ratio_to_tick"] = seconds / tick;
    state.counters["vs_memcpy"] = seconds / memcpySeconds;
    state.counters["memcpy_us"] = memcpySeconds * 1e6;
    state.SetItemsProcessed(state.iterations());
}

} // namespace bench
