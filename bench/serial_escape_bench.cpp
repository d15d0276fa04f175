// Cost of the dial-up link's coding: serialEncode and SerialDecoder::decode
// over 64 KiB of portal-like bytes (a mix of text, small integers and
// double-byte characters, so every coding range occurs), in the pieces the
// launcher uses. Each is read against a plain memcpy of the same bytes
// ("vs_memcpy"); the copy's own time is "memcpy_us".
#include "launcher/protocol/serial_escape.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> makeInput()
{
    std::vector<uint8_t> bytes(65536);
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

double memcpySeconds(const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> target(input.size());
    constexpr int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(target.data(), input.data(), input.size());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(target.data());
    return took.count() / rounds;
}

template <typename Pass>
void measure(benchmark::State& state, const std::vector<uint8_t>& input, Pass pass)
{
    const double copy = memcpySeconds(input);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        pass();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["vs_memcpy"] = took.count() / double(state.iterations()) / copy;
    state.counters["memcpy_us"] = copy * 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BM_SerialEncode(benchmark::State& state)
{
    const std::vector<uint8_t> input = makeInput();
    std::vector<uint8_t> area(2 * launcher::kSerialEncodePiece);
    size_t total = 0;
    measure(state, input, [&] {
        for (size_t at = 0; at < input.size(); at += launcher::kSerialEncodePiece)
            total += launcher::serialEncode(input.data() + at, launcher::kSerialEncodePiece, area.data());
        benchmark::DoNotOptimize(area.data());
    });
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SerialEncode);

void BM_SerialDecode(benchmark::State& state)
{
    const std::vector<uint8_t> plain = makeInput();
    std::vector<uint8_t> coded(2 * plain.size());
    coded.resize(launcher::serialEncode(plain.data(), plain.size(), coded.data()));
    std::vector<uint8_t> area(launcher::kSerialDecodePiece);
    launcher::SerialDecoder decoder;
    size_t total = 0;
    // Read against a copy of the plain bytes it gives back.
    measure(state, plain, [&] {
        for (size_t at = 0; at < coded.size(); at += launcher::kSerialDecodePiece) {
            size_t n = std::min(launcher::kSerialDecodePiece, coded.size() - at);
            total += decoder.decode(coded.data() + at, n, area.data());
        }
        benchmark::DoNotOptimize(area.data());
    });
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SerialDecode);

} // namespace

BENCHMARK_MAIN();
