// The game's information: its profile section, the install and upgrade
// questions with their answers, and what the launcher does next; the
// gateway codes, the title, the icon, refused codes and the verdicts.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/registry_profile.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <optional>

namespace launcher::testing {
namespace {

using namespace peer;

// One row is one whole conversation. `next` is both the last message the server waits for and the
// switch for checking that the session ends, and `installed` at 0 or below means a fresh install.
struct GameInfoCase {
    const char* name;
    int installed;           // -1: no section at all; else the section with this Version
    bool pathMissing;        // the section's Path names a folder that is not there
    int installAnswer;       // the answer to string 147's box
    int startPageAnswer;     // the answer to the upgrade question
    int questionId;          // the upgrade question's string, 0 for none
    uint16_t next;           // what the launcher sends next
    int statusId;            // the status after it
    bool opensDownloadPage;
};

// Lets a failing row be printed by its name.
std::ostream& operator<<(std::ostream& out, const GameInfoCase& c) { return out << c.name; }

struct GameInfoTable : GameFixture, ::testing::WithParamInterface<GameInfoCase> {};

// The server's script closes with the row's own `next`, so a launcher that takes another way fails
// at the script, before the boxes and pages are looked at.
TEST_P(GameInfoTable, TheInstalledVersionDecidesTheWayOn)
{
    const GameInfoCase& c = GetParam();
    if (c.installed >= 0)
        installGame(c.installed);
    if (c.pathMissing) {
        // Written after installGame, so that this Path is the one left in the section when the
        // launcher reads it.
        plat::RegistryProfile(context.store, kProfileCompany, kProfileApplication)
            .writeString(kCode, "Path", (root / "not-there").string());
    }
    // Both answers must be in place before the connection, since the questions come up while the
    // script is being played.
    answer = c.installAnswer;
    startPageAnswer = c.startPageAnswer;
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(c.next)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    ASSERT_EQ(server.failure(), "");
    // The server can have its last message before the launcher shows the status that goes with it.
    // The result of the wait is dropped because the next line reports both numbers on a failure.
    pumpUntil([&] { return dlg->lastStatusId == c.statusId; }, 1000);
    EXPECT_EQ(dlg->lastStatusId, c.statusId);

    // No section (-1) and Version 0 both count as not installed and bring up string 147's box.
    // Version 1 words its upgrade question with string 147 too, but that goes to
    // startPageQuestions, so its count of boxes stays 0.
    const bool fresh = c.installed <= 0;
    EXPECT_EQ(boxesWith(147), fresh ? 1u : 0u);
    EXPECT_EQ(boxesWith(112), c.opensDownloadPage ? 1u : 0u);
    if (c.questionId != 0) {
        ASSERT_EQ(startPageQuestions.size(), 1u);
        EXPECT_EQ(startPageQuestions[0], plat::cp949(launcherString(c.questionId)));
    } else {
        EXPECT_TRUE(startPageQuestions.empty());
    }
    // The whole list is compared, so a page opened twice, or one opened in a row that expects
    // none, fails as well.
    EXPECT_EQ(pages.pages(), c.opensDownloadPage
                                 ? std::vector<std::string>{"http://download.orvanta.example/download/BILLIARD.exe"}
                                 : std::vector<std::string>{});
    if (c.installed < 0) {
        EXPECT_TRUE(fs::is_directory(launcherFolder / kCode)) << "a game without a section gets a folder";
    }
    if (c.pathMissing) {
        EXPECT_FALSE(fs::exists(root / "not-there")) << "a given folder is not made";
    }
    // In the rows that end in CL_PROCEED the person refused, and a refusal ends the session.
    if (c.next == CL_PROCEED) {
        EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GameInfoTable,
    ::testing::Values(
        GameInfoCase{"NoSectionInstalled", -1, false, plat::IDYES, plat::IDYES, 0, CL_INSTALL_DECIDED, 158, false},
        GameInfoCase{"NoSectionRefused", -1, false, plat::IDNO, plat::IDYES, 0, CL_PROCEED, 105, false},
        GameInfoCase{"VersionZeroInAGivenFolder", 0, true, plat::IDYES, plat::IDYES, 0, CL_INSTALL_DECIDED, 158, false},
        GameInfoCase{"Current", 3, false, plat::IDYES, plat::IDYES, 0, CL_LOGIN, 169, false},
        GameInfoCase{"OneVersionLower", 2, false, plat::IDYES, plat::IDYES, 111, CL_INSTALL_DECIDED, 110, false},
        GameInfoCase{"VersionOne", 1, false, plat::IDYES, plat::IDYES, 147, CL_INSTALL_DECIDED, 110, false},
        GameInfoCase{"VersionOneRefused", 1, false, plat::IDYES, plat::IDNO, 147, CL_PROCEED, 105, true},
        GameInfoCase{"UpgradeRefused", 2, false, plat::IDYES, plat::IDNO, 111, CL_PROCEED, 105, true}),
    [](const ::testing::TestParamInfo<GameInfoCase>& info) { return std::string(info.param.name); });

using GameInfoTest = GameFixture;

TEST_F(GameInfoTest, TheStartPageKeptInTheUpgradeQuestionGoesIntoOurRegistry)
{
    // Version 2 is lower than the version the server names, which is what brings up the upgrade
    // question.
    installGame(2);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                 expectPortal(CL_INSTALL_DECIDED)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    auto key = plat::RegKey::open(context.store, plat::RegRoot::CurrentUser, "Software\\Microsoft\\Internet Explorer\\Main");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Start Page"), "http://www.orvanta.example/");
}

// A connection lost while the upgrade question is open is asked about once
// the question has been answered.
TEST_F(GameInfoTest, AConnectionLostWhileTheUpgradeQuestionIsOpenIsToldAfterIt)
{
    installGame(2);
    // Meant for the question about the lost connection (string 150): Cancel ends the session,
    // which the last check waits for.
    answer = plat::IDCANCEL;
    bool questionOpen = false;
    // Empty until the box of string 150 comes, so that "never asked" is not mistaken for "asked
    // after the question was closed".
    std::optional<bool> openWhenAsked;
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text == plat::cp949(launcherString(150)))
            openWhenAsked = questionOpen;
    };
    // Stands in for the person at the upgrade question and keeps events running while it is open.
    // When the launcher holds its box back, the wait lasts the full 1500 ms; a box shown too early
    // ends it at once and leaves openWhenAsked true.
    CStartPageDlg::setAnswerer([&](const std::string&, bool& ticked) {
        questionOpen = true;
        // Long enough for the close to reach the launcher and to be asked.
        pumpUntil([&] { return boxesWith(150) > 0; }, 1500);
        questionOpen = false;
        ticked = false;
        return plat::IDYES;
    });
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), closePortal()});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    EXPECT_EQ(openWhenAsked, std::optional<bool>(false)) << "asked while the question was open";
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); })) << "cancelled: the session ends";
}

TEST_F(GameInfoTest, AGatewayHostNamesTheGameByItsOwnCode)
{
    // The pause leaves time to change portalHost below before the game's information arrives.
    startServer({expectPortal(CL_HELLO), pausePortal(100), sendPortal(writeGameInfo({"Cue", 0, "BADUK", 3}))});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    // Changed only once connected, so that the connection itself still goes to the test's server.
    // From here on the host janggi.gw decides the code, and the BADUK in the message does not.
    dlg->portalHost = "janggi.gw";
    answer = plat::IDNO;
    ASSERT_TRUE(pumpUntil([&] { return !dlg->gameCode.empty(); }));
    EXPECT_EQ(dlg->gameCode, "QMRJANGGI");
}

TEST_F(GameInfoTest, ACodeThatCannotNameAFolderEndsTheSession)
{
    // In turn: a code that climbs out of the folder, an empty one, one with a separator in it, and
    // one of 33 characters.
    for (const char* code : {"../../etc", "", "BILLIARD/x", "A_CODE_OF_THIRTY_THREE_CHARACTERS"}) {
        SCOPED_TRACE(code);
        boxes.clear();
        // Each code gets a new dialog, because the one before has ended its session. The packet is
        // handed over directly, without a server.
        dlg = std::make_unique<CLauncherDlg>(context);
        CPortalPacket info = writeGameInfo({"Cue", 0, code, 3});
        dlg->onGameInfo(info);
        EXPECT_EQ(boxesWith(156), 1u);
        EXPECT_TRUE(dlg->ended());
    }
}

// A stored folder that is no whole folder on disk is no place to install
// into, upgrade or start from: the box says the game is not properly
// installed (no folder creation failed).
TEST_F(GameInfoTest, AStoredFolderThatIsNotWholeEndsTheSession)
{
    // The first path is relative; the second starts at the test's root but has ".." parts in it.
    for (const std::string& path : {std::string("games/BILLIARD"), (root / "games/../../etc").string()}) {
        SCOPED_TRACE(path);
        // The installed version equals the one announced, so only the stored Path can stop the
        // launcher.
        installGame(3);
        plat::RegistryProfile(context.store, kProfileCompany, kProfileApplication).writeString(kCode, "Path", path);
        boxes.clear();
        dlg = std::make_unique<CLauncherDlg>(context);
        CPortalPacket info = writeGameInfo({"Cue", 0, kCode, 3});
        dlg->onGameInfo(info);
        EXPECT_EQ(boxesWith(126), 1u);
        EXPECT_EQ(boxesWith(156), 0u);
        EXPECT_TRUE(dlg->ended());
    }
}

TEST_F(GameInfoTest, TheTitleAndTheIconComeFromTheGamesSection)
{
    installGame(3);
    plat::RegistryProfile profile(context.store, kProfileCompany, kProfileApplication);
    profile.writeString(kCode, "CompanyName", plat::cp949("오르반타"));
    profile.writeString(kCode, "CompanyTel", "02-123");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture lies beside the game's program and bears its name, with .png at the end.
    ASSERT_TRUE(picture.save(QString::fromStdString((gameFolder / "fake-game.png").string())));
    dlg = std::make_unique<CLauncherDlg>(context);
    CPortalPacket info = writeGameInfo({plat::cp949("당구"), 0, kCode, 3});
    dlg->onGameInfo(info);
    std::string company = "오르반타  02-123";
    std::string name = "Billiards(당구)";
    // The widths are counted in CP949 bytes, where a Hangul syllable takes two. The company is 8 +
    // 2 + 6 = 16 bytes and gets 9 spaces after it to fill 25; the name is 15 bytes and gets 15
    // spaces before it to fill 30.
    std::string expected = company + std::string(25 - plat::cp949(company).size(), ' ') +
                           std::string(30 - plat::cp949(name).size(), ' ') + name;
    EXPECT_EQ(dlg->windowTitle().toStdString(), expected);
    EXPECT_EQ(dlg->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(GameInfoTest, AProfileThatCannotBeReadIsSaidSoAndNoInstallIsOffered)
{
    installGame(3);
    const fs::path userFile = context.store.rootFile(plat::RegRoot::CurrentUser);
    // A folder in the file's place cannot be read as a file even by root, whom permissions would
    // not stop.
    fs::remove(userFile);
    fs::create_directory(userFile);  // there, but not a file that reads
    dlg = std::make_unique<CLauncherDlg>(context);
    CPortalPacket info = writeGameInfo({"Cue", 0, kCode, kVersion});
    dlg->onGameInfo(info);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, settingsUnreadableText(context.store));
    EXPECT_NE(boxes[0].text.find(userFile.string()), std::string::npos);
    // String 147's box is what a game without a section gets; settings that cannot be read must
    // not pass for a missing section.
    EXPECT_EQ(boxesWith(147), 0u);
    EXPECT_TRUE(dlg->ended());
}

TEST_F(GameInfoTest, TheVerdictsOfTheUpgrade)
{
    // Verdict 1 is answered with a request for the upgrade, verdict 0 with CL_PROCEED and the end
    // of the session.
    startServer({expectPortal(CL_HELLO), sendPortal(writeByte(SV_VERSION_VERDICT, 1)), expectPortal(CL_UPGRADE_FTP_REQ),
                 sendPortal(writeByte(SV_VERSION_VERDICT, 0)), expectPortal(CL_PROCEED)});
    startLauncher();
    // This script sends no game information, so the code has to be set by hand before the verdicts
    // come.
    dlg->gameCode = kCode;
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(boxesWith(113), 1u);
    EXPECT_EQ(pages.pages(), std::vector<std::string>{"http://download.orvanta.example/download/BILLIARD.exe"});
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
}

TEST_F(GameInfoTest, FiveSecondsAfterTheGameInfoWithoutAGameNoKeepAliveGoesOut)
{
    installGame(3);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(CL_LOGIN)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    EXPECT_TRUE(dlg->timerSet(TIMER_GAME_WATCH));
    advance(5000);
    advance(5000);
    // The condition never holds, so this runs events for the full 50 ms and gives a keep-alive
    // sent by mistake time to reach the server before the count.
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(countReceived(CL_KEEPALIVE), 0u);
}

} // namespace
} // namespace launcher::testing
