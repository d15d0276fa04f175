// Cost of the launcher's reassembly of the portal stream: a stream of
// messages of mixed sizes (a few bytes to near the 8192 limit), handed to the
// receive area in chunks of 1, 64, 1500 and 4096 bytes (the socket's slices),
// every message copied out and dispatched to a reader. It is read against a
// plain memcpy of the same bytes ("vs_memcpy"), the least any pass over the
// stream can cost; the copy's own time per stream is "memcpy_us".
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/receive_area.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> makeStream()
{
    std::vector<uint8_t> stream;
    const size_t payloads[] = {0, 1, 2, 11, 40, 300, 1500, 8188};
    for (int round = 0; round < 16; ++round)
        for (size_t payload : payloads) {
            launcher::CPortalPacket p;
            p.packetBegin(launcher::SV_GAME_INFO);
            std::vector<uint8_t> bytes(payload, static_cast<uint8_t>('a' + round));
            p.packetPutBytes(bytes.data(), bytes.size());
            stream.insert(stream.end(), p.packetHeaderPtr(), p.packetHeaderPtr() + p.packetTotalSize());
        }
    return stream;
}

struct CountingSink final : launcher::PortalReceiveArea::Sink {
    size_t messages = 0;
    unsigned sum = 0;
    void dispatch(launcher::CPortalPacket& m) override
    {
        ++messages;
        sum += launcher::readByte(m, 0);
    }
    bool relayStarted() override { return false; }
};

double memcpySecondsPerStream(const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> target(stream.size());
    constexpr int rounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(target.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(target.data());
    return took.count() / rounds;
}

void BM_ReassembleAndDispatch(benchmark::State& state)
{
    const std::vector<uint8_t> stream = makeStream();
    const size_t chunk = static_cast<size_t>(state.range(0));
    const double memcpySeconds = memcpySecondsPerStream(stream);
    launcher::PortalReceiveArea area;
    CountingSink sink;
    std::vector<uint8_t> rest;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += chunk)
            area.feed(stream.data() + at, std::min(chunk, stream.size() - at), sink, rest);
        benchmark::DoNotOptimize(sink.sum);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double streamSeconds = took.count() / double(state.iterations());
    state.counters["vs_memcpy"] = streamSeconds / memcpySeconds;
    state.counters["memcpy_us"] = memcpySeconds * 1e6;
    state.counters["messages"] = double(sink.messages) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_ReassembleAndDispatch)->Arg(1)->Arg(64)->Arg(1500)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
