// The physics on the C library's other code paths: a child process of this
// test program, started with the C library's FMA and AVX2 code paths turned
// off (as on a machine without them), must compute the golden shots and the
// physics' sin, cos and atan with the same bits as this process.
#include "billiards/physics/physics_math.h"
#include "billiards/physics/tests/trig_arguments.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace billiards {
namespace {

constexpr int digestArgumentsPerRange = 40000;
constexpr const char* trigDigestVariable = "BILLIARDS_TRIG_DIGEST";
constexpr const char* libraryDigestVariable = "BILLIARDS_LIBRARY_TRIG_DIGEST";
constexpr const char* withoutFmaPaths = "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA";

std::string physicsTrigDigest()
{
    return std::to_string(trigtest::trigDigest(physSin, physCos, physAtan, digestArgumentsPerRange));
}

std::string libraryTrigDigest()
{
    return std::to_string(trigtest::trigDigest([](double x) { return std::sin(x); },
                                               [](double x) { return std::cos(x); },
                                               [](double x) { return std::atan(x); }, digestArgumentsPerRange));
}

// Runs in the child only: the parent names the digests it computed.
TEST(TrigInChild, DigestEqualsTheParents)
{
    const char* expected = std::getenv(trigDigestVariable);
    const char* library = std::getenv(libraryDigestVariable);
    if (expected == nullptr || library == nullptr) {
        GTEST_SKIP() << "run in a child process by FmaPathsOff";
    }
    EXPECT_EQ(physicsTrigDigest(), expected);
    // Whether the switch reached the C library on this machine, for the record.
    std::printf("the C library's sin, cos and atan: %s bits\n", libraryTrigDigest() == library ? "same" : "other");
}

struct ChildRun {
    int status = -1;
    std::string output;
};

// This test program again, with the arguments given and the environment
// changed by `settings` (NAME=value); GoogleTest's own variables are left out
// so that the child writes no report of its own.
ChildRun runThisProgram(const std::string& argument, const std::vector<std::string>& settings)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = entry.rfind("GTEST_", 0) == 0;
        for (const std::string& s : settings) {
            replaced = replaced || entry.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
        }
        if (!replaced) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = argument;
    char* argv[] = {program.data(), filter.data(), nullptr};

    ChildRun run;
    int out[2];
    if (::pipe(out) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        run.output = std::string("posix_spawn: ") + std::strerror(spawned);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
            run.output.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

TEST(FmaPathsOff, GoldenShotsAndTrigBitsAreTheSameInAChildWithoutThem)
{
    const ChildRun child = runThisProgram(
        "--gtest_filter=GoldenShots.EveryRecordedShotEndsBitForBitAsRecorded:TrigInChild.DigestEqualsTheParents",
        {withoutFmaPaths, std::string(trigDigestVariable) + "=" + physicsTrigDigest(),
         std::string(libraryDigestVariable) + "=" + libraryTrigDigest()});
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.output;
    EXPECT_NE(child.output.find("[  PASSED  ] 2 tests."), std::string::npos) << child.output;
    RecordProperty("c_library_in_child",
                   child.output.find("C library's sin, cos and atan: other bits") != std::string::npos
                       ? "other bits"
                       : "same bits");
}

} // namespace
} // namespace billiards
