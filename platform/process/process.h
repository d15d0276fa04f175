#pragma once
// Child processes as the programs start them: a program file with an
// argument vector (never a shell, so no word of it is ever interpreted), a
// working folder, and only the descriptors handed over; every other
// descriptor of the parent stays behind, whatever its flags. The exit code
// reads STILL_ACTIVE while the child runs.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

// The exit code of a process that has not ended yet.
constexpr uint32_t STILL_ACTIVE = 259;

struct ProcessStart {
    // argv[0] is the program's path; the others are passed as they are.
    std::vector<std::string> argv;
    // The child's current folder; empty keeps the parent's.
    std::string workingFolder;
    // Descriptors the child keeps under their own numbers (0, 1 and 2 are
    // always kept).
    std::vector<int> handedDescriptors;
    // Look the program up in PATH when argv[0] has no slash (for desktop
    // helpers); the programs' own children are named by full path.
    bool searchPath = false;
};

class Process {
public:
    Process() = default;
    // Leaves a running child running; reaps one that has ended.
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts the child. False, with the errno value in `error`, when it could
    // not be started: no program file, a folder that cannot be entered, a
    // program that cannot be executed. The child is then gone again.
    bool start(const ProcessStart& spec, int* error = nullptr);

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // STILL_ACTIVE while the child runs, then its exit status (128 + the
    // signal number when a signal ended it). False when no child was started.
    bool exitCode(uint32_t& code);
    // Waits up to `ms` (real time) for the end; true once it has ended.
    bool waitForExit(uint32_t ms);
    // Asks the child to end (SIGTERM), or ends it (SIGKILL).
    void terminate();
    void kill();

private:
    void reap(bool block);
    pid_t pid_ = -1;
    bool ended_ = false;
    uint32_t code_ = STILL_ACTIVE;
};

} // namespace plat
