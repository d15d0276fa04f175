// What the installer's copy step costs a file, read against a plain copy of
// the same files on the same file system. The package is files of 2 KiB:
// 1,000 and 9,000 in one folder (where a cost that grows with a folder's
// files shows) and 2,000 in twenty folders. Each is installed into an
// empty game folder ("first install") and over the installed game ("again":
// every old file moved aside into the keep folder first), with the undo and
// its finish (the new files forced to the disk, the run marked finished,
// what it kept and its journal let go); and, over the installed game, with
// the undo of a cancelled run. The plain copy is what a person's copy of
// the folder and its sync would do: each file copied into the same folder
// (over the last copy for "again"), then every file of that file system
// forced to the disk.
//
// Each repetition is one run of each; the console shows the median, the
// least and the most of the repetitions (the whole set is in the JSON):
//   undo_us_per_file   the copy step with the undo and its ending, a file
//   plain_us_per_file  the plain copy, a file
//   vs_plain           the first over the second (1 when the installer
//                      costs what the copy costs)
//   forced_writes      the forced writes (fsync, fdatasync, syncfs) of the
//                      run with the undo, each of which may wait for the disk
//   folder_reads       the folders that run read whole to find names
//                      without regard to case (a few, whatever the files)
// The files lie under TMPDIR (or /tmp): point it at the disk to measure, a
// file system of its own, where nothing else writes meanwhile.
#include "platform/files/atomic_file.h"
#include "platform/files/disk_sync.h"
#include "platform/files/folder_reads.h"
#include "setup/config/install_list.h"
#include "setup/config/install_state.h"
#include "setup/install/file_copy.h"
#include "setup/install/file_undo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 2 * 1024;
constexpr int kRepetitions = 5;

class NoDialog : public setup::CopyProgress {
public:
    void setRange(uint32_t) override {}
    void setPosition(uint32_t) override {}
    void dispatchPending() override {}
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A package of `files` files of 2 KiB spread over `folders` folders, with
// a game folder, a folder for the plain copy and a journal folder of its
// own, all on one file system.
class Package {
public:
    Package(int files, int folders)
    {
        std::string pattern = (fs::temp_directory_path() / "install-undo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        std::vector<std::string> listed;
        const std::string bytes(kFileBytes, 'x');
        for (int i = 0; i < files; ++i) {
            const std::string folder = "data" + std::to_string(i % folders);
            const std::string name = std::to_string(i) + ".dat";
            fs::create_directories(package() / folder);
            std::ofstream(package() / folder / name, std::ios::binary) << bytes;
            listed.push_back(folder + "\\" + name);
            files_.push_back(fs::path(folder) / name);
        }
        plat::writeFileAtomically(package() / setup::installListName,
                                  setup::encodeInstallList(static_cast<uint32_t>(files * kFileBytes), listed));
        std::ofstream(package() / "Setup.ini") << "[Main]\nName=Bench\n";
        state_.installerFolder = package();
        state_.setupPath = package() / "Setup.ini";
        state_.installDisk = game();
    }
    ~Package()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path package() const { return root_ / "package"; }
    fs::path game() const { return root_ / "game"; }
    fs::path plain() const { return root_ / "plain"; }
    fs::path journals() const { return root_ / "journals"; }
    std::size_t files() const { return files_.size(); }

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

    // The plain copy: each file into the plain folder (its folders made,
    // a file there replaced), then the file system forced to the disk.
    bool copyPlainly() const
    {
        std::error_code ec;
        for (const fs::path& file : files_) {
            fs::create_directories(plain() / file.parent_path(), ec);
            if (!fs::copy_file(package() / file, plain() / file, fs::copy_options::overwrite_existing, ec))
                return false;
        }
        const int fd = ::open(plain().c_str(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        return synced;
    }

private:
    fs::path root_;
    std::vector<fs::path> files_;
    setup::InstallState state_;
};

enum class Into { emptyFolder, installedGame };
enum class Ending { finished, putBack };

// Empties `folder`, or fills it with `install` when the run goes over an
// installed game; everything set up is on the disk before the timed run.
template <typename Install>
bool stage(const fs::path& folder, Into into, Install install)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const bool staged = into == Into::emptyFolder || install();
    ::sync();
    return staged;
}

// The copy step with the undo, ended as `ending` says; true when it all went.
bool installWithUndo(Package& package, Ending ending)
{
    plat::UndoJournal journal(package.journals());
    setup::FileUndo undo(journal);
    bool done = package.copy(&undo);
    if (ending == Ending::finished) {
        // As the installer finishes: the new files on the disk, the run
        // marked finished, then what it kept goes.
        done = undo.forceWrittenFiles() && journal.finish({}) && done;
        undo.forget();
        return journal.discard() && done;
    }
    done = undo.restore().empty() && journal.discard() && done;
    undo.forget();
    return done;
}

void readAgainstPlainCopy(benchmark::State& state, Into into, Ending ending)
{
    Package package(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double undone = 0, plain = 0;
    std::uint64_t forced = 0, reads = 0;
    for (auto _ : state) {
        if (!stage(package.game(), into, [&] { return package.copy(nullptr); }))
            state.SkipWithError("the game was not installed");
        const std::uint64_t forcedBefore = plat::forcedWriteCount(), readsBefore = plat::folderReadCount();
        auto start = std::chrono::steady_clock::now();
        if (!installWithUndo(package, ending))
            state.SkipWithError("the copy with the undo failed");
        const double seconds = secondsSince(start);
        forced += plat::forcedWriteCount() - forcedBefore;
        reads += plat::folderReadCount() - readsBefore;
        undone += seconds;
        state.SetIterationTime(seconds);

        if (!stage(package.plain(), into, [&] { return package.copyPlainly(); }))
            state.SkipWithError("the plain copy was not made");
        start = std::chrono::steady_clock::now();
        if (!package.copyPlainly())
            state.SkipWithError("the plain copy failed");
        plain += secondsSince(start);
    }
    const double runs = static_cast<double>(state.iterations());
    const double files = static_cast<double>(package.files());
    state.counters["files"] = files;
    state.counters["undo_us_per_file"] = undone * 1e6 / runs / files;
    state.counters["plain_us_per_file"] = plain * 1e6 / runs / files;
    state.counters["vs_plain"] = plain > 0 ? undone / plain : 0;
    state.counters["forced_writes"] = static_cast<double>(forced) / runs;
    state.counters["folder_reads"] = static_cast<double>(reads) / runs;
}

void BM_FirstInstall(benchmark::State& state)
{
    readAgainstPlainCopy(state, Into::emptyFolder, Ending::finished);
}
void BM_InstallAgain(benchmark::State& state)
{
    readAgainstPlainCopy(state, Into::installedGame, Ending::finished);
}
void BM_InstallAgainThenPutBack(benchmark::State& state)
{
    readAgainstPlainCopy(state, Into::installedGame, Ending::putBack);
}

double least(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
double most(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// files in one folder or spread over folders; each repetition one run.
void layouts(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"files", "folders"})
        ->Args({1000, 1})
        ->Args({9000, 1})
        ->Args({2000, 20})
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ComputeStatistics("min", least)
        ->ComputeStatistics("max", most)
        ->DisplayAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FirstInstall)->Apply(layouts);
BENCHMARK(BM_InstallAgain)->Apply(layouts);
BENCHMARK(BM_InstallAgainThenPutBack)->Apply(layouts);

BENCHMARK_MAIN();
