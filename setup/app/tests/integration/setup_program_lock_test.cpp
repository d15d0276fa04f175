// The installer when the registry store's install lock cannot be used: it
// names the file and what is wrong with it, and ends without installing;
// it never takes such a lock for another installer that runs.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/encoding/cp949.h"
#include "platform/registry/install_lock_texts.h"
#include "platform/registry/install_run_lock.h"
#include "platform/testing/run_program.h"
#include "platform/testing/scoped_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupProgramLock : public test::SetupProgram {
protected:
    // The installer with what it says (its boxes, answered at once) kept.
    int runSetupSaying(std::string& said)
    {
        const fs::path saidFile = home.path() / "said.txt";
        int code = plat::test::runProgram("/bin/sh", {"-c", "exec \"$0\" 2>\"$1\"", (package / "setup").string(),
                                                      saidFile.string()},
                                          home.path());
        said = read(saidFile);
        return code;
    }
};

TEST_F(SetupProgramLock, AnUnusableLockIsNamedNotTakenForAnotherInstaller)
{
    put("a.txt", "a");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"
                        "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                        "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=1\n1=Exec,1,poker\n"),
              0);
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    fs::create_directories(store.folder());
    const fs::path lockFile = plat::InstallRunLock::fileIn(store.folder());
    const struct {
        const char* what;
        void (*make)(const fs::path& lockFile);
        bool notForRoot;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, false},
        {"a symbolic link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "elsewhere", f); }, false},
        {"a store folder that cannot be written", [](const fs::path& f) { ::chmod(f.parent_path().c_str(), 0500); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.notForRoot && ::geteuid() == 0)
            continue;  // permissions do not stop root
        fs::remove_all(lockFile);
        c.make(lockFile);
        const std::string why = plat::InstallRunLock::attempt(store.folder()).why;
        std::string said;
        EXPECT_EQ(runSetupSaying(said), 255);
        ::chmod(store.folder().c_str(), 0700);
        EXPECT_NE(said.find("설치 잠금 파일을 사용할 수 없습니다:\n" + lockFile.string() + "\n(" + why + ")"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("다른 설치 프로그램"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(home.path() / "Games" / "Pellora" / "a.txt"));
        EXPECT_FALSE(store.keyExists(plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER"));
    }
}

// A launcher holds the lock past the installer's wait (it holds it until
// the game it starts has started): the installer ends, naming that holder,
// not another installer.
TEST_F(SetupProgramLock, ALauncherStartingAGameIsNamedAsSuch)
{
    put("a.txt", "a");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"), 0);
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    auto launcher = plat::InstallRunLock::take(store.folder(), std::chrono::milliseconds(0), plat::InstallLockHolder::launcher);
    ASSERT_TRUE(launcher);
    std::string said;
    EXPECT_EQ(runSetupSaying(said), 255);
    EXPECT_NE(said.find(plat::cp949ToUtf8(plat::gameStartingText())), std::string::npos) << said;
    EXPECT_EQ(said.find("다른 설치 프로그램"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(home.path() / "Games" / "Pellora" / "a.txt"));
}

// The lock file under a folder whose name code page 949 cannot spell is
// named legibly, never with a "?" that names no folder.
TEST_F(SetupProgramLock, AnUnusableLockIsNamedLegibly)
{
    put("a.txt", "a");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"), 0);
    plat::test::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "설정-ë").string());
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    const fs::path lockFile = plat::InstallRunLock::fileIn(store.folder());
    fs::create_directories(lockFile);
    std::string said;
    EXPECT_EQ(runSetupSaying(said), 255);
    EXPECT_NE(said.find(home.path().string() + "/설정-<U+00EB>/"), std::string::npos) << said;
}

} // namespace
} // namespace setup
