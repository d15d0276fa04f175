// The upgrade from the download server: remote names and their three
// spellings, compressed files, a size of 0, Cancel in the middle of a
// file, the fresh install's installer in the user's download folder, too
// little room for it, and an account the server refuses.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/launch/string_table.h"
#include "launcher/upgrade/download_log.h"
#include "platform/encoding/cp949.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace launcher::testing {
namespace {

struct FtpUpgrade : UpgradeFixture {
    // A launcher dialog connected to the download server, for the download
    // loop's own tests.
    void connectDialog()
    {
        dlg = std::make_unique<CLauncherDlg>(context);
        UpgradeState& u = dlg->upgrade;
        u.ftpHost = "127.0.0.1";
        u.ftpUser = "upgrade";
        u.ftpPassword = "secret";
        ASSERT_EQ(dlg->ftpConnect(), 1);
    }
};

TEST_F(FtpUpgrade, FilesComeUnderTheirRemoteNamesInAnySpelling)
{
    ASSERT_TRUE(startFtp());
    const std::string characters = std::string(20000, 'k') + noise(2000, 5);
    const std::string program = recordingProgram();
    auto set = ftpSet({
        // Found only by the third spelling (all lower case).
        serve("characters.dat", "upgrade/charac~1._at", characters, true),
        // Found by the first spelling (upper case up to the name's first character).
        serve("data\\x.bin", "UPGRADE/Data/x.bin", "xbin"),
        serve("readme.txt", "UPGRADE/README.TXT", noise(3000, 6)),
        // A compressed installer goes into the game folder (no fresh install).
        serve("inst.exe", "UPGRADE/INST._XE", program, true),
    });
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    ASSERT_EQ(server.failure(), "");
    for (const auto& box : boxes)
        ADD_FAILURE() << plat::cp949ToUtf8(box.text);
    EXPECT_TRUE(read(gameFolder / "characters.dat") == characters);
    EXPECT_EQ(read(gameFolder / "data" / "x.bin"), "xbin");
    EXPECT_TRUE(read(gameFolder / "readme.txt") == noise(3000, 6));
    EXPECT_EQ(read(gameFolder / "inst.exe"), program);
    EXPECT_EQ(versionInProfile(), kVersion);
    EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    EXPECT_EQ(countReceived(CL_UPGRADE_DATA_REQ), 0u) << "nothing over the portal connection";
    EXPECT_FALSE(fs::exists(gameFolder / "ran.txt")) << "an upgrade does not run the installer";
    EXPECT_FALSE(dlg->upgrade.ftp.connected()) << "closed at the end of the list";
}

TEST_F(FtpUpgrade, ASizeOfZeroIsAMissingFile)
{
    ASSERT_TRUE(startFtp());
    auto set = ftpSet({serve("empty.dat", "UPGRADE/EMPTY.DAT", "")});
    set.files[0].announcedSize = 10;
    startUpgrade(set);
    ASSERT_TRUE(serverGot(CL_UPGRADE_STOP));
    // The file that did not come ends the upgrade as a cancel does (112).
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, plat::cp949(launcherString(184)) + "[EMPTY.DAT]");
    EXPECT_EQ(boxes[1].text, plat::cp949(launcherString(112)));
    EXPECT_EQ(pages.pages(), std::vector<std::string>{dlg->downloadPage()});
    EXPECT_EQ(versionInProfile(), kInstalled);
}

// The download loop itself: when a file has come whole, the progress text
// and the bar say so ("64K/64K", 100), however its blocks were grouped in
// the waits between them. Here the launcher is held up while it shows the
// first figure, so that the whole file and the end of the transfer are
// waiting together when it looks again (as on a loaded machine).
TEST_F(FtpUpgrade, TheProgressTextEndsAtTheWholeFile)
{
    ASSERT_TRUE(startFtp());
    const std::string table = noise(65536, 8);
    write(ftpRoot / "upgrade" / "table.dat", table);
    ASSERT_NO_FATAL_FAILURE(connectDialog());
    UpgradeState& u = dlg->upgrade;
    u.fileCount = 3;
    u.filesSeen = 3;
    u.currentSize = static_cast<uint32_t>(table.size());
    const fs::path local = gameFolder / "table.dat.part";
    bool heldUp = false;
    QTimer holdUp;
    QObject::connect(&holdUp, &QTimer::timeout, [&] {
        if (heldUp || dlg->itemText(IDC_ITEM_1000) != "0K/64K[3/3]")
            return;
        heldUp = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    holdUp.start(0);
    ASSERT_EQ(dlg->ftpDownload("upgrade/table.dat", "table.dat", local.string(), 1), 1);
    holdUp.stop();
    EXPECT_TRUE(heldUp);
    EXPECT_EQ(read(local), table);
    EXPECT_EQ(dlg->itemText(IDC_ITEM_1000), "64K/64K[3/3]");
    EXPECT_EQ(dlg->progressPos(), 100);
}

// The bar follows the whole list, not the file: with one of four equal
// files done, the second takes it from a quarter to a half and never back.
TEST_F(FtpUpgrade, TheBarFollowsTheWholeListNotTheFile)
{
    ASSERT_TRUE(startFtp(100000));
    const std::string table = noise(65536, 9);
    write(ftpRoot / "upgrade" / "table.dat", table);
    ASSERT_NO_FATAL_FAILURE(connectDialog());
    UpgradeState& u = dlg->upgrade;
    u.fileCount = 4;
    u.filesSeen = 2;
    u.totalBytes = 4 * table.size();
    u.overallReceived = table.size();
    u.currentSize = static_cast<uint32_t>(table.size());
    std::vector<int> positions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int now = dlg->progressPos();
        if (now >= 0 && (positions.empty() || positions.back() != now))  // -1: the bar before any figure
            positions.push_back(now);
    });
    watch.start(0);
    ASSERT_EQ(dlg->ftpDownload("upgrade/table.dat", "table.dat", (gameFolder / "table.dat.part").string(), 1), 1);
    watch.stop();
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << ::testing::PrintToString(positions);
    EXPECT_GE(positions.front(), 25) << ::testing::PrintToString(positions);
    EXPECT_EQ(dlg->progressPos(), 50);
}

TEST_F(FtpUpgrade, CancelInTheMiddleOfAFileKeepsTheLog)
{
    ASSERT_TRUE(startFtp(40000));
    auto set = ftpSet({serve("first.dat", "UPGRADE/FIRST.DAT", "one"), serve("big.dat", "UPGRADE/BIG.DAT", noise(400000, 7))});
    // "종료" while the big file is on its way: the download runs inside the
    // file's handler, so the press comes from a timer its loop delivers. The
    // timer runs from before the start: the download may begin while the
    // test is still connecting, and the test's code then runs only after it.
    QTimer press;
    int ticksWithBigFile = 0;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (dlg && dlg->upgrade.filesDone == 1 && dlg->upgrade.currentName == "big.dat" && ++ticksWithBigFile == 15)
            dlg->OnCancel();
    });
    press.start(20);
    startUpgrade(set);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended() && boxesWith(189) == 1; }, 10000));
    EXPECT_EQ(pages.pages(), std::vector<std::string>{dlg->downloadPage()});
    EXPECT_TRUE(serverGot(CL_UPGRADE_STOP));
    EXPECT_FALSE(fs::exists(gameFolder / "big.dat"));
    EXPECT_FALSE(fs::exists(gameFolder / "big.dat.part"));
    auto log = readDownloadLogFile((gameFolder / "downlog").string());
    ASSERT_TRUE(log) << "the log stays for the next start";
    EXPECT_EQ(log->installedVersion, kInstalled);
    EXPECT_EQ(log->targetVersion, kVersion);
    EXPECT_EQ(log->names, std::vector<std::string>{"first.dat"});
    EXPECT_EQ(versionInProfile(), kInstalled);
}

// A fresh install cancelled on its way leaves nothing in the download
// folder: no later start resumes it there, and the next set must not find
// an old installer or half a package beside it.
TEST_F(FtpUpgrade, ACancelledFreshInstallLeavesNothingInTheDownloadFolder)
{
    ASSERT_TRUE(startFtp(40000));
    context.freeBytes = [](const std::string&) { return uint64_t{1} << 40; };
    auto set = ftpSet({serve("inst.exe", "UPGRADE/INST.EXE", recordingProgram()), serve("Setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n"),
                       serve("data\\game.dat", "UPGRADE/DATA/GAME.DAT", "game"),
                       serve("data\\big.dat", "UPGRADE/DATA/BIG.DAT", noise(400000, 10))});
    QTimer press;
    int ticksWithBigFile = 0;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (dlg && dlg->upgrade.filesDone == 3 && dlg->upgrade.currentName == "data\\big.dat" && ++ticksWithBigFile == 15)
            dlg->OnCancel();
    });
    press.start(20);
    answers = {plat::IDYES};  // 147: install it
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended() && boxesWith(189) == 1; }, 20000));
    const fs::path downloads = root / "home/.local/share/Orvanta/install";
    ASSERT_TRUE(fs::is_directory(downloads));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        left.push_back(fs::relative(entry.path(), downloads).string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "nothing of the set, no download log";
    EXPECT_FALSE(fs::exists(downloads / "ran.txt")) << "the installer never ran";
}

struct SpaceCase {
    const char* name;
    uint64_t freeBytes;
    bool installs;
};

std::ostream& operator<<(std::ostream& out, const SpaceCase& c) { return out << c.name; }

struct FreshFromFtp : FtpUpgrade, ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreshFromFtp, TheInstallerGoesToTheDownloadFolderWhenThereIsRoom)
{
    const SpaceCase& c = GetParam();
    ASSERT_TRUE(startFtp());
    context.freeBytes = [&](const std::string&) { return c.freeBytes; };
    auto set = ftpSet({serve("inst.exe", "UPGRADE/INST.EXE", recordingProgram()), serve("Setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n"),
                       serve("data\\game.dat", "UPGRADE/DATA/GAME.DAT", "game")});
    // 147 (install?), then the question about the program.
    answers = {plat::IDYES, plat::IDYES};
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    fs::path downloads = root / "home/.local/share/Orvanta/install";
    if (c.installs) {
        EXPECT_EQ(boxesWith(188), 0u);
        EXPECT_EQ(read(downloads / "setup.ini"), "[Setup]\n") << "the set lands beside the installer";
        EXPECT_EQ(read(downloads / "data" / "game.dat"), "game");
        EXPECT_EQ(fs::status(downloads).permissions() & fs::perms::all, fs::perms::owner_all);
        ASSERT_TRUE(dlg->upgrade.program.waitForExit(5000));
        std::string ran = read(downloads / "ran.txt");
        EXPECT_EQ(ran.substr(0, ran.find('\n')), (downloads / "inst.exe").string()) << ran;
        EXPECT_EQ(leftovers(downloads), std::vector<std::string>{});
    } else {
        EXPECT_EQ(boxesWith(188), 1u);
        EXPECT_FALSE(fs::exists(downloads / "inst.exe"));
        EXPECT_FALSE(fs::exists(downloads / "ran.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FreshFromFtp,
                         ::testing::Values(SpaceCase{"Room", 200000000, true}, SpaceCase{"JustTooLittle", 199999999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpUpgrade, ARefusedAccountIsToldAndNothingIsFetched)
{
    ASSERT_TRUE(startFtp());
    auto set = ftpSet({serve("a.dat", "UPGRADE/A.DAT", "a")});
    set.ftpPassword = "wrong";
    startUpgrade(set);
    ASSERT_TRUE(serverGot(CL_UPGRADE_STOP, 1, 10000));
    EXPECT_EQ(boxesWith(183), 1u);
    EXPECT_FALSE(fs::exists(gameFolder / "a.dat"));
    EXPECT_EQ(versionInProfile(), kInstalled);
}

} // namespace
} // namespace launcher::testing
