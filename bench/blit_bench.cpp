// Cost of the 2D blitters on a full 788 x 572 frame, each shown beside a
// plain memory copy of the frame (the "vs_memcpy" counter): the copy is the
// physical limit of any blit of that many bytes. The clipped mixing blitters
// are also read against the clipped opaque blit of the same frame
// ("vs_opaque"): what mixing costs over copying.
#include "bench/frame_yardsticks.h"
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "platform/assetio/asset_writers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t W = bench::frameWidth;
constexpr int32_t H = bench::frameHeight;
constexpr std::size_t frameBytes = bench::frameBytes;

// Runs `body` as the benchmark loop and reports its time per frame relative
// to the memcpy figure.
template <typename Body>
void measure(benchmark::State& state, Body body)
{
    const double baseline = bench::frameMemcpySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["vs_memcpy"] = took.count() / double(state.iterations()) / baseline;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes));
}

struct Stage {
    fw2d::WorkPool pool;
    fw2d::BoardImage board;
    fw2d::SpriteSet sprites;
    Stage()
    {
        if (!fw2d::displayInit(1, W, H, 3) || !fw2d::poolCreate(pool, 8u << 20))
            std::abort();
        const std::vector<uint16_t> picture(std::size_t(W) * H, assets::rgb565(90, 140, 200));
        const auto img = assets::encodeImage(W, H, 0, {picture});
        // A full-frame sprite with a colour key cut into runs: 24 pixels
        // covered, 8 transparent, shifted every row.
        assets::SpriteFrameImage frame(W, H, 0, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((x + y) % 32 < 24)
                    frame.set(x, y, assets::rgb565(uint8_t(x), uint8_t(y), 77));
        const auto spr = assets::encodeSprite({frame});
        if (!fw2d::imageLoadBytes(board, img.data(), img.size(), 0, &pool) ||
            !fw2d::spriteSetLoadBytes(sprites, spr.data(), spr.size(), pool))
            std::abort();
    }
};

Stage& stage()
{
    static Stage s;
    return s;
}

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint16_t> source(std::size_t(W) * H, 0x1234);
    stage();
    uint16_t* target = fw2d::drawTarget().pixels;
    measure(state, [&] { std::memcpy(target, source.data(), frameBytes); });
}

void BM_ImageBlit(benchmark::State& state)
{
    Stage& s = stage();
    measure(state, [&] { fw2d::imageBlit(s.board); });
}

void BM_SpriteBlitColourKeyed(benchmark::State& state)
{
    Stage& s = stage();
    measure(state, [&] { fw2d::spriteDraw(s.sprites, 0, 0, 0); });
}

// Seconds per clipped opaque blit of the full-frame sprite, measured once.
double opaqueClippedSeconds()
{
    static const double seconds = [] {
        Stage& s = stage();
        fw2d::spriteClipRect() = {0, 0, W, H};
        constexpr int rounds = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            fw2d::spriteDrawClipped(s.sprites, 0, 0, 0);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / rounds;
    }();
    return seconds;
}

// As measure, with the clipped opaque blit as a second yardstick.
template <typename Body>
void measureMix(benchmark::State& state, Body body)
{
    const double opaque = opaqueClippedSeconds();
    fw2d::spriteClipRect() = {0, 0, W, H};
    const auto start = std::chrono::steady_clock::now();
    measure(state, body);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["vs_opaque"] = took.count() / double(state.iterations()) / opaque;
}

void BM_SpriteClippedOpaque(benchmark::State& state)
{
    Stage& s = stage();
    measureMix(state, [&] { fw2d::spriteDrawClipped(s.sprites, 0, 0, 0); });
}

void BM_SpriteClippedHalf(benchmark::State& state)
{
    Stage& s = stage();
    measureMix(state, [&] { fw2d::spriteDrawHalfClipped(s.sprites, 0, 0, 0); });
}

// Level 8 and 24 are the two steps of a fading picture.
void BM_SpriteClippedLevel(benchmark::State& state)
{
    Stage& s = stage();
    const int32_t level = int32_t(state.range(0));
    measureMix(state, [&] { fw2d::spriteDrawLevelClipped(s.sprites, 0, 0, 0, level); });
}

void BM_SpriteClippedBlendAdd(benchmark::State& state)
{
    Stage& s = stage();
    measureMix(state, [&] { fw2d::spriteDrawBlendClipped(s.sprites, 0, 0, 0, fw2d::BlendAdd); });
}

void BM_BlendRectHalfFullFrame(benchmark::State& state)
{
    stage();
    measure(state, [] { fw2d::blendRect(0, 0, W - 1, H - 1, 0x0842); });
}

} // namespace

BENCHMARK(BM_FrameMemcpy);
BENCHMARK(BM_ImageBlit);
BENCHMARK(BM_SpriteBlitColourKeyed);
BENCHMARK(BM_BlendRectHalfFullFrame);
BENCHMARK(BM_SpriteClippedOpaque);
BENCHMARK(BM_SpriteClippedHalf);
BENCHMARK(BM_SpriteClippedLevel)->Arg(8)->Arg(24);
BENCHMARK(BM_SpriteClippedBlendAdd);
BENCHMARK_MAIN();
