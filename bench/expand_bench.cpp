// Cost of expanding SZDD files against a plain memcpy of the expanded bytes
// (the least any pass that produces them can cost). Three kinds of content
// of 4 MB each: text that repeats (mostly back-references), noise (mostly
// literals) and a mix, each written by the suite's SZDD writer and
// expanded in memory with its length check; "vs_memcpy" is the ratio.
// Then the same files expanded from a file into a file, as the launcher
// expands what it downloads, against copying the expanded file
// ("vs_copy"): the decoder hands its output over a byte at a time, and
// the file's writes are what it costs beyond the memory pass.
#include "platform/expand/expand.h"
#include "platform/szdd/szdd_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kSize = 4u << 20;

std::vector<uint8_t> content(int kind)
{
    std::vector<uint8_t> out(kSize);
    uint32_t x = 99;
    std::string line = "character 17: cue, chalk and a steady hand\n";
    for (size_t i = 0; i < kSize; ++i) {
        x = x * 1103515245u + 12345u;
        uint8_t noise = static_cast<uint8_t>(x >> 23);
        uint8_t text = static_cast<uint8_t>(line[i % line.size()]);
        out[i] = kind == 0 ? text : kind == 1 ? noise : ((i / 256) % 2 ? text : noise);
    }
    return out;
}

void expandVsMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> original = content(static_cast<int>(state.range(0)));
    std::vector<uint8_t> packed = tools::writeSzdd(original.data(), original.size());
    std::vector<uint8_t> out, copy(original.size());
    double memcpySeconds = 0, expandSeconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        plat::expandBytes(packed.data(), packed.size(), out, kSize);
        benchmark::DoNotOptimize(out.data());
        expandSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), original.data(), original.size());
        benchmark::DoNotOptimize(copy.data());
        memcpySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
    double perIteration = memcpySeconds / static_cast<double>(state.iterations());
    state.counters["memcpy_us"] = perIteration * 1e6;
    state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(kSize);
    state.counters["vs_memcpy"] = memcpySeconds > 0 ? expandSeconds / memcpySeconds : 0;
}

BENCHMARK(expandVsMemcpy)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"text0_noise1_mix2"})->Unit(benchmark::kMillisecond);

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void expandFileVsCopy(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("expand-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> original = content(static_cast<int>(state.range(0)));
    writeBytes(dir / "temp.cab", tools::writeSzdd(original.data(), original.size()));
    writeBytes(dir / "plain", original);
    double copySeconds = 0, expandSeconds = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        plat::expandFile((dir / "temp.cab").string(), (dir / "out").string());
        expandSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        plat::expandFile((dir / "plain").string(), (dir / "copy").string());
        copySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
    state.counters["copy_us"] = copySeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["vs_copy"] = copySeconds > 0 ? expandSeconds / copySeconds : 0;
}

BENCHMARK(expandFileVsCopy)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"text0_noise1_mix2"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
