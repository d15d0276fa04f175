// Children started with an argument vector, a folder and only the
// descriptors handed over. A small shell script is the probe: it reports
// what the child saw into a file of the test's folder.
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder, removed with its contents afterwards. Scripts started by run()
// leave their findings there as files, which read() brings back for comparison.
struct ProcessTest : ::testing::Test {
    fs::path folder;
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "process-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the folder's real name can be taken from the
        // pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string read(const fs::path& p)
    {
        // A file that was never written reads as an empty string, so the caller's comparison fails
        // instead of this helper.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the script with the words after it and waits for its end.
    uint32_t run(const std::string& script, std::vector<std::string> words = {}, ProcessStart spec = {})
    {
        // Any argv in the passed spec is replaced; its other fields stay. With sh -c the word
        // after the script becomes $0, so "probe" fills that place and "$@" holds just the
        // caller's words.
        spec.argv = {"/bin/sh", "-c", script, "probe"};
        spec.argv.insert(spec.argv.end(), words.begin(), words.end());
        Process p;
        int error = -1;
        EXPECT_TRUE(p.start(spec, &error)) << error;
        EXPECT_TRUE(p.waitForExit(10000));
        uint32_t code = 0;
        EXPECT_TRUE(p.exitCode(code));
        return code;
    }
};

TEST_F(ProcessTest, EveryWordArrivesAsItWasGivenNoneIsInterpreted)
{
    const std::vector<std::string> words = {"two words", "$HOME", "a;b", "`id`", "\"q\"", "*", ""};
    fs::path out = folder / "words";
    run("for w in \"$@\"; do printf '%s|' \"$w\"; done > \"" + out.string() + "\"", words);
    // The script puts a bar after each word, so the empty last word still shows: "*" and "" come
    // out as "*||".
    EXPECT_EQ(read(out), "two words|$HOME|a;b|`id`|\"q\"|*||");
}

TEST_F(ProcessTest, TheChildRunsInTheFolderItIsGiven)
{
    ProcessStart spec;
    spec.workingFolder = folder.string();
    // The output name is relative, so the file turns up in the test's folder only if the child
    // changed to it before the shell opened it.
    run("pwd > here", {}, spec);
    // The temporary folder may be reached through a symbolic link, hence the canonical path; the
    // newline is pwd's own.
    EXPECT_EQ(read(folder / "here"), fs::canonical(folder).string() + "\n");
}

// A program named relative to no folder is looked for where the child
// looks: in its own working folder, not in the parent's.
TEST_F(ProcessTest, ARelativeProgramIsFoundInTheChildsFolder)
{
    fs::create_directory(folder / "game");
    const fs::path program = folder / "game" / "start.sh";
    std::ofstream(program) << "#!/bin/sh\necho ran > ran\n";
    fs::permissions(program, fs::perms::owner_all);
    // Neither name starts with a slash, so startRefusal joins it to the working folder for its
    // check, while the child resolves it after its chdir. PATH plays no part, as searchPath is
    // off.
    for (const std::string name : {"start.sh", "./start.sh"}) {
        // Without this the second pass could succeed on the file left by the first.
        fs::remove(folder / "game" / "ran");
        ProcessStart spec;
        spec.argv = {name};
        spec.workingFolder = (folder / "game").string();
        Process p;
        int error = -1;
        ASSERT_TRUE(p.start(spec, &error)) << name << ": " << std::strerror(error);
        ASSERT_TRUE(p.waitForExit(10000));
        EXPECT_EQ(read(folder / "game" / "ran"), "ran\n") << name;
    }
}

TEST_F(ProcessTest, OnlyTheHandedDescriptorsReachTheChild)
{
    // Two open descriptors without close-on-exec; only one is handed over.
    int handed = ::open("/dev/null", O_RDONLY);
    int kept = ::open("/dev/null", O_RDONLY);
    // Descriptors 0, 1 and 2 reach the child in any case, so a lower number would prove nothing.
    ASSERT_GE(handed, 3);
    ASSERT_GE(kept, 3);
    ProcessStart spec;
    spec.handedDescriptors = {handed};
    fs::path out = folder / "fds";
    // $$ is the process id of the shell, the child that run() started, so the listing shows what
    // that child holds.
    run("ls /proc/$$/fd > \"" + out.string() + "\"", {}, spec);
    std::set<int> seen;
    std::istringstream lines(read(out));
    for (int fd; lines >> fd;)
        seen.insert(fd);
    EXPECT_TRUE(seen.count(handed)) << read(out);
    // This descriptor has no close-on-exec flag in the parent; it is the close_range call in
    // becomeChild that keeps it out.
    EXPECT_FALSE(seen.count(kept)) << read(out);
    ::close(handed);
    ::close(kept);
}

TEST_F(ProcessTest, TheExitCodeReadsStillActiveUntilTheChildEnds)
{
    // The child blocks reading this pipe until the test writes a line, so the check for a running
    // child does not depend on timing.
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ProcessStart spec;
    // The descriptor's number is written into the script as text, which works because a handed
    // descriptor keeps its number in the child.
    spec.argv = {"/bin/sh", "-c", "read line <&" + std::to_string(fds[0]) + "; exit 7"};
    spec.handedDescriptors = {fds[0]};
    Process p;
    uint32_t code = 0;
    EXPECT_FALSE(p.exitCode(code)) << "nothing started yet";
    ASSERT_TRUE(p.start(spec));
    ::close(fds[0]);
    // True only says that a child was started; whether it still runs is told by the code.
    EXPECT_TRUE(p.exitCode(code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ASSERT_EQ(::write(fds[1], "go\n", 3), 3);
    ASSERT_TRUE(p.waitForExit(10000));
    // waitForExit has already collected the status, which the system gives out once; this call
    // answers from the stored code.
    EXPECT_TRUE(p.exitCode(code));
    EXPECT_EQ(code, 7u);
    ::close(fds[1]);
}

TEST_F(ProcessTest, AKilledChildReadsTheSignalAboveOneHundredTwentyEight)
{
    Process p;
    ProcessStart sleeper;
    // The sleep outlasts the 10 second wait below, so a true answer there comes from the kill and
    // not from a normal end.
    sleeper.argv = {"/bin/sleep", "30"};
    ASSERT_TRUE(p.start(sleeper));
    p.kill();
    ASSERT_TRUE(p.waitForExit(10000));
    uint32_t code = 0;
    EXPECT_TRUE(p.exitCode(code));
    // SIGKILL is 9 on Linux, so the code reads 137.
    EXPECT_EQ(code, 128u + SIGKILL);
}

TEST_F(ProcessTest, AChildThatCannotStartIsReportedByTheCall)
{
    auto spec = [](std::vector<std::string> argv, std::string folder = {}) {
        ProcessStart s;
        s.argv = std::move(argv);
        s.workingFolder = std::move(folder);
        return s;
    };
    struct Case {
        ProcessStart spec;
        int error;
    };
    // All these starts are refused before any fork: the last by the check for an empty argv, the
    // others by startRefusal, which looks at the folder before the program.
    const Case cases[] = {
        {spec({(folder / "missing").string()}), ENOENT},
        {spec({"/bin/true"}, (folder / "no-such-folder").string()), ENOENT},
        {spec({folder.string()}), EACCES},  // a folder is no program
        {spec({(folder / "plain").string()}), EACCES},  // nor a file that is not executable
        {spec({"/bin/true"}, (folder / "plain").string()), ENOTDIR},
        {spec({"/bin/true"}, "/dev/null"), ENOTDIR},
        {spec({"true"}), ENOENT},           // no search of PATH unless asked
        {spec({"plain"}, folder.string()), EACCES},  // looked for in the child's folder
        {spec({}), ENOENT},
    };
    // The table holds only paths, so the file can be made after it, but it must exist before the
    // loop. The stream creates it without execute permission, which the EACCES rows for "plain"
    // rely on.
    std::ofstream(folder / "plain") << "#!/bin/sh\n";
    for (const Case& c : cases) {
        Process p;
        int error = 0;
        EXPECT_FALSE(p.start(c.spec, &error));
        EXPECT_EQ(error, c.error) << (c.spec.argv.empty() ? "" : c.spec.argv[0]);
        EXPECT_FALSE(p.started());
    }
    Process searched;
    ProcessStart inPath = spec({"true"});
    // With the search on, startRefusal does not look at the program at all; execvp in the child
    // finds it, and a failure would come back through the report pipe.
    inPath.searchPath = true;
    EXPECT_TRUE(searched.start(inPath));
    EXPECT_TRUE(searched.waitForExit(10000));
}

} // namespace
} // namespace plat
