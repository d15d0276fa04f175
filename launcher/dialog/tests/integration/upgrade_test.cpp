// The upgrade over the portal connection: files plain and compressed, in
// folders, in chunks; the version and the login after it; the resume from
// a download log; a chunk past the size; an empty list; names that would
// leave the game folder; a failed expansion; the fresh install's installer.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/protocol/upgrade_messages.h"
#include "launcher/upgrade/download_log.h"
#include "platform/encoding/cp949.h"
#include "platform/files/file_identity.h"
#include "platform/testing/run_program.h"

#include <cstring>
#include <unistd.h>

namespace launcher::testing {
namespace {

using peer::UpgradeSetOptions;

struct PortalUpgrade : UpgradeFixture {
    void upgradeUnderAKoreanFolder();
    void freshInstallStartsEveryWay();
    // No folder spelt with "?" for a character of the home that code page
    // 949 lacks: the files went to the home as it is.
    void expectNoQuestionMarkFolder()
    {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
    }
};

// The same roads for a user whose home folder has a name that code page 949
// cannot spell: the values the installer stores name the game's folder
// without that name, and the launcher finds it on disk.
struct UnderAnAccentedHome : PortalUpgrade {
    UnderAnAccentedHome() { homeName = "josé"; }
};

TEST_F(PortalUpgrade, EveryFileArrivesWholeAndTheVersionIsStored)
{
    const std::string a = noise(10000, 1), characters = std::string(30000, 'c') + noise(3000, 2), deep = noise(5000, 3);
    UpgradeSetOptions set;
    set.files = {file("a.dat", a), file("characters.dat", characters, true), file("Sub\\Deep\\b.dat", deep, true),
                 file("DATA\\c.txt", "plain text\n")};
    // An old file whose name differs in case is replaced, not doubled.
    write(gameFolder / "Data" / "C.TXT", "old");
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");

    EXPECT_EQ(read(gameFolder / "a.dat"), a);
    EXPECT_EQ(read(gameFolder / "characters.dat"), characters);
    EXPECT_EQ(read(gameFolder / "sub" / "deep" / "b.dat"), deep);
    EXPECT_EQ(read(gameFolder / "Data" / "C.TXT"), "plain text\n");
    EXPECT_FALSE(fs::exists(gameFolder / "data"));
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(dlg->installedVersion, kVersion);
    EXPECT_TRUE(boxes.empty());
    // 10000 bytes in chunks of 4096: two acknowledgements, 4096 and 8192.
    std::vector<uint32_t> acks;
    for (const auto& m : server.received())
        if (m.id == CL_UPGRADE_ACK) {
            auto p = m.packet();
            acks.push_back(readUpgradeAck(p));
        }
    ASSERT_GE(acks.size(), 2u);
    EXPECT_EQ(acks[0], 4096u);
    EXPECT_EQ(acks[1], 8192u);
    EXPECT_EQ(dlg->lastStatusId, 169) << "the login follows";
}

// A game that the real installer put under a Korean folder name is upgraded
// in that folder: the stored folder is turned into its disk path, and the
// files of the set go beside the installed ones.
TEST_F(PortalUpgrade, AGameUnderAKoreanFolderIsUpgradedWhereItIs) { upgradeUnderAKoreanFolder(); }

TEST_F(UnderAnAccentedHome, AGameIsUpgradedWhereItIs)
{
    ASSERT_NO_FATAL_FAILURE(upgradeUnderAKoreanFolder());
    EXPECT_TRUE(fs::exists(home / "게임" / "당구" / "game" / "characters.dat"));
    expectNoQuestionMarkFolder();
}

void PortalUpgrade::upgradeUnderAKoreanFolder()
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, kInstalled, {{"데이터/old.dat", "old"}}, "게임/당구"));
    UpgradeSetOptions set;
    set.files = {file("데이터\\old.dat", "new"), file("characters.dat", noise(5000, 4), true)};
    for (auto& f : set.files)
        f.name = plat::cp949(f.name);
    startUpgrade(set, -1);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    EXPECT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    EXPECT_EQ(read(gameFolder / "데이터" / "old.dat"), "new");
    EXPECT_EQ(read(gameFolder / "characters.dat"), noise(5000, 4));
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(countReceived(CL_LOGIN), 1u);
}

struct ResumeCase {
    const char* name;
    DownloadLog log;
    int resumeAnswer;
    size_t transfers;  // CL_UPGRADE_DATA_REQ sent
    size_t logBroken;  // boxes of string 155
};

std::ostream& operator<<(std::ostream& out, const ResumeCase& c) { return out << c.name; }

struct ResumeTable : UpgradeFixture, ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTable, ALogOfFinishedFilesSkipsThem)
{
    const ResumeCase& c = GetParam();
    UpgradeSetOptions set;
    for (int i = 1; i <= 5; ++i)
        set.files.push_back(file("f" + std::to_string(i) + ".dat", noise(2048, i)));
    // The earlier run put the logged files in place.
    for (const std::string& name : c.log.names)
        write(gameFolder / name, noise(2048, name[1] - '0'));
    const auto f1 = plat::nameIdentity(gameFolder / "f1.dat");
    ASSERT_NO_FATAL_FAILURE(writeEarlierLog(c.log));
    answers = {c.resumeAnswer};
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    EXPECT_EQ(boxesWith(154), 1u);
    EXPECT_EQ(boxesWith(155), c.logBroken);
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), c.transfers);
    EXPECT_EQ(countReceived(CL_UPGRADE_NEXT), 6u);
    if (c.transfers == 3) {
        EXPECT_EQ(plat::nameIdentity(gameFolder / "f1.dat"), f1) << "a finished file is not fetched again";
        EXPECT_EQ(read(gameFolder / "f3.dat"), noise(2048, 3));
    }
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ResumeTable,
    ::testing::Values(ResumeCase{"TwoOfFive", {2, 3, {"f1.dat", "f2.dat"}}, plat::IDYES, 3, 0},
                      ResumeCase{"DeclinedStartsAfresh", {2, 3, {"f1.dat", "f2.dat"}}, plat::IDNO, 5, 0},
                      ResumeCase{"OtherVersions", {1, 3, {"f1.dat", "f2.dat"}}, plat::IDYES, 5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalUpgrade, TheProgressCountsSkippedFiles)
{
    UpgradeSetOptions set;
    for (int i = 1; i <= 5; ++i)
        set.files.push_back(file("f" + std::to_string(i) + ".dat", noise(2048, i)));
    write(gameFolder / "f1.dat", noise(2048, 1));
    write(gameFolder / "f2.dat", noise(2048, 2));
    ASSERT_NO_FATAL_FAILURE(writeEarlierLog({kInstalled, kVersion, {"f1.dat", "f2.dat"}}));
    answers = {plat::IDYES};
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    // Three files were fetched; the count holds all five.
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 3u);
    EXPECT_EQ(dlg->upgrade.overallReceived, 5u * 2048);
    EXPECT_EQ(dlg->upgrade.filesDone, 5);
}

TEST_F(PortalUpgrade, AChunkPastTheSizeStopsWithoutInstallingIt)
{
    UpgradeSetOptions set;
    set.files = {file("first.dat", "one"), file("liar.dat", noise(300, 9))};
    set.files[1].announcedSize = 100;
    startUpgrade(set);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(153), 1u);
    EXPECT_EQ(pages.pages(), std::vector<std::string>{dlg->downloadPage()});
    EXPECT_FALSE(fs::exists(gameFolder / "liar.dat"));
    EXPECT_FALSE(fs::exists(gameFolder / "liar.dat.part"));
    EXPECT_EQ(versionInProfile(), kInstalled);
    // Cancelled: the log keeps what was finished, for the next start.
    auto log = readDownloadLogFile((gameFolder / "downlog").string());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->names, std::vector<std::string>{"first.dat"});
    EXPECT_TRUE(serverGot(CL_UPGRADE_STOP));
}

// A file of no bytes is upgraded like any other: it replaces the old one
// without a request for its (absent) bytes.
TEST_F(PortalUpgrade, AnEmptyFileIsUpgradedLikeAnyOther)
{
    UpgradeSetOptions set;
    set.files = {file("empty.dat", ""), file("a.dat", "after the empty one")};
    write(gameFolder / "empty.dat", "old");
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    for (const auto& box : boxes)
        ADD_FAILURE() << plat::cp949ToUtf8(box.text);
    ASSERT_TRUE(fs::exists(gameFolder / "empty.dat"));
    EXPECT_EQ(fs::file_size(gameFolder / "empty.dat"), 0u);
    EXPECT_EQ(read(gameFolder / "a.dat"), "after the empty one");
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 1u) << "only the file that has bytes";
}

// A file message that ends after its name has no size: it is no file
// message and leaves the file alone; the whole one after it is taken, and
// a file that really has no bytes still replaces the old one.
TEST_F(PortalUpgrade, AFileMessageCutAfterItsNameIsIgnored)
{
    UpgradeSetOptions set;
    set.files = {file("a.dat", "the new bytes"), file("empty.dat", "")};
    set.files[0].cutFirst = true;
    write(gameFolder / "a.dat", "old");
    write(gameFolder / "empty.dat", "old");
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    for (const auto& box : boxes)
        ADD_FAILURE() << plat::cp949ToUtf8(box.text);
    EXPECT_EQ(read(gameFolder / "a.dat"), "the new bytes");
    ASSERT_TRUE(fs::exists(gameFolder / "empty.dat"));
    EXPECT_EQ(fs::file_size(gameFolder / "empty.dat"), 0u);
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    EXPECT_EQ(versionInProfile(), kVersion);
}

TEST_F(PortalUpgrade, AnEmptyListStopsAtOnceAndStoresNoVersion)
{
    write(gameFolder / "downlog", "stale");
    UpgradeSetOptions set;
    startUpgrade(set);
    ASSERT_TRUE(serverGot(CL_UPGRADE_STOP));
    EXPECT_EQ(countReceived(CL_UPGRADE_NEXT), 0u);
    EXPECT_EQ(versionInProfile(), kInstalled);
    EXPECT_FALSE(fs::exists(gameFolder / "downlog"));
    // The server ends the list; the versions still differ.
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(113), 1u);
}

TEST_F(PortalUpgrade, DataWithNoOpenFileIsIgnored)
{
    UpgradeSetOptions set;
    set.files = {file("a.dat", "abc")};
    peer::serveUpgradeSet(server, set);
    installGame(kInstalled);
    const uint8_t stray[] = {1, 2, 3};
    startServer({peer::expectPortal(CL_HELLO), peer::sendPortal(writeUpgradeData(stray, 3)),
                 peer::sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion}))});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(upgradeOver());
    EXPECT_EQ(read(gameFolder / "a.dat"), "abc");
    EXPECT_EQ(versionInProfile(), kVersion);
}

struct HostileNames : UpgradeFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(HostileNames, AreRefusedBeforeAnythingIsWritten)
{
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "outside", gameFolder / "linked");
    UpgradeSetOptions set;
    set.files = {file(GetParam(), "evil")};
    startUpgrade(set);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(115), 1u);
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 0u);
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_FALSE(fs::exists(root / "games" / "evil.dat"));
    EXPECT_FALSE(fs::exists(root / "evil.dat"));
    EXPECT_EQ(versionInProfile(), kInstalled);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileNames,
                         ::testing::Values("..\\evil.dat", "sub\\..\\..\\evil.dat", "\\evil.dat", "/evil.dat",
                                           "c:\\evil.dat", "linked\\evil.dat", "bad\x01name.dat", "sub\\\\evil.dat"));

TEST_F(PortalUpgrade, AFailedExpansionStopsTheFlow)
{
    peer::UpgradeSetFile cut = file("broken.dat", noise(5000, 4), true);
    cut.bytes.resize(cut.bytes.size() / 2);
    UpgradeSetOptions set;
    set.files = {cut, file("after.dat", "never")};
    startUpgrade(set);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(boxesWith(127), 1u);
    EXPECT_EQ(countReceived(CL_UPGRADE_NEXT), 1u) << "no CL_UPGRADE_NEXT after the failed file";
    EXPECT_FALSE(fs::exists(gameFolder / "broken.dat"));
    EXPECT_FALSE(fs::exists(gameFolder / "after.dat"));
    EXPECT_EQ(versionInProfile(), kInstalled);
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{"downlog"});
}

struct FreshInstallQuestion : UpgradeFixture, ::testing::WithParamInterface<int> {};

TEST_P(FreshInstallQuestion, RunsItsInstallerOnlyWhenTheUserSaysYes)
{
    const bool yes = GetParam() == plat::IDYES;
    UpgradeSetOptions set;
    set.files = {file("inst.exe", recordingProgram()), file("Setup.ini", "[Setup]\n")};
    // 147 (install?), then the question about the program.
    answers = {plat::IDYES, GetParam()};
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    fs::path folder = launcherFolder / kCode;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("inst.exe"), std::string::npos) << "the question names the program";
    EXPECT_NE(boxes[1].text.find("127.0.0.1"), std::string::npos) << "and its server";
    EXPECT_EQ(fs::status(folder / "inst.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(read(folder / "setup.ini"), "[Setup]\n") << "names arrive in lower case";
    if (yes) {
        ASSERT_TRUE(dlg->upgrade.program.waitForExit(5000));
        std::string ran = read(folder / "ran.txt");
        EXPECT_EQ(ran.substr(0, ran.find('\n')), (folder / "inst.exe").string());
        EXPECT_NE(ran.find("\n" + folder.string() + "\n"), std::string::npos) << ran;
    } else {
        EXPECT_FALSE(fs::exists(folder / "ran.txt"));
        EXPECT_EQ(boxesWith(157), 0u);
    }
}

// The whole fresh install: the portal's set brings the real installer as
// "inst.exe" with its package; the game's program arrives without any mode,
// is installed executable, and starts from its menu entry, its desktop
// entry and the launcher.
TEST_F(PortalUpgrade, AFreshInstallByTheRealInstallerStartsEveryWay) { freshInstallStartsEveryWay(); }

TEST_F(UnderAnAccentedHome, AFreshInstallByTheRealInstallerStartsEveryWay)
{
    ASSERT_NO_FATAL_FAILURE(freshInstallStartsEveryWay());
    expectNoQuestionMarkFolder();
}

void PortalUpgrade::freshInstallStartsEveryWay()
{
    const fs::path pkg = root / "pkg";
    fs::create_directories(pkg / "game");
    write(pkg / "game" / "fake-game", read(fs::path(SUITE_BUILD_DIR) / "peers" / "fake-game"));
    const std::string key = std::string("HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\") + kCode;
    write(root / "template.ini",
          "[Main]\nName=당구\nVersion=1.0\nDefault Path=~/게임/Pellora\nChange Path=0\nInstall Complete Dialog=0\n"
          "[Start Page]\nFlag=0\n[Version]\nMode=2\n"
          "[Main Registry]\nCount=1\n1=" + key + "\n[" + key + "]\nCount=4\n1=Name,1,당구\n2=Exec,1,fake-game\n"
          "3=Path,1,%EXEPATH%\\game\n4=Version,0," + std::to_string(kVersion) + "\n"
          "[Program]\nCount=2\nFolder Name=Pellora\n1=0,당구,0,,game\\fake-game,,game,\n2=1,당구,0,,game\\fake-game,,game,\n");
    ASSERT_EQ(plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage",
                                     {"--template", (root / "template.ini").string(), pkg.string()}),
              0);
    UpgradeSetOptions set;
    set.files = {file("inst.exe", read(fs::path(SUITE_BUILD_DIR) / "games" / "setup")), file("Setup.ini", read(pkg / "Setup.ini")),
                 file("Torvane.ilx", read(pkg / "Torvane.ilx")), file("game\\fake-game", read(pkg / "game" / "fake-game"))};
    answers = {plat::IDYES, plat::IDYES};  // install?, then run the installer
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    ASSERT_TRUE(dlg->upgrade.program.started()) << boxes.size();
    ASSERT_TRUE(dlg->upgrade.program.waitForExit(30000));
    ::unsetenv("SUITE_AUTO_ANSWER");
    uint32_t code = 1;
    ASSERT_TRUE(dlg->upgrade.program.exitCode(code));
    ASSERT_EQ(code, 0u) << "the installer's exit code";

    EXPECT_EQ(::access((launcherFolder / kCode / "game" / "fake-game").c_str(), X_OK), 0)
        << "a program by its first bytes is executable as downloaded";
    const fs::path installed = home / "게임" / "Pellora" / "game";
    ASSERT_EQ(::access((installed / "fake-game").c_str(), X_OK), 0) << "the program is executable as installed";
    for (const fs::path& entry : {home / ".local/share/applications/Pellora/당구.desktop", home / "Desktop/당구.desktop"}) {
        const std::string text = read(entry);
        const std::size_t at = text.find("\nExec=");
        ASSERT_NE(at, std::string::npos) << entry;
        std::string exec = text.substr(at + 6, text.find('\n', at + 6) - at - 6);
        if (exec.size() >= 2 && exec.front() == '"')
            exec = exec.substr(1, exec.size() - 2);
        EXPECT_EQ(exec, (installed / "fake-game").string());
        plat::Process game;
        int error = 0;
        EXPECT_TRUE(game.start({{exec}, installed.string(), {}, false}, &error)) << entry << ": " << std::strerror(error);
        game.waitForExit(5000);
    }

    // The launcher's next run finds it installed and current, and starts it.
    peer::PortalServer portal;
    ASSERT_TRUE(portal.listen());
    portal.setScript({peer::expectPortal(CL_HELLO), peer::sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                      peer::expectPortal(CL_LOGIN), peer::sendPortal(writeLoginResult({0, 0})),
                      peer::expectPortal(CL_PROCEED), peer::sendPortal(writeByte(SV_START_PIPE, 1))});
    portal.start();
    boxes.clear();
    context.target.basePort = portal.port();
    dlg = std::make_unique<CLauncherDlg>(context);
    dlg->OnInitDialog();
    pumpUntil([] { return false; }, 5);  // the connect request, then its 300 ms
    advance(300);
    ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || !boxes.empty(); }, 10000));
    EXPECT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    EXPECT_EQ(dlg->gamePath, installed.string());
    EXPECT_EQ(dlg->RelayState, 2) << "the game started and shook hands";
}

INSTANTIATE_TEST_SUITE_P(Answers, FreshInstallQuestion, ::testing::Values(plat::IDYES, plat::IDNO),
                         [](const auto& info) { return std::string(info.param == plat::IDYES ? "Yes" : "No"); });

} // namespace
} // namespace launcher::testing
