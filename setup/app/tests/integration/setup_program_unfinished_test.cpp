// The real installer when the registry store cannot be written, when a
// signal comes in its last steps and when a second installer starts: the
// store ends as it was before the run, or with the whole install, and a run
// that did not finish never ends with 0.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/registry/registry_store.h"
#include "platform/testing/run_program.h"
#include "platform/testing/store_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupProgramUnfinished : public test::SetupEndedFromOutside {
protected:
    // Store writes fail as on a read-only disk, whoever runs the test: the
    // writers' lock cannot be opened (the journals beside it still can).
    void breakStoreWrites() const { plat::test::breakStoreWrites(store.folder()); }
    void mendStoreWrites() const { plat::test::mendStoreWrites(store.folder()); }
    int journals() const { return plat::test::journalsIn(store.folder()); }
    int exitCode()
    {
        uint32_t code = 0;
        EXPECT_TRUE(setup.waitForExit(20000));
        EXPECT_TRUE(setup.exitCode(code));
        return static_cast<int>(code);
    }
    // The package again, with every listed file present.
    void relistWithEveryFile()
    {
        put("gone.txt", "gone");
        ASSERT_EQ(mkpackage(kPackage), 0);
    }
    fs::path target() const { return home.path() / "Games" / "Pellora"; }
};

// Cancelled from outside while the store is read-only: the values cannot go
// back now, so the journal stays and the next start puts them back.
TEST_F(SetupProgramUnfinished, ACancelThatCannotWriteTheStoreKeepsTheJournalForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startUntilTheValuesAreWritten());
    breakStoreWrites();
    setup.terminate();
    EXPECT_EQ(exitCode(), 255);
    EXPECT_EQ(journals(), 1);
    EXPECT_TRUE(value("Exec")) << "nothing could put it back yet";

    mendStoreWrites();
    ASSERT_NO_FATAL_FAILURE(startAnInstallerThatStopsAtOnce());
    expectTheValuesAsBefore();
}

// A copy that fails while the store has gone read-only: the failed run ends
// with -1 and leaves its journal, which the next start puts back. The copy
// is held on a FIFO in the package until the store is broken.
TEST_F(SetupProgramUnfinished, AFailedCopyThatCannotWriteTheStoreKeepsTheJournalForTheNextStart)
{
    put("gone.txt", "gone");
    put("slow.txt", "slow");
    ASSERT_EQ(mkpackage(kPackage), 0);
    fs::remove(package / "gone.txt");
    fs::remove(package / "slow.txt");
    ASSERT_EQ(::mkfifo((package / "slow.txt").c_str(), 0600), 0);
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);

    ASSERT_NO_FATAL_FAILURE(startUntilTheValuesAreWritten());
    breakStoreWrites();
    int fifo = -1;
    for (int i = 0; i < 400 && fifo < 0; ++i) {
        fifo = ::open((package / "slow.txt").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo < 0)
            ::usleep(50000);
    }
    ASSERT_GE(fifo, 0) << "the copy never reached the FIFO";
    ASSERT_EQ(::write(fifo, "slow", 4), 4);
    ::close(fifo);

    EXPECT_EQ(exitCode(), 255);
    EXPECT_EQ(journals(), 1);
    EXPECT_TRUE(value("Exec"));
    mendStoreWrites();
    ASSERT_NO_FATAL_FAILURE(startAnInstallerThatStopsAtOnce());
    expectTheValuesAsBefore();
}

// A registry step the store refuses (read-only, or a disk with no room for
// the rewritten file) ends the installation: the failure box, the values
// back, no file copied, exit code -1.
TEST_F(SetupProgramUnfinished, ARegistryStepTheStoreRefusesEndsTheInstallAsAFailure)
{
    ASSERT_NO_FATAL_FAILURE(relistWithEveryFile());
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
    const struct {
        const char* what;
        bool writeLimit;
    } cases[] = {{"a read-only store", false}, {"a write limit of 512 bytes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int code = 0;
        if (c.writeLimit) {
            // Any rewrite of the store is larger than the limit: a filler value.
            auto pad = plat::RegKey::create(store, plat::RegRoot::CurrentUser, "Software\\Filler");
            ASSERT_TRUE(pad && pad->setBinary("Filler", std::string(600, 'x')));
            code = plat::test::runProgram(
                "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1 && exec \"$0\"", (package / "setup").string()}, home.path());
        } else {
            breakStoreWrites();
            code = runSetup();
            mendStoreWrites();
        }
        EXPECT_EQ(code, 255);
        EXPECT_FALSE(fs::exists(target() / "a.txt")) << "no file is copied";
        EXPECT_TRUE(fs::exists(home.path() / "shots" / "setup-failed.png") ||
                    fs::exists(home.path() / "shots" / "setup-box-1.png"));
        expectTheValuesAsBefore();
        fs::remove_all(home.path() / "shots");
    }
}

// SIGTERM (a shutdown) or SIGHUP (a logout, the terminal closed) while the
// last step waits on the user (here the shortcut step's box): the run is
// abandoned there, nothing after it runs, and the store is as before the
// run, the version and folder values included.
TEST_F(SetupProgramUnfinished, AnEndSignalInTheLastStepAbandonsTheRun)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        fs::remove_all(package);
        fs::remove(target() / "a.txt");
        SetupProgram::SetUp();
        put("a.txt", "a");
        ASSERT_EQ(mkpackage(std::string(kPackage) +
                            "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                            "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
                            "[Program]\nCount=1\n1=0,Velkor 포커,0,,poker,,,\n"),  // no Folder Name: a box
                  0);
        ::unsetenv("SUITE_AUTO_ANSWER");
        ASSERT_NO_FATAL_FAILURE(start());
        for (int i = 0; i < 600 && !fs::exists(target() / "a.txt"); ++i)
            ::usleep(50000);
        ASSERT_TRUE(fs::exists(target() / "a.txt")) << "the copy never came";
        ::usleep(500000);  // on to the last step and its box
        ::kill(setup.pid(), signal);
        EXPECT_EQ(exitCode(), 255);
        expectTheValuesAsBefore();
        EXPECT_EQ(value("InstallFolder"), std::nullopt);
    }
}

// A second installer while one runs says so and ends, writing nothing; the
// first one's values go back at the next start after it is killed, and no
// replay puts old values over a finished install.
TEST_F(SetupProgramUnfinished, ASecondInstallerSaysSoAndEnds)
{
    ASSERT_NO_FATAL_FAILURE(startUntilTheValuesAreWritten());

    const fs::path first = package;
    package = home.path() / "second";
    fs::create_directories(package);
    fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", package / "setup");
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
    put("b.txt", "b");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 고스톱\nDefault Path=~/Games/Second\nChange Path=0\n[Start Page]\nFlag=0\n"
                        "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\GOSTOP\n"
                        "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\GOSTOP]\nCount=1\n1=Exec,1,gostop\n"),
              0);
    EXPECT_EQ(runSetup(), 255);
    EXPECT_TRUE(fs::exists(home.path() / "shots" / "setup-box-1.png")) << "it said so";
    EXPECT_FALSE(fs::exists(home.path() / "Games" / "Second" / "b.txt"));
    EXPECT_FALSE(store.keyExists(plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\GOSTOP"));
    uint32_t code = 0;
    ASSERT_TRUE(setup.exitCode(code));
    EXPECT_EQ(code, plat::STILL_ACTIVE) << "the first one runs on";

    setup.kill();
    ASSERT_TRUE(setup.waitForExit(10000));
    package = first;
    ASSERT_NO_FATAL_FAILURE(startAnInstallerThatStopsAtOnce());
    expectTheValuesAsBefore();
}

} // namespace
} // namespace setup
