// Putting back the journal of a killed installation of many values: the
// journal read, its records applied to the registry store, the journal
// removed. The store's root file is written once for the whole journal, so
// the time per record ("per_record_s") stays flat as the journal grows;
// the fitted complexity is printed.
#include "platform/registry/registry_store.h"
#include "platform/registry/undo_journal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store folder of its own holding one key of `count` values that a killed
// run wrote, and the journal text that puts them back: half were not there
// before, half held other numbers.
class KilledRun {
public:
    explicit KilledRun(int count)
    {
        std::string pattern = (fs::temp_directory_path() / "journal-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;
        root_ = "[Software\\Game]\n";
        for (int i = 0; i < count; ++i) {
            const std::string name = "Value" + std::to_string(i);
            root_ += "\"" + name + "\"=dword:" + std::to_string(i + 1) + "\n";
            std::optional<plat::RegValue> before;
            if (i % 2)
                before = plat::RegValue{name, plat::REG_DWORD, plat::regDwordData(i)};
            journal_ += plat::formatUndoRecord(plat::UndoRecord{plat::RegRoot::CurrentUser, "Software\\Game", name, before});
        }
    }
    ~KilledRun()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // The store as the killed run left it, with its journal beside it.
    void stage() const
    {
        std::ofstream(folder_ / "HKEY_CURRENT_USER.txt", std::ios::binary) << root_;
        std::ofstream(folder_ / "undo-bench.journal", std::ios::binary) << journal_;
    }
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
    std::string root_;
    std::string journal_;
};

void BM_JournalReplayOfManyRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    KilledRun run(count);
    plat::RegistryStore store(run.folder());
    for (auto _ : state) {
        state.PauseTiming();
        run.stage();
        state.ResumeTiming();
        plat::JournalReplay result = plat::replayAbandonedRuns(store);
        benchmark::DoNotOptimize(result);
        if (!result.allPutBack() || result.replayed != 1)
            state.SkipWithError("the journal was not put back whole");
    }
    state.SetComplexityN(count);
    state.counters["per_record_s"] = benchmark::Counter(static_cast<double>(count) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_JournalReplayOfManyRecords)
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
