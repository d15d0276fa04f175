// Putting back the journal of a killed installation of many values: the
// journal read, its records applied to the registry store, the journal
// removed. The store's root file is written once for the whole journal, so
// the time per record ("per_record_s") stays flat as the journal grows;
// the fitted complexity is printed.
#include "platform/dialogs/message_box.h"
#include "platform/registry/install_values_trust.h"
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

// One killed run staged as it was left (untimed), then the next start's
// replay of it (timed), which must put it back whole.
template <typename Run> void timeReplayOf(benchmark::State& state, Run& run, plat::RegistryStore& store)
{
    state.PauseTiming();
    run.stage();
    state.ResumeTiming();
    plat::JournalReplay result = plat::replayAbandonedRuns(store);
    benchmark::DoNotOptimize(result);
    if (!result.allPutBack() || result.replayed != 1)
        state.SkipWithError("the run was not put back whole");
}

// The time of one of `count` items, from the whole time of the iterations.
benchmark::Counter perItem(benchmark::State& state, int count)
{
    return benchmark::Counter(static_cast<double>(count) * state.iterations(),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_JournalReplayOfManyRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    KilledRun run(count);
    plat::RegistryStore store(run.folder());
    for (auto _ : state)
        timeReplayOf(state, run, store);
    state.SetComplexityN(count);
    state.counters["per_record_s"] = perItem(state, count);
}

// A game of `count` files in one folder (a long Korean folder name, as a
// person's may be) and a killed reinstall of it that had replaced them all:
// each old file aside in the keep folder, the run's own in its place, and
// the journal that says so, as the installer writes it.
class KilledReinstall {
public:
    explicit KilledReinstall(int count) : count_(count)
    {
        std::string pattern = (fs::temp_directory_path() / "files-replay-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        store_ = root_ / "registry";
        game_ = root_ / "게임 폴더" / "아주 긴 이름의 게임 폴더" / "data";
    }
    ~KilledReinstall()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The game folder and the journal as the kill left them; with
    // `oneChanged`, the first kept file changed since, so that the run
    // cannot be put back whole and its journal stays for every start.
    void stage(bool oneChanged = false)
    {
        std::error_code ec;
        fs::remove_all(game_.parent_path(), ec);
        fs::create_directories(game_);
        fs::create_directories(store_);
        const fs::path keep = plat::keepFolderIn(game_, "bench1");
        fs::create_directory(keep);
        using Kind = plat::FileUndoRecord::Kind;
        std::string journal = "format 2\n" + plat::formatFileUndoRecord({Kind::folder, keep, {}, {}});
        for (int i = 0; i < count_; ++i) {
            const fs::path file = game_ / (std::to_string(i) + ".dat"), aside = keep / std::to_string(i);
            std::ofstream(aside, std::ios::binary) << "v3";
            journal += plat::formatFileUndoRecord({Kind::kept, file, aside, *plat::keptFileStamp(aside)});
            std::ofstream(file, std::ios::binary) << "v2";
            journal += plat::formatFileUndoRecord({Kind::wrote, file, {}, *plat::keptFileStamp(file)});
        }
        std::ofstream(store_ / "undo-bench1.journal", std::ios::binary) << journal;
        journalBytes_ = journal.size();
        if (oneChanged)
            std::ofstream(keep / "0", std::ios::app) << " changed";
    }
    const fs::path& store() const { return store_; }
    std::size_t journalBytes() const { return journalBytes_; }

private:
    int count_;
    fs::path root_, store_, game_;
    std::size_t journalBytes_ = 0;
};

// The next start after a killed reinstall of a game of many files in one
// folder: every file put back, the keep folder and the journal gone. Per
// file, it stays flat as the game grows ("per_file_s"); "journal_MB" is
// the journal's size (55,000 files write one of about 16 MB). With a
// second argument of 1, a start after such a
// run that could not be put back whole: the start asks whether the game's
// values may be trusted, and the journal, which stays, is read and its
// files looked at again each time.
void BM_KilledReinstallPutBack(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool kept = state.range(1) != 0;
    KilledReinstall run(count);
    plat::RegistryStore store(run.store());
    const plat::MessageBoxRecorder boxes;  // what a start tells, answered at once
    const plat::GameMarks game{{}, {{plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER"}}, {}, "POKER"};
    if (kept) {
        // The first start puts back what it can; the ones after find the
        // files back already.
        run.stage(true);
        plat::settleInstallValues(store, &game);
    }
    for (auto _ : state) {
        if (kept) {
            const plat::InstallValuesState values = plat::settleInstallValues(store, &game);
            benchmark::DoNotOptimize(values);
            if (values.kind != plat::InstallValuesState::Kind::unfinishedRunLeft)
                state.SkipWithError("the run's journal did not stay");
            continue;
        }
        timeReplayOf(state, run, store);
    }
    state.counters["per_file_s"] = perItem(state, count);
    state.counters["journal_MB"] = static_cast<double>(run.journalBytes()) / (1 << 20);
}

} // namespace

BENCHMARK(BM_KilledReinstallPutBack)
    ->ArgsProduct({{1000, 9000, 55000}, {0, 1}})
    ->ArgNames({"files", "kept"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_JournalReplayOfManyRecords)
    ->RangeMultiplier(10)
    ->Range(200, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
