// SIGTERM at the real installer while a box waits: inside the registry step
// the run is abandoned and writes nothing more; at the completion box the
// installation is over and ends as finished.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupProgramEndSignal : public test::SetupEndedFromOutside {
protected:
    // A new package of `setupText` holding a.txt, whose boxes wait.
    void repackage(const std::string& setupText)
    {
        fs::remove_all(package);
        SetupProgram::SetUp();
        put("a.txt", "a");
        ASSERT_EQ(mkpackage(setupText), 0);
        ::unsetenv("SUITE_AUTO_ANSWER");
    }
    // Polls until `done` holds, then gives the program time to reach its box.
    template <typename Done>
    void waitUntil(Done done, const char* what)
    {
        for (int i = 0; i < 600 && !done(); ++i)
            ::usleep(50000);
        ASSERT_TRUE(done()) << what;
        ::usleep(500000);
    }
    int exitCode()
    {
        uint32_t code = 0;
        EXPECT_TRUE(setup.waitForExit(20000));
        EXPECT_TRUE(setup.exitCode(code));
        return static_cast<int>(code);
    }
    fs::path target() const { return home.path() / "Games" / "Pellora"; }
};

// The store tells of a damaged file of a second root in a box, after the
// game's values are in and before the second root's values are written.
TEST_F(SetupProgramEndSignal, SigtermWhileABoxWaitsInTheRegistryStepWritesNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(
        repackage("[Main]\nName=Velkor 포커\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"
                  "[Main Registry]\nCount=2\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                  "2=HKEY_LOCAL_MACHINE\\Software\\Drosk\\Pellora\n"
                  "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
                  "1=Exec,1,poker\n2=Path,1,%EXEPATH%/poker\n3=Version,0,100\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Drosk\\Pellora]\nCount=1\n1=Games,1,poker\n"));
    std::ofstream(store.rootFile(plat::RegRoot::LocalMachine), std::ios::binary) << "\"orphan\"=dword:1\n";
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(waitUntil([&] { return value("Version")->data == std::string("\x64\0\0\0", 4); },
                                      "the registry step never came"));
    setup.terminate();
    EXPECT_EQ(exitCode(), 255);
    expectTheValuesAsBefore();
    EXPECT_FALSE(store.queryValue(plat::RegRoot::LocalMachine, "Software\\Drosk\\Pellora", "Games"));
    EXPECT_FALSE(fs::exists(target() / "a.txt"));
}

TEST_F(SetupProgramEndSignal, SigtermAtTheCompletionBoxEndsAsFinished)
{
    ASSERT_NO_FATAL_FAILURE(
        repackage(std::string(kPackage) +
                  "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                  "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
                  "[Program]\nCount=1\nFolder Name=Pellora\n1=1,Velkor 포커,0,,a.txt,,,\n"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(waitUntil([&] { return value("InstallFolder").has_value(); }, "the version never came back"));
    setup.terminate();
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(value("Version"), (plat::RegValue{"Version", plat::REG_DWORD, std::string("\x64\0\0\0", 4)}));
    EXPECT_EQ(plat::regText(*value("Exec")), "poker");
    EXPECT_EQ(read(target() / "a.txt"), "a");
    EXPECT_TRUE(fs::exists(home.path() / "Desktop" / "Velkor 포커.desktop"));
    for (const auto& entry : fs::directory_iterator(store.folder()))
        EXPECT_NE(entry.path().extension(), ".journal") << entry.path();
}

} // namespace
} // namespace setup
