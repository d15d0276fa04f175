// The installer run from the launcher's download folder, where a fresh
// install's set arrives: however it ends (done, declined, ended from
// outside) it takes away the set it came with, and only that: what else
// lies in the folder stays, and an installer run from any other folder
// leaves its package as it was.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace setup {
namespace {

namespace fs = std::filesystem;

// Every file under `folder`, relative to it, and every folder left there.
std::set<std::string> downloadTreeOf(const fs::path& folder)
{
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        tree.insert(entry.path().lexically_relative(folder).string() + (entry.is_directory() ? "/" : ""));
    return tree;
}

// What lies beside the set in the download folder and is not the set's:
// a file of its own, and a file in a folder of the set's.
const std::set<std::string> kNotTheSets = {"notes.txt", "poker/", "poker/saved.txt"};

void putWhatIsNotTheSets(const fs::path& folder)
{
    fs::create_directories(folder / "poker");
    std::ofstream(folder / "notes.txt") << "the user's";
    std::ofstream(folder / "poker/saved.txt") << "the user's";
}

class SetupInTheDownloadFolder : public test::SetupProgram {
protected:
    fs::path packageFolder() const override { return home.dataHome() / "Orvanta" / "install"; }
};

class SetupEndedInTheDownloadFolder : public test::SetupEndedFromOutside {
protected:
    fs::path packageFolder() const override { return home.dataHome() / "Orvanta" / "install"; }
};

struct EndCase {
    const char* how;
    const char* answer;      // SUITE_AUTO_ANSWER
    const char* changePath;  // [Main] Change Path
    bool installs;
};

TEST_F(SetupInTheDownloadFolder, TheSetGoesWhenTheInstallerEndsAndNothingElse)
{
    const EndCase cases[] = {
        {"installed", "yes", "0", true},
        {"the folder question declined", "no", "0", false},
        {"the folder dialog cancelled", "cancel", "1", false},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(package);
        fs::remove_all(home.path() / "Games");
        SetupProgram::SetUp();
        put("poker/poker", "program");
        put("VelkorCharacter/body.spr", "avatar");
        ASSERT_EQ(mkpackage(std::string("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=") +
                            c.changePath + "\nInstall Complete Dialog=0\n[Start Page]\nFlag=0\n"),
                  0);
        putWhatIsNotTheSets(package);
        ::setenv("SUITE_AUTO_ANSWER", c.answer, 1);

        EXPECT_EQ(runSetup(), 0);
        EXPECT_EQ(downloadTreeOf(package), kNotTheSets);
        EXPECT_EQ(fs::exists(home.path() / "Games/Pellora/poker/poker"), c.installs);
    }
}

TEST_F(SetupEndedInTheDownloadFolder, TheSetGoesWhenTheInstallerIsEndedFromOutside)
{
    putWhatIsNotTheSets(package);
    startUntilTheValuesAreWritten();
    setup.terminate();
    ASSERT_TRUE(setup.waitForExit(20000));
    EXPECT_EQ(downloadTreeOf(package), kNotTheSets);
    expectTheValuesAsBefore();
}

// The download folder a link to the person's own folder, which holds a
// package and their notes: the launcher fetches nothing into such a
// folder, so what the installer finds there is the person's, and stays.
class SetupBehindALinkedDownloadFolder : public test::SetupProgram {
protected:
    fs::path packageFolder() const override { return home.path() / "Downloads" / "poker-pkg"; }
    void SetUp() override
    {
        SetupProgram::SetUp();
        fs::create_directories(home.dataHome() / "Orvanta");
        fs::create_directory_symlink(package, home.dataHome() / "Orvanta" / "install");
    }
};

TEST_F(SetupBehindALinkedDownloadFolder, EveryFileOfThePersonsPackageStays)
{
    put("poker/poker", "program");
    put("VelkorCharacter/body.spr", "avatar");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n"
                        "Install Complete Dialog=0\n[Start Page]\nFlag=0\n"),
              0);
    putWhatIsNotTheSets(package);
    const std::set<std::string> before = downloadTreeOf(package);
    EXPECT_EQ(runSetup(), 0);
    EXPECT_TRUE(fs::exists(home.path() / "Games/Pellora/poker/poker"));
    EXPECT_EQ(downloadTreeOf(package), before);
}

// The package in a folder of its own, as scripts/run setup makes it.
class SetupElsewhere : public test::SetupProgram {};

TEST_F(SetupElsewhere, AnInstallerElsewhereLeavesItsPackage)
{
    put("poker/poker", "program");
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n"
                        "Install Complete Dialog=0\n[Start Page]\nFlag=0\n"),
              0);
    const std::set<std::string> before = downloadTreeOf(package);
    EXPECT_EQ(runSetup(), 0);
    EXPECT_TRUE(fs::exists(home.path() / "Games/Pellora/poker/poker"));
    EXPECT_EQ(downloadTreeOf(package), before);
}

} // namespace
} // namespace setup
