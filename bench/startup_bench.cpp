// Start-up of each program: from its launch (a fresh process, as the
// launcher starts it, in its own folder with the placeholder assets) to its
// first frame presented. The program says when that frame is out ("first
// frame" on standard error, asked for with SUITE_NOTE_FIRST_FRAME) and is
// then ended. Each figure is the median of five launches ("first_frame_ms"),
// read against the 300 ms a start-up is held to ("ratio_to_300ms"). The 2D
// programs run on the offscreen platform; the billiards client Tovacue needs
// an X display (run it under xvfb-run; without one its case says so and
// skips), is started by the fake launcher with its pipes and handshake, and
// connects to a socket that listens and says nothing, so that its first
// picture is the waiting room before any answer.
#include "peers/fakelauncher/fake_launcher.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int launchesPerFigure = 5;
constexpr double startUpBudgetMs = 300.0;
constexpr auto firstFrameTimeout = std::chrono::seconds(20);

// A runtime folder of the benchmark's own, so that the programs' single
// instance never meets a copy that someone else runs on this machine.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~RuntimeFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The environment of the benchmark with the program's own settings on top.
std::vector<std::string> programEnvironment(const fs::path& runtime)
{
    const std::array<std::string, 5> ours = {"QT_QPA_PLATFORM=offscreen", "ALSOFT_DRIVERS=null",
                                             "SUITE_NOTE_FIRST_FRAME=1", "SUITE_AUTO_ANSWER=ok",
                                             "XDG_RUNTIME_DIR=" + runtime.string()};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& o : ours)
            replaced = replaced || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), ours.begin(), ours.end());
    return env;
}

// Reads the child's standard error until its first frame is announced.
bool waitForFirstFrame(int fd, Clock::time_point deadline)
{
    std::string seen;
    char buffer[4096];
    while (Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 1)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;  // the program ended without a frame
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("first frame\n") != std::string::npos)
            return true;
        if (seen.size() > 8192)
            seen.erase(0, seen.size() - 64);
    }
    return false;
}

// One launch: milliseconds from the spawn to the first frame; nothing when
// the program could not start or drew nothing in time.
std::optional<double> launchToFirstFrame(const fs::path& folder, const std::string& program,
                                         const std::vector<std::string>& env)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string path = (folder / program).string();
    // A server that is not there: the first frame comes before any answer.
    std::string launch = "127.0.0.1,1,bench,bench";
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), launch.data(), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t child = -1;
    int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    const bool framed = waitForFirstFrame(pipeFds[0], start + firstFrameTimeout);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    if (!framed)
        return std::nullopt;
    return ms;
}

// The median of launchesPerFigure launches as the iteration's time and the
// figure, read against the start-up budget.
void reportMedianLaunch(benchmark::State& state, const std::string& program,
                        const std::function<std::optional<double>()>& launchOnce)
{
    double median = 0;
    for (auto _ : state) {
        std::vector<double> launches;
        for (int i = 0; i < launchesPerFigure; ++i) {
            auto ms = launchOnce();
            if (!ms) {
                state.SkipWithError((program + " showed no first frame").c_str());
                return;
            }
            launches.push_back(*ms);
        }
        std::sort(launches.begin(), launches.end());
        median = launches[launches.size() / 2];
        state.SetIterationTime(median / 1000.0);
    }
    state.counters["first_frame_ms"] = median;
    state.counters["ratio_to_300ms"] = median / startUpBudgetMs;
}

void startUp(benchmark::State& state, const char* program)
{
    const fs::path folder = fs::path(SUITE_GAMES_DIR) / program;
    if (!fs::exists(folder / program)) {
        state.SkipWithError(("no program " + (folder / program).string()).c_str());
        return;
    }
    RuntimeFolder runtime;
    const std::vector<std::string> env = programEnvironment(runtime.path());
    reportMedianLaunch(state, program, [&] { return launchToFirstFrame(folder, program, env); });
}

// A loopback socket that listens and never answers; its port.
class SilentListener {
public:
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// One launch of Tovacue by the fake launcher, its standard error read
// through a pipe put in the place of ours while it starts.
std::optional<double> launchTovacueToFirstFrame(const fs::path& folder, int port)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const int ownError = ::dup(STDERR_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    peer::FakeLaunch launch;
    launch.program = (folder / "Tovacue").string();
    launch.folder = folder.string();
    launch.userId = "bench";
    launch.port = port;
    launch.handshakeMs = 20000;
    peer::FakeLauncher launcher(launch);
    const Clock::time_point start = Clock::now();
    const bool started = launcher.start();
    ::dup2(ownError, STDERR_FILENO);
    ::close(ownError);
    ::close(pipeFds[1]);
    const bool framed = started && waitForFirstFrame(pipeFds[0], start + firstFrameTimeout);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (const int pid = launcher.gamePid(); pid > 0)
        ::kill(pid, SIGKILL);
    launcher.waitForExit(5000);
    ::close(pipeFds[0]);
    if (!framed)
        return std::nullopt;
    return ms;
}

void startUpTovacue(benchmark::State& state)
{
    const fs::path folder = fs::path(SUITE_GAMES_DIR) / "billiards";
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    if (!fs::exists(folder / "Tovacue")) {
        state.SkipWithError(("no program " + (folder / "Tovacue").string()).c_str());
        return;
    }
    plat::applicationInit();
    RuntimeFolder runtime;
    for (const std::string& entry : programEnvironment(runtime.path())) {
        const std::size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        if (name != "QT_QPA_PLATFORM")  // the program asks for X itself
            ::setenv(name.c_str(), entry.c_str() + eq + 1, 1);
    }
    SilentListener server;
    if (server.port() == 0) {
        state.SkipWithError("no loopback socket to connect to");
        return;
    }
    reportMedianLaunch(state, "Tovacue", [&] { return launchTovacueToFirstFrame(folder, server.port()); });
}

} // namespace

BENCHMARK_CAPTURE(startUp, poker, "poker")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, gostop, "gostop")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, beadfall, "beadfall")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, hexa, "hexa")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startUpTovacue)->Name("startUp/Tovacue")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
