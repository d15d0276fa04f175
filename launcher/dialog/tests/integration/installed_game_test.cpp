// A game installed by the real installer, then launched: the section that
// `setup` writes into the shared registry store is the one the launcher's
// game information reads (Name, Exec, Path, Version), so the portal's game
// starts from where it was installed, and a newer version on the portal
// asks for the upgrade.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/testing/run_program.h"

#include <fstream>
#include <sys/stat.h>

namespace launcher::testing {
namespace {

using namespace peer;

constexpr const char* kInstalledCode = "POKER";

class InstalledGameTest : public GameFixture {
protected:
    // Builds a package of the fake game as POKER's program with the
    // installer beside it, and installs it headless into ~/Games/Pellora.
    void installWithSetup(int version)
    {
        const fs::path package = root / "package";
        fs::create_directories(package / "poker");
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", package / "setup");
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "peers" / "fake-game", package / "poker" / "fake-game");
        ::chmod((package / "poker" / "fake-game").c_str(), 0755);
        std::ofstream(root / "home/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
        const std::string v = std::to_string(version);
        std::ofstream(root / "template.ini")
            << "[Main]\nName=Velkor 포커\nVersion=1.0\nDefault Path=~/Games/Pellora\nChange Path=1\n"
               "[Start Page]\nFlag=0\n"
               "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
               "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue="
            << v
            << "\n[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
               "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=4\n"
               "1=Name,1,Velkor 포커\n2=Exec,1,fake-game\n3=Path,1,%EXEPATH%/poker\n4=Version,0,"
            << v << "\n";
        ASSERT_EQ(plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage",
                      {"--template", (root / "template.ini").string(), "--exclude", "setup", package.string()}),
                  0);
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        int installed = plat::test::runProgram(package / "setup", {}, root);
        ::unsetenv("SUITE_AUTO_ANSWER");
        ASSERT_EQ(installed, 0);
        // The fake game records beside itself, in the installed folder.
        gameFolder = root / "home/Games/Pellora/poker";
        ASSERT_TRUE(fs::exists(gameFolder / "fake-game"));
    }
};

TEST_F(InstalledGameTest, TheLauncherStartsTheGameWhereTheInstallerPutIt)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(100));
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cards", 0, kInstalledCode, 100})),
                 expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 0})), expectPortal(CL_PROCEED),
                 sendPortal(writeByte(SV_START_PIPE, 1))});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || !boxes.empty(); }));
    ASSERT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    EXPECT_EQ(server.failure(), "");

    // Nothing asked: the installed version is the current one.
    EXPECT_EQ(dlg->freshInstall, 0);
    EXPECT_TRUE(startPageQuestions.empty());
    EXPECT_EQ(dlg->gamePath, gameFolder.string());
    EXPECT_EQ(dlg->gameExec, "fake-game");
    EXPECT_EQ(dlg->gameName, plat::cp949("Velkor 포커"));
    EXPECT_NE(dlg->windowTitle().toStdString().find("Velkor 포커(Cards)"), std::string::npos)
        << dlg->windowTitle().toStdString();
    EXPECT_EQ(dlg->statusText(), plat::cp949("Velkor 포커을(를) 시작합니다."));
    EXPECT_TRUE(gameRecorded("handshake"));
}

TEST_F(InstalledGameTest, ANewerVersionOnThePortalAsksForTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(100));
    startPageAnswer = plat::IDYES;
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cards", 0, kInstalledCode, 101})),
                 expectPortal(CL_INSTALL_DECIDED)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(dlg->installedVersion, 100);
    EXPECT_EQ(dlg->freshInstall, 0);
    ASSERT_EQ(startPageQuestions.size(), 1u);
    EXPECT_EQ(startPageQuestions[0], plat::cp949(launcherString(111)));
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
}

} // namespace
} // namespace launcher::testing
