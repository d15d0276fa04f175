// A game installed by the real installer, then launched: the section that
// `setup` writes into the shared registry store is the one the launcher's
// game information reads (Name, Exec, Path, Version), so the portal's game
// starts from where it was installed, and a newer version on the portal
// asks for the upgrade.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"

namespace launcher::testing {
namespace {

using namespace peer;

constexpr const char* kInstalledCode = "POKER";

class InstalledGameTest : public GameFixture {
public:
    // The real installer puts the game under "~/<folder>"; the launcher,
    // told the game is current, starts it without a box.
    void installAndStart(const std::string& folder = "Games/Pellora")
    {
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kInstalledCode, 100, {}, folder));
        startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cards", 0, kInstalledCode, 100})),
                     expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 0})), expectPortal(CL_PROCEED),
                     sendPortal(writeByte(SV_START_PIPE, 1))});
        startLauncher();
        ASSERT_TRUE(connectToServer());
        ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || !boxes.empty(); }));
        ASSERT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
        EXPECT_EQ(server.failure(), "");
    }
    // Under a Korean folder name it starts from the folder on disk.
    void installUnderAKoreanFolderAndStart()
    {
        ASSERT_NO_FATAL_FAILURE(installAndStart("게임/포커"));
        EXPECT_EQ(dlg->gamePath, gameFolder.string());
        EXPECT_TRUE(gameRecorded("handshake")) << "the game records beside itself, in the Korean folder";
    }
};

TEST_F(InstalledGameTest, TheLauncherStartsTheGameWhereTheInstallerPutIt)
{
    ASSERT_NO_FATAL_FAILURE(installAndStart());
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

// The installer stores the folder in code page 949; the game installed
// under a Korean folder name starts from its folder on disk.
TEST_F(InstalledGameTest, AGameUnderAKoreanFolderStarts) { installUnderAKoreanFolderAndStart(); }

// A home whose name code page 949 cannot spell ("josé"): the installer
// names the game's folder in its values without it ("~/..."), and the
// launcher starts the game from the folder on disk, not from "jos?".
class InstalledUnderAnAccentedHome : public InstalledGameTest {
public:
    InstalledUnderAnAccentedHome() { homeName = "josé"; }
};

TEST_F(InstalledUnderAnAccentedHome, TheLauncherStartsTheGame) { installUnderAKoreanFolderAndStart(); }

TEST_F(InstalledGameTest, ANewerVersionOnThePortalAsksForTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kInstalledCode, 100));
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
