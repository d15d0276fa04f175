// The upgrade and the installers of the same registry store: from its
// first write into the game folder the upgrade holds the install lock, so
// that a real installer of another version started meanwhile refuses and
// starts nothing, and the folder and the values end as one version; an
// upgrade does not begin while an installer runs, after one came and went,
// or when the lock cannot be used; and the lock goes on every way out of
// the upgrade, before any program starts.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/install_run_lock.h"
#include "platform/registry/registry_profile.h"
#include "platform/window/messages.h"

#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

namespace launcher::testing {
namespace {

using Outcome = plat::InstallRunLockAttempt::Outcome;

struct UpgradeLockTest : UpgradeFixture {
    // The lock as another program finds it now (one taken is let go at once).
    Outcome lockNow() const { return plat::InstallRunLock::attempt(context.store.folder()).outcome; }

    // A set sent over the portal connection.
    static peer::UpgradeSetOptions portalSet(std::vector<peer::UpgradeSetFile> files)
    {
        peer::UpgradeSetOptions set;
        set.files = std::move(files);
        return set;
    }

    // Starts the installer of `package`, every box answered yes, with what
    // it says kept for installerSaid.
    bool startInstaller(const fs::path& package, plat::Process& installer) const
    {
        plat::ProcessStart start;
        start.argv = {"/bin/sh", "-c", "SUITE_AUTO_ANSWER=yes exec \"$0\" 2>\"$1\"", (package / "setup").string(),
                      saidFile(package).string()};
        start.workingFolder = root.string();
        return installer.start(start);
    }
    std::string installerSaid(const fs::path& package) const { return read(saidFile(package)); }
    fs::path saidFile(const fs::path& package) const { return root / (package.filename().string() + "-said.txt"); }

    // Runs the installer of `package` to its end, every box answered yes,
    // with what it said kept in `said`; its exit code.
    int runInstaller(const fs::path& package, std::string& said) const
    {
        plat::Process installer;
        if (!startInstaller(package, installer))
            return -1000;
        if (!installer.waitForExit(30000)) {
            installer.kill();
            installer.waitForExit(5000);
            return -1001;
        }
        uint32_t code = 0;
        installer.exitCode(code);
        said = installerSaid(package);
        return static_cast<int>(code);
    }

    // Runs `action` once from the download loop, while the file `name` is
    // on its way after the files before it are in place.
    void whileOnItsWay(const std::string& name, int filesBefore, std::function<void()> action)
    {
        QObject::connect(&meanwhile_, &QTimer::timeout, [this, name, filesBefore, action] {
            if (acted_ || !dlg || dlg->upgrade.filesDone != filesBefore || dlg->upgrade.currentName != name ||
                dlg->upgrade.currentReceived == 0)
                return;
            acted_ = true;
            action();
        });
        meanwhile_.start(10);
    }
    bool acted() const { return acted_; }
    size_t boxesSaying(const std::string& text) const
    {
        return static_cast<size_t>(
            std::count_if(boxes.begin(), boxes.end(), [&](const plat::MessageBoxRequest& b) { return b.text == text; }));
    }

private:
    QTimer meanwhile_;
    bool acted_ = false;
};

// Version 1 installed by the real installer; the launcher upgrades it to
// version 3 from a slow download server; the installer of version 2 of the
// same game into the same folder starts while the second file comes (the
// launcher waits for its end meanwhile, as a busy machine might).
TEST_F(UpgradeLockTest, AnInstallerOfAnotherVersionStartedDuringTheUpgradeRefuses)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, 1, {{"data/a.dat", "a 1"}, {"data/b.dat", "b 1"}}));
    const std::string pathBefore = profileValue(kCode, "Path");
    ASSERT_NO_FATAL_FAILURE(makeSetupPackage(root / "v2", kCode, 2,
                                             {{"data/a.dat", "a 2"},
                                              {"data/b.dat", "b 2"},
                                              {"v2.txt", "2"},
                                              {"ran.sh", "#!/bin/sh\n: > \"$(dirname \"$0\")/ran\"\n"}},
                                             "Games/Pellora", "[Execute File]\nCount=1\n1=1,%EXEPATH%/game/ran.sh\n"));
    ASSERT_TRUE(startFtp(100000));
    const std::string b3 = noise(300000, 11);
    auto set = ftpSet({serve("data\\a.dat", "UPGRADE/DATA/A.DAT", "a 3"), serve("data\\b.dat", "UPGRADE/DATA/B.DAT", b3),
                       serve("data\\c.dat", "UPGRADE/DATA/C.DAT", "c 3")});
    int installerCode = -1;
    std::string said;
    whileOnItsWay("data\\b.dat", 1, [&] { installerCode = runInstaller(root / "v2", said); });
    startUpgrade(set, -1);
    ASSERT_TRUE(upgradeOver(60000));
    ASSERT_TRUE(acted());

    EXPECT_EQ(installerCode, 255);
    // Told what holds the lock: a game's upgrade, not another installer.
    EXPECT_NE(said.find("게임 업그레이드가 진행 중입니다."), std::string::npos) << said;
    EXPECT_EQ(said.find("다른 설치 프로그램"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(gameFolder / "ran")) << "the installer started its program";
    // The folder and the values are of one version: the launcher's.
    EXPECT_EQ(read(gameFolder / "data" / "a.dat"), "a 3");
    EXPECT_TRUE(read(gameFolder / "data" / "b.dat") == b3);
    EXPECT_EQ(read(gameFolder / "data" / "c.dat"), "c 3");
    EXPECT_FALSE(fs::exists(gameFolder / "v2.txt"));
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(profileValue(kCode, "Path"), pathBefore);
    for (const auto& box : boxes)
        ADD_FAILURE() << plat::cp949ToUtf8(box.text);
    EXPECT_EQ(countReceived(CL_LOGIN), 1u);
    EXPECT_EQ(lockNow(), Outcome::taken) << "let go once the version is stored";
}

// The installer of another version started in the last seconds of an
// upgrade, while its last file comes: it is refused at once (it does not
// wait for the upgrade to end), and the game the launcher then starts finds
// the files of the version stored.
TEST_F(UpgradeLockTest, AnInstallerStartedAsTheUpgradeEndsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, 1, {{"data/a.dat", "a 1"}, {"data/b.dat", "b 1"}}));
    writeBehaviour("look data/a.dat\nlook data/b.dat\n");
    ASSERT_NO_FATAL_FAILURE(
        makeSetupPackage(root / "v2", kCode, 2, {{"data/a.dat", "a 2"}, {"data/b.dat", "b 2"}}, "Games/Pellora"));
    // The last file takes about three seconds: as long as an installer
    // started at its beginning waited for the lock.
    ASSERT_TRUE(startFtp(100000));
    std::string b3 = noise(300000, 17);
    std::replace_if(b3.begin(), b3.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, '.');
    auto set = ftpSet({serve("data\\a.dat", "UPGRADE/DATA/A.DAT", "a 3"), serve("data\\b.dat", "UPGRADE/DATA/B.DAT", b3)});
    answerTheRoadToTheGame();
    plat::Process installer;
    whileOnItsWay("data\\b.dat", 1, [&] { ASSERT_TRUE(startInstaller(root / "v2", installer)); });
    startUpgrade(set, -1);
    uint32_t code = plat::STILL_ACTIVE;
    ASSERT_TRUE(pumpUntil([&] { return installer.started() && installer.exitCode(code) && code != plat::STILL_ACTIVE; },
                          30000));
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended() || dlg->RelayState == 2; }, 30000));

    EXPECT_EQ(code, 255u);
    const std::string said = installerSaid(root / "v2");
    EXPECT_NE(said.find("게임 업그레이드가 진행 중입니다."), std::string::npos) << said;
    EXPECT_EQ(dlg->RelayState, 2) << "the game started";
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_TRUE(gameRecorded("found data/a.dat a 3"));
    EXPECT_TRUE(gameRecorded("found data/b.dat " + b3.substr(0, 64)));
    for (const auto& box : boxes)
        ADD_FAILURE() << plat::cp949ToUtf8(box.text);
}

// What the upgrade finds at its first write, after the game's information
// was judged (here: while the person answers the upgrade's question). It
// writes nothing, and says why in a box of its own.
struct FirstWriteCase {
    const char* name;
    // Makes the change; the box the person is to see.
    std::string (*change)(UpgradeLockTest& t, std::optional<plat::InstallRunLock>& installer);
};

void PrintTo(const FirstWriteCase& c, std::ostream* out) { *out << c.name; }

struct AtTheFirstWrite : UpgradeLockTest, ::testing::WithParamInterface<FirstWriteCase> {};

TEST_P(AtTheFirstWrite, TheUpgradeDoesNotBegin)
{
    installGame(kInstalled);
    write(gameFolder / "data" / "a.dat", "a 2");
    std::optional<plat::InstallRunLock> installer;
    std::string expected;
    CStartPageDlg::setAnswerer([&](const std::string&, bool& ticked) {
        ticked = false;
        expected = GetParam().change(*this, installer);
        return plat::IDYES;
    });
    startUpgrade(portalSet({file("data\\a.dat", "a 3"), file("data\\b.dat", "b 3")}), -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    ASSERT_EQ(boxes.size(), 1u) << "and no box that calls the upgrade cancelled";
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_TRUE(serverGot(CL_UPGRADE_STOP));
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 0u);
    EXPECT_EQ(read(gameFolder / "data" / "a.dat"), "a 2");
    EXPECT_FALSE(fs::exists(gameFolder / "data" / "b.dat"));
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{}) << "no download log either";
    EXPECT_NE(versionInProfile(), kVersion);
    installer.reset();
    fs::remove_all(plat::InstallRunLock::fileIn(context.store.folder()));
    EXPECT_EQ(lockNow(), Outcome::taken);
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, AtTheFirstWrite,
    ::testing::Values(
        FirstWriteCase{"AnInstallerRuns",
                       [](UpgradeLockTest& t, std::optional<plat::InstallRunLock>& installer) {
                           installer = plat::InstallRunLock::take(t.context.store.folder());
                           return installRunningText();
                       }},
        FirstWriteCase{"AnInstallerCameAndWent",
                       [](UpgradeLockTest& t, std::optional<plat::InstallRunLock>&) {
                           plat::RegistryProfile(t.context.store, kProfileCompany, kProfileApplication)
                               .writeInt(UpgradeLockTest::kCode, "Version", 1);
                           return installChangedText();
                       }},
        FirstWriteCase{"TheLockCannotBeUsed",
                       [](UpgradeLockTest& t, std::optional<plat::InstallRunLock>&) {
                           const fs::path lockFile = plat::InstallRunLock::fileIn(t.context.store.folder());
                           fs::remove(lockFile);
                           fs::create_directory(lockFile);
                           return installCheckFailedText(lockFile, plat::InstallRunLock::attempt(t.context.store.folder()).why);
                       }}),
    [](const ::testing::TestParamInfo<FirstWriteCase>& info) { return std::string(info.param.name); });

// The ways out of an upgrade from the download server. While its second
// file comes it holds the lock; after it, whichever way it ended, the lock
// is free.
struct WayOutCase {
    const char* name;
    // Done while the second file comes.
    void (*meanwhile)(UpgradeLockTest& t);
    std::vector<int> answers;  // the boxes' answers, in order
    bool cThere;               // the last file is on the download server
    bool finishes;             // the version is stored and the launcher logs in
};

void PrintTo(const WayOutCase& c, std::ostream* out) { *out << c.name; }

struct WaysOut : UpgradeLockTest, ::testing::WithParamInterface<WayOutCase> {};

TEST_P(WaysOut, TheLockIsHeldWhileTheUpgradeWritesAndThenLetGo)
{
    const WayOutCase& c = GetParam();
    // The server sends twice its rate at once, then keeps to it: the second
    // file takes a while.
    ASSERT_TRUE(startFtp(50000));
    const std::string b3 = noise(150000, 12);
    auto set = ftpSet({serve("a.dat", "UPGRADE/A.DAT", "a 3"), serve("b.dat", "UPGRADE/B.DAT", b3),
                       c.cThere ? serve("c.dat", "UPGRADE/C.DAT", "c 3") : file("c.dat", "c 3")});
    // A new connection hears the game's information again.
    server.handle(CL_HELLO, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
        r.send(writeGameInfo({"Cue", 0, kCode, kVersion}));
    });
    answers.assign(c.answers.begin(), c.answers.end());
    std::optional<Outcome> whileItWrites;
    whileOnItsWay("b.dat", 1, [&] {
        whileItWrites = lockNow();
        c.meanwhile(*this);
    });
    startUpgrade(set);
    if (!c.answers.empty() && c.answers[0] == plat::IDRETRY) {
        // Connecting again waits for the connect timer (on the test clock).
        ASSERT_TRUE(pumpUntil([&] { return dlg->timerSet(TIMER_CONNECT); }, 20000));
        advance(300);
    }
    ASSERT_TRUE(upgradeOver(30000));
    ASSERT_TRUE(acted());
    EXPECT_EQ(whileItWrites, Outcome::held);
    EXPECT_EQ(boxesSaying(installRunningText()), 0u) << "the launcher took itself for an installer";
    EXPECT_EQ(lockNow(), Outcome::taken);
    EXPECT_EQ(versionInProfile(), c.finishes ? kVersion : kInstalled);
    EXPECT_EQ(countReceived(CL_LOGIN), c.finishes ? 1u : 0u);
    if (c.finishes) {
        EXPECT_TRUE(read(gameFolder / "b.dat") == b3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, WaysOut,
    ::testing::Values(
        WayOutCase{"Finished", [](UpgradeLockTest&) {}, {}, true, true},
        WayOutCase{"AFileThatDoesNotCome", [](UpgradeLockTest&) {}, {}, false, false},
        WayOutCase{"Cancelled", [](UpgradeLockTest& t) { t.dlg->OnCancel(); }, {}, true, false},
        WayOutCase{"ConnectionLostAndLeft",
                   [](UpgradeLockTest& t) { plat::postMessage(t.dlg->windowHandle(), WM_PIPE_CLOSED, 0, 0); },
                   {plat::IDCANCEL},
                   true,
                   false},
        // Connected again, the launcher asks again (and resumes after the
        // file it had), and finishes.
        WayOutCase{"ConnectionLostAndMadeAgain",
                   [](UpgradeLockTest& t) { plat::postMessage(t.dlg->windowHandle(), WM_PIPE_CLOSED, 0, 0); },
                   {plat::IDRETRY, plat::IDYES},
                   true,
                   true}),
    [](const ::testing::TestParamInfo<WayOutCase>& info) { return std::string(info.param.name); });

// A dialog that goes in the middle of an upgrade lets go of the lock with it.
TEST_F(UpgradeLockTest, ADialogDestroyedInTheMiddleLetsGo)
{
    // The portal sends b.dat's first chunk and then waits.
    changeServer = [](peer::PortalServer& s) {
        s.handle(CL_UPGRADE_ACK, [](const peer::RecordedPortalMessage&, peer::PortalReplies&) {});
    };
    startUpgrade(portalSet({file("a.dat", "a 3"), file("b.dat", noise(1 << 20, 13))}));
    ASSERT_TRUE(pumpUntil([&] { return dlg->upgrade.currentName == "b.dat" && dlg->upgrade.currentReceived > 0; }));
    EXPECT_EQ(lockNow(), Outcome::held);
    dlg.reset();
    EXPECT_EQ(lockNow(), Outcome::taken);
}

// The installer of a fresh install starts with the lock free: it takes it
// for its own run.
TEST_F(UpgradeLockTest, TheInstallerOfAFreshInstallFindsTheLockFree)
{
    ASSERT_TRUE(startFtp());
    context.freeBytes = [](const std::string&) { return uint64_t{1} << 40; };
    const std::string program = "#!/bin/sh\nflock -n -E 7 '" + plat::InstallRunLock::fileIn(context.store.folder()).string() +
                                "' true\necho $? > lock.txt\n";
    auto set = ftpSet({serve("inst.exe", "UPGRADE/INST.EXE", program), serve("Setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n")});
    answer = plat::IDYES;  // 147, and the question about the program
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    ASSERT_TRUE(dlg->upgrade.program.started());
    ASSERT_TRUE(dlg->upgrade.program.waitForExit(5000));
    EXPECT_EQ(read(root / "home/.local/share/Orvanta/install/lock.txt"), "0\n");
}

} // namespace
} // namespace launcher::testing
