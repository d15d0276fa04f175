// The installer that ends before it writes anything lets go of the install
// lock before its box waits for a person: while the box is open, the
// installer of another game installs.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/registry/install_run_lock.h"

#include <chrono>
#include <functional>
#include <optional>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupProgramBoxLock : public test::SetupProgram {
protected:
    void TearDown() override
    {
        endIfRunning(waiting);
        SetupProgram::TearDown();
    }
    // Whether the process has the install lock's file open (it asks for
    // the lock, or holds it).
    bool hasTheLockFileOpen(const plat::Process& process) const
    {
        std::error_code error;
        const fs::path lockFile = plat::InstallRunLock::fileIn(store.folder());
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(process.pid()) + "/fd", error))
            if (fs::read_symlink(fd.path(), error) == lockFile)
                return true;
        return false;
    }
    static bool within(int ms, const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            ::usleep(5000);
        }
        return true;
    }

    plat::RegistryStore store = plat::RegistryStore::currentUser();
    plat::Process waiting;
};

TEST_F(SetupProgramBoxLock, AnInstallerAtItsLastBoxHoldsNoLock)
{
    // Another game's package, in a folder of its own.
    const fs::path other = home.path() / "other";
    fs::create_directories(other);
    fs::copy_file(package / "setup", other / "setup");
    std::ofstream(other / "o.txt") << "other";
    std::ofstream(home.path() / "other.ini")
        << "[Main]\nName=Velkor 고스톱\nDefault Path=~/Games/Other\nChange Path=0\n[Start Page]\nFlag=0\n"
           "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\GOSTOP\n"
           "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\GOSTOP]\nCount=1\n1=Exec,1,gostop\n";
    ASSERT_EQ(plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage",
                                     {"--template", (home.path() / "other.ini").string(), "--exclude", "setup", other.string()}),
              0);
    // This one needs an installed version there is none of: its box says
    // so and waits for a person.
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\n[Start Page]\nFlag=0\n[Version]\nMode=1\n"
                        "Version Path=HKEY_CURRENT_USER\\Software\\Nothing\\Version\n"),
              0);
    ::unsetenv("SUITE_AUTO_ANSWER");
    // It starts while a launcher holds the lock for a moment, so that the
    // test knows when it takes it: as the launcher lets go.
    fs::create_directories(store.folder());
    std::optional<plat::InstallRunLock> launcher =
        plat::InstallRunLock::take(store.folder(), std::chrono::milliseconds(0), plat::InstallLockHolder::launcher);
    ASSERT_TRUE(launcher);
    plat::ProcessStart start;
    start.argv = {(package / "setup").string()};
    start.workingFolder = home.path().string();
    ASSERT_TRUE(waiting.start(start));
    ASSERT_TRUE(within(20000, [&] { return hasTheLockFileOpen(waiting); })) << "it never asked for the lock";
    launcher.reset();

    ASSERT_TRUE(within(20000, [&] { return !running(waiting) || !hasTheLockFileOpen(waiting); }));
    ASSERT_TRUE(running(waiting)) << "it ended instead of waiting at its box";
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
    EXPECT_EQ(plat::test::runProgram(other / "setup", {}, home.path()), 0) << "the other game's installer was refused";
    EXPECT_EQ(read(home.path() / "Games" / "Other" / "o.txt"), "other");
    EXPECT_TRUE(running(waiting)) << "its box still waits";
}

} // namespace
} // namespace setup
