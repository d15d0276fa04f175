// The real installer killed outright (SIGKILL: power lost, the session
// ended, memory gone) in the middle of its files, over a newer game and as
// a first install: the next start of a program of the suite finds the game
// as the run found it, every file byte for byte and its values, and
// nothing of the run left behind.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/registry/registry_store.h"
#include "platform/testing/held_read.h"
#include "platform/testing/store_faults.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupProgramRollback : public test::SetupProgram {
protected:
    static constexpr const char* kKey = "Software\\Drosk\\Pellora\\POKER";

    void TearDown() override
    {
        endIfRunning(setup);
        SetupProgram::TearDown();
    }
    // The package of the game at `version` into ~/Games/Pellora: its
    // program, a stamp and eight data files ("V:N").
    void makePackage(int version)
    {
        fs::remove_all(package);
        SetupProgram::SetUp();
        put("poker", "#!/bin/sh\necho v" + std::to_string(version) + "\n");
        put("stamp.txt", std::to_string(version));
        for (int i = 1; i <= 8; ++i)
            put("data/" + std::to_string(i) + ".dat", std::to_string(version) + ":" + std::to_string(i));
        const std::string v = std::to_string(version);
        ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"
                            "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                            "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=" + v + "\n"
                            "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                            "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
                            "1=Exec,1,poker\n2=Path,1,%EXEPATH%\n3=Version,0," + v + "\n"),
                  0);
    }
    // Starts the installer and kills it once it reads the n-th data file,
    // held there by a FIFO in its place: the files before it are in.
    void killAtDataFile(int n)
    {
        plat::test::HeldRead held(package / "data" / (std::to_string(n) + ".dat"));
        plat::ProcessStart start;
        start.argv = {(package / "setup").string()};
        start.workingFolder = home.path().string();
        ASSERT_TRUE(setup.start(start));
        ASSERT_TRUE(held.reached()) << "the copy never reached the file";
        setup.kill();
        ASSERT_TRUE(setup.waitForExit(10000));
    }
    // The next start of a program of the suite.
    void nextStart() { startAnInstallerThatStopsAtOnce(); }
    std::optional<std::string> value(const char* name) const
    {
        auto v = plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, kKey, name);
        return v ? std::optional(v->data) : std::nullopt;
    }
    // Every file, folder and link under the game folder, hidden ones too,
    // with each file's bytes and permission bits.
    std::map<std::string, std::string> game() const
    {
        std::map<std::string, std::string> all;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
            struct stat st {};
            ::lstat(it->path().c_str(), &st);
            all[it->path().lexically_relative(target).string()] =
                S_ISDIR(st.st_mode) ? "folder" : std::to_string(st.st_mode & 0777) + " " + read(it->path());
        }
        return all;
    }
    int journals() const { return plat::test::journalsIn(plat::RegistryStore::currentUser().folder()); }

    fs::path target = home.path() / "Games" / "Pellora";
    plat::Process setup;
};

// v3 installed; the v2 installer killed at its 3rd, 5th or 7th data file;
// the next start finds v3 whole and Version 3.
TEST_F(SetupProgramRollback, AKilledOlderRunLeavesTheNewerGameAsItWas)
{
    for (int n : {3, 5, 7}) {
        SCOPED_TRACE("killed at data file " + std::to_string(n));
        fs::remove_all(target);
        fs::remove_all(plat::RegistryStore::currentUser().folder());
        ASSERT_NO_FATAL_FAILURE(makePackage(3));
        ASSERT_EQ(runSetup(), 0);
        std::ofstream(target / "my notes.txt") << "a person's own";
        const auto v3 = game();
        const std::string version3 = *value("Version");

        ASSERT_NO_FATAL_FAILURE(makePackage(2));
        ASSERT_NO_FATAL_FAILURE(killAtDataFile(n));
        ASSERT_EQ(read(target / "data" / "1.dat"), "2:1") << "the run had replaced files";
        ASSERT_NO_FATAL_FAILURE(nextStart());
        EXPECT_EQ(game(), v3);
        EXPECT_EQ(value("Version"), version3);
        EXPECT_EQ(journals(), 0);
    }
}

// A first install killed at its 5th data file: after the next start no
// file of the run, no folder it made and no value of it is left.
TEST_F(SetupProgramRollback, AKilledFirstInstallLeavesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makePackage(3));
    ASSERT_NO_FATAL_FAILURE(killAtDataFile(5));
    ASSERT_EQ(read(target / "data" / "4.dat"), "3:4");
    ASSERT_NO_FATAL_FAILURE(nextStart());
    EXPECT_FALSE(fs::exists(home.path() / "Games")) << (fs::exists(target) ? game().begin()->first : "");
    EXPECT_EQ(value("Version"), std::nullopt);
    EXPECT_EQ(value("Exec"), std::nullopt);
    EXPECT_EQ(journals(), 0);
}

} // namespace
} // namespace setup
