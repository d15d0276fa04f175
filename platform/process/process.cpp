#include "platform/process/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/close_range.h>
#include <sys/syscall.h>

#include <chrono>
#include <thread>
#include <utility>

namespace plat {
namespace {

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void becomeChild(char* const* argv, const char* folder, const int* handed, size_t handedCount,
                              bool searchPath, int reportFd)
{
    // Whatever the parent ignores or blocks, the program starts afresh.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Every descriptor above the standard three closes at exec, but for the
    // ones handed over.
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    for (size_t i = 0; i < handedCount; ++i) {
        int flags = ::fcntl(handed[i], F_GETFD);
        if (flags < 0 || ::fcntl(handed[i], F_SETFD, flags & ~FD_CLOEXEC) != 0) {
            int err = errno;
            [[maybe_unused]] ssize_t n = ::write(reportFd, &err, sizeof err);
            ::_exit(127);
        }
    }
    if (folder && *folder && ::chdir(folder) != 0) {
        int err = errno;
        [[maybe_unused]] ssize_t n = ::write(reportFd, &err, sizeof err);
        ::_exit(127);
    }
    if (searchPath)
        ::execvp(argv[0], argv);
    else
        ::execv(argv[0], argv);
    int err = errno;
    [[maybe_unused]] ssize_t n = ::write(reportFd, &err, sizeof err);
    ::_exit(127);
}

// The errno value the child's chdir or exec would end with, as far as it
// can be told beforehand; 0 when it may start.
int startRefusal(const ProcessStart& spec)
{
    struct stat st {};
    const std::string& folder = spec.workingFolder;
    if (!folder.empty()) {
        if (::stat(folder.c_str(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        if (::access(folder.c_str(), X_OK) != 0)
            return errno;
    }
    if (spec.searchPath)
        return 0;
    // The child looks for a relative program after its chdir: so does this.
    std::string program = spec.argv[0];
    if (program[0] != '/' && !folder.empty())
        program = folder + "/" + program;
    if (::stat(program.c_str(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EACCES;
    if (::access(program.c_str(), X_OK) != 0)
        return errno;
    return 0;
}

uint32_t codeOfStatus(int status)
{
    if (WIFEXITED(status))
        return static_cast<uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<uint32_t>(WTERMSIG(status));
    return STILL_ACTIVE;
}

} // namespace

Process::~Process()
{
    if (pid_ > 0 && !ended_)
        reap(false);
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), ended_(other.ended_), code_(other.code_)
{
}

Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        if (pid_ > 0 && !ended_)
            reap(false);
        pid_ = std::exchange(other.pid_, -1);
        ended_ = other.ended_;
        code_ = other.code_;
    }
    return *this;
}

bool Process::start(const ProcessStart& spec, int* error)
{
    auto fail = [&](int err) {
        if (error)
            *error = err;
        return false;
    };
    if (pid_ > 0 && !ended_)
        return fail(EBUSY);
    if (spec.argv.empty() || spec.argv[0].empty())
        return fail(ENOENT);
    // What the child's chdir and exec would refuse needs no child to say so
    // (a fork of a large process is costly): a working folder that is not
    // there or not a folder, a program that is not there, not a regular
    // file or not executable.
    if (int err = startRefusal(spec))
        return fail(err);

    // Everything the child needs is made before the fork.
    std::vector<std::string> args = spec.argv;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string folder = spec.workingFolder;

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return fail(errno);
    pid_t pid = ::fork();
    if (pid < 0) {
        int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return fail(err);
    }
    if (pid == 0)
        becomeChild(argv.data(), folder.c_str(), spec.handedDescriptors.data(), spec.handedDescriptors.size(),
                    spec.searchPath, report[1]);

    ::close(report[1]);
    // The report pipe closes at the child's exec: nothing read means started.
    int childError = 0;
    ssize_t n;
    do
        n = ::read(report[0], &childError, sizeof childError);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    pid_ = pid;
    ended_ = false;
    code_ = STILL_ACTIVE;
    if (n == static_cast<ssize_t>(sizeof childError)) {
        reap(true);
        pid_ = -1;
        return fail(childError);
    }
    if (error)
        *error = 0;
    return true;
}

void Process::reap(bool block)
{
    if (pid_ <= 0 || ended_)
        return;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == pid_) {
        ended_ = true;
        code_ = codeOfStatus(status);
    } else if (r < 0) {
        // Someone else reaped it: it has ended, its status is gone.
        ended_ = true;
        code_ = 0;
    }
}

bool Process::exitCode(uint32_t& code)
{
    if (pid_ <= 0)
        return false;
    reap(false);
    code = ended_ ? code_ : STILL_ACTIVE;
    return true;
}

bool Process::waitForExit(uint32_t ms)
{
    if (pid_ <= 0)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        reap(false);
        if (ended_)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Process::terminate()
{
    if (pid_ > 0 && !ended_)
        ::kill(pid_, SIGTERM);
}

void Process::kill()
{
    if (pid_ > 0 && !ended_)
        ::kill(pid_, SIGKILL);
}

} // namespace plat
