// What the installer's undo of files costs a 2,000-file install: the copy
// step of the same package with and without the undo, into an empty game
// folder (every file noted as made) and over an installed one (every old
// file moved aside into the keep folder first), then the finish (the new
// files forced to the disk, the run marked finished, what it kept and its
// journal let go) or the undo of a cancelled run. Each run with the undo
// is read against the same copy without it: the "undo_cost" counter is the
// ratio, 1 when the undo is free; "forced_writes" counts the forced writes
// (fsync, fdatasync, syncfs) of one run with the undo, each of which may
// wait for the disk.
#include "platform/files/atomic_file.h"
#include "platform/files/disk_sync.h"
#include "setup/config/install_list.h"
#include "setup/config/install_state.h"
#include "setup/install/file_copy.h"
#include "setup/install/file_undo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 2 * 1024;
constexpr int kFolders = 20;

class NoDialog : public setup::CopyProgress {
public:
    void setRange(uint32_t) override {}
    void setPosition(uint32_t) override {}
    void dispatchPending() override {}
};

// A package of 2,000 files of 2 KiB in twenty folders, and a game folder
// and a journal folder of its own.
class Package {
public:
    Package()
    {
        std::string pattern = (fs::temp_directory_path() / "install-undo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        fs::create_directories(root_ / "package");
        std::vector<std::string> listed;
        const std::string bytes(kFileBytes, 'x');
        for (int i = 0; i < kFiles; ++i) {
            const std::string folder = "data" + std::to_string(i % kFolders);
            const std::string name = folder + "/" + std::to_string(i) + ".dat";
            fs::create_directories(root_ / "package" / folder);
            std::ofstream(root_ / "package" / name, std::ios::binary) << bytes;
            listed.push_back(folder + "\\" + std::to_string(i) + ".dat");
        }
        plat::writeFileAtomically(root_ / "package" / setup::installListName,
                                  setup::encodeInstallList(kFiles * kFileBytes, listed));
        std::ofstream(root_ / "package" / "Setup.ini") << "[Main]\nName=Bench\n";
        state_.installerFolder = root_ / "package";
        state_.setupPath = root_ / "package" / "Setup.ini";
        state_.installDisk = game();
    }
    ~Package()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path game() const { return root_ / "game"; }
    fs::path journals() const { return root_ / "journals"; }

    // The copy step; true when every file went in.
    bool copy(setup::FileUndo* undo)
    {
        NoDialog dialog;
        setup::InstallReport report;
        state_.cancelRequested = false;
        return setup::copyListedFiles(state_, dialog, report, {}, setup::copyFileReplacing, undo) ==
                   setup::CopyOutcome::finished &&
               report.empty();
    }

private:
    fs::path root_;
    setup::InstallState state_;
};

enum class Into { emptyFolder, installedGame };
enum class Ending { finished, putBack };

void copyAndEnd(benchmark::State& state, Into into, Ending ending)
{
    Package package;
    double plain = 0, undone = 0;
    std::uint64_t forced = 0;
    for (auto _ : state) {
        for (bool withUndo : {false, true}) {
            state.PauseTiming();
            std::error_code ec;
            fs::remove_all(package.game(), ec);
            fs::create_directories(package.game());
            if (into == Into::installedGame && !package.copy(nullptr))
                state.SkipWithError("the game was not installed");
            // An installed game's files are on the disk, and nothing of
            // the set-up is left for the timed run to write.
            ::sync();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            bool copied = false;
            if (withUndo) {
                const std::uint64_t forcedBefore = plat::forcedWriteCount();
                plat::UndoJournal journal(package.journals());
                setup::FileUndo undo(journal);
                copied = package.copy(&undo);
                if (ending == Ending::finished) {
                    // As the installer finishes: the new files on the disk,
                    // the run marked finished, then what it kept goes.
                    copied = undo.forceWrittenFiles() && journal.finish({}) && copied;
                    undo.forget();
                    copied = journal.discard() && copied;
                } else {
                    copied = undo.restore().empty() && journal.discard() && copied;
                    undo.forget();
                }
                forced += plat::forcedWriteCount() - forcedBefore;
            } else {
                copied = package.copy(nullptr);
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (withUndo ? undone : plain) += seconds;
            if (!copied)
                state.SkipWithError("the copy failed");
        }
    }
    state.counters["files"] = kFiles;
    state.counters["plain_ms"] = plain * 1000 / static_cast<double>(state.iterations());
    state.counters["with_undo_ms"] = undone * 1000 / static_cast<double>(state.iterations());
    state.counters["undo_cost"] = plain > 0 ? undone / plain : 0;
    state.counters["forced_writes"] = static_cast<double>(forced) / static_cast<double>(state.iterations());
}

void BM_InstallIntoAnEmptyFolderThenFinish(benchmark::State& state)
{
    copyAndEnd(state, Into::emptyFolder, Ending::finished);
}
void BM_InstallOverTheGameThenFinish(benchmark::State& state)
{
    copyAndEnd(state, Into::installedGame, Ending::finished);
}
void BM_InstallOverTheGameThenPutBack(benchmark::State& state)
{
    copyAndEnd(state, Into::installedGame, Ending::putBack);
}

} // namespace

BENCHMARK(BM_InstallIntoAnEmptyFolderThenFinish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallOverTheGameThenFinish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallOverTheGameThenPutBack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
