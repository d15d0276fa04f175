// What the billiards client Tovacue costs while nothing happens: the share of
// a core its process (every thread of it, the GL rasteriser's included) takes
// at rest, on each of its two screens. The real program is started by the
// fake launcher against the demo billiards server in this process, and left
// alone: no input at all.
// - waiting_room: logged in, the waiting room shown (with the login's notice).
// - table: the demo's tour takes it into a room and a game against the robot,
//   whose shots miss; measured on the player's own turn, the balls still and
//   the shot clock ticking.
// Each figure ("cpu_share", in cores) is the median of three windows of four
// seconds, read from the kernel's count of the process's CPU time. Run it
// under xvfb-run on the cores to be compared (taskset -c 2,3 ...), with the
// GL settings to be compared (LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2);
// without a display it says so and skips.
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kPlayer = "bench";
constexpr int kWindows = 3;
constexpr auto kWindow = std::chrono::seconds(4);

// The CPU time of a process so far (user and system, all its threads), in
// seconds; nothing once it is gone.
std::optional<double> cpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The fields after the command name, which is in parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; fields >> w;)
        f.push_back(w);
    // utime and stime are fields 14 and 15 of the whole line; 12 and 13 here.
    if (f.size() < 13)
        return std::nullopt;
    return double(std::stoull(f[11]) + std::stoull(f[12])) / double(::sysconf(_SC_CLK_TCK));
}

// Lets the launcher's event loop run for a while (real time).
void pump(peer::FakeLauncher& launcher, Clock::duration d)
{
    launcher.waitForExit(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
}

bool waitUntil(peer::FakeLauncher& launcher, const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= until || launcher.exitCode() != plat::STILL_ACTIVE)
            return false;
        pump(launcher, std::chrono::milliseconds(50));
    }
    return true;
}

// The demo server with the game started against it through the launcher.
class RestingGame {
public:
    explicit RestingGame(const peer::DemoOptions& options) : world_(options)
    {
        world_.setLog([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        });
        if (!server_.listenInBand(options.gameType))
            return;
        server_.setWorld(&world_);
        server_.start();
        peer::FakeLaunch l;
        l.program = std::string(SUITE_GAMES_DIR) + "/billiards/Tovacue";
        l.folder = std::string(SUITE_GAMES_DIR) + "/billiards";
        l.userId = kPlayer;
        l.port = server_.port();
        l.handshakeMs = 20000;
        launcher_ = std::make_unique<peer::FakeLauncher>(l);
        started_ = launcher_->start();
    }
    ~RestingGame()
    {
        if (launcher_ && launcher_->exitCode() == plat::STILL_ACTIVE) {
            launcher_->postCloseToGame();
            launcher_->waitForExit(5000);
        }
        launcher_.reset();
        server_.stop();
    }
    bool started() const { return started_; }
    peer::FakeLauncher& launcher() { return *launcher_; }
    peer::DemoWorld& world() { return world_; }
    bool logged(const std::string& line)
    {
        std::lock_guard lock(mutex_);
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }

    // The median share of a core over the measuring windows; nothing when
    // the program ended meanwhile.
    std::optional<double> restShare()
    {
        std::vector<double> shares;
        for (int i = 0; i < kWindows; ++i) {
            const auto from = Clock::now();
            const std::optional<double> before = cpuSeconds(launcher_->gamePid());
            pump(*launcher_, kWindow);
            const std::optional<double> after = cpuSeconds(launcher_->gamePid());
            const std::chrono::duration<double> wall = Clock::now() - from;
            if (!before || !after || launcher_->exitCode() != plat::STILL_ACTIVE)
                return std::nullopt;
            shares.push_back((*after - *before) / wall.count());
        }
        std::sort(shares.begin(), shares.end());
        return shares[shares.size() / 2];
    }

private:
    peer::DemoWorld world_;
    peer::BilliardsServer server_;
    std::unique_ptr<peer::FakeLauncher> launcher_;
    bool started_ = false;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

// The process's environment for the game: no sound device, its own runtime folder.
bool prepare(benchmark::State& state, fs::path& runtime)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    if (!fs::exists(std::string(SUITE_GAMES_DIR) + "/billiards/Tovacue")) {
        state.SkipWithError("no program Tovacue in the build's games folder");
        return false;
    }
    plat::applicationInit();
    std::string pattern = (fs::temp_directory_path() / "rest-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no runtime folder");
        return false;
    }
    runtime = pattern;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("SUITE_AUTO_ANSWER", "ok", 1);
    return true;
}

void report(benchmark::State& state, const std::optional<double>& share, Clock::time_point from)
{
    if (!share) {
        state.SkipWithError("Tovacue ended while it was measured");
        return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - from).count());
    state.counters["cpu_share"] = *share;
}

// Tovacue against the demo server with these options until it has reached
// the screen (`reached`, within `reachWithin`), then, once its own start on
// that screen has settled, its share of a core at rest.
void measureRest(benchmark::State& state, const peer::DemoOptions& options,
                 const std::function<bool(RestingGame&)>& reached, std::chrono::seconds reachWithin,
                 const char* notReached, std::chrono::milliseconds settle)
{
    fs::path runtime;
    if (!prepare(state, runtime))
        return;
    for (auto _ : state) {
        RestingGame game(options);
        if (!game.started() || !waitUntil(game.launcher(), [&] { return reached(game); }, reachWithin)) {
            state.SkipWithError(notReached);
            break;
        }
        pump(game.launcher(), settle);
        const auto from = Clock::now();
        report(state, game.restShare(), from);
    }
    fs::remove_all(runtime);
}

void BM_RestWaitingRoom(benchmark::State& state)
{
    peer::DemoOptions options;
    options.gameType = 0;
    const std::string entered = std::string("\"") + kPlayer + "\" entered";
    // Settles over the start-up's last paints and the switch to full screen.
    measureRest(
        state, options, [&](RestingGame& game) { return game.logged(entered); }, std::chrono::seconds(30),
        "Tovacue did not reach the waiting room", std::chrono::seconds(3));
}
BENCHMARK(BM_RestWaitingRoom)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_RestTable(benchmark::State& state)
{
    peer::DemoOptions options;
    options.gameType = 0;
    options.tourAfterMs = 500;
    options.tourStartAfterMs = 500;
    options.robotPauseMs = 100;
    options.robotMisses = true;
    options.targetPoints = 50;
    // Settles over the turn's sounds, camera and first clock tick.
    measureRest(
        state, options, [](RestingGame& game) { return game.world().shooterName() == kPlayer; },
        std::chrono::seconds(60), "the turn never came to Tovacue's player", std::chrono::milliseconds(1500));
}
BENCHMARK(BM_RestTable)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
