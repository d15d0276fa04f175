// An upgrade cancelled half way, and what comes between it and its resume:
// a file of the download log counts as fetched only when it is what the
// upgrade fetched. The real installer of the installed version, run in
// between, takes the log away, so the next start begins afresh; a logged
// file changed by hand is fetched again; one changed after the launcher
// looked at it and before it holds the install lock stops the upgrade. In
// none of them is the version stored over a file of another version, and
// the game started finds the files of the version stored.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/testing/run_program.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>

namespace launcher::testing {
namespace {

struct UpgradeResumeTest : UpgradeFixture {
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        context.settings.upgradePublicKey = signingKeys().publicKey;
        // Every start of the launcher hears the game's information again.
        server.handle(CL_HELLO, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
            r.send(writeGameInfo({"Cue", 0, kCode, kVersion}));
        });
        answerTheRoadToTheGame();
        // Before the portal answers the third CL_UPGRADE_NEXT of the second
        // start, when asked: a.dat changes.
        const fs::path a = home / kFolder / "game" / "data" / "a.dat";
        server.setLog([this, a](const peer::RecordedPortalMessage& m) {
            if (changeAAtTheThirdNext && m.id == CL_UPGRADE_NEXT && m.connection == 1 && ++nextsOfTheSecondStart == 3)
                std::ofstream(a, std::ios::binary) << "a 2";
        });
    }

    // The game at version 2 by the real installer; the launcher's upgrade
    // to version 3, cancelled while the second file comes (the portal sends
    // its first chunk and then waits: a busy machine has taken every chunk
    // between two looks). The download log then names the signed list and
    // the first file. The portal serves the whole set again afterwards.
    void cancelHalfWay()
    {
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, kInstalled, v2, kFolder));
        writeBehaviour("look data/a.dat\nlook data/b.dat\nlook data/c.dat\n");
        changeServer = [](peer::PortalServer& s) {
            s.handle(CL_UPGRADE_ACK, [](const peer::RecordedPortalMessage&, peer::PortalReplies&) {});
        };
        const peer::UpgradeSetOptions set = signedSet(v3);
        startUpgrade(set, -1);
        ASSERT_TRUE(pumpUntil([&] {
            return dlg->ended() || (dlg->upgrade.filesDone == 1 && dlg->upgrade.currentName == "data\\b.dat" &&
                                    dlg->upgrade.currentReceived > 0);
        }));
        ASSERT_FALSE(dlg->ended());
        dlg->OnCancel();
        ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
        ASSERT_TRUE(fs::exists(gameFolder / "downlog"));
        ASSERT_EQ(read(gameFolder / "data" / "a.dat"), "a 3");
        ASSERT_EQ(versionInProfile(), kInstalled);
        boxes.clear();
        changeServer = nullptr;
        peer::serveUpgradeSet(server, set);
    }

    // The real installer of version 2 again, into the same folder (the
    // download page's full installer often is the installed version).
    void reinstallV2()
    {
        ASSERT_NO_FATAL_FAILURE(makeSetupPackage(root / "again", kCode, kInstalled, v2, kFolder));
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        const int code = plat::test::runProgram(root / "again" / "setup", {}, root);
        ::unsetenv("SUITE_AUTO_ANSWER");
        ASSERT_EQ(code, 0);
        ASSERT_EQ(read(gameFolder / "data" / "a.dat"), "a 2");
    }

    // The launcher started again: yes to the upgrade and to the resume.
    void startAgain()
    {
        dlg.reset();
        answers = {plat::IDYES};
        startLauncher();
        ASSERT_TRUE(connectToServer());
    }

    // The game started, of version 3 in its values and in the files it
    // found.
    void expectTheGameOfVersion3()
    {
        ASSERT_TRUE(pumpUntil([&] { return dlg->ended() || dlg->RelayState == 2; }, 20000));
        EXPECT_EQ(versionInProfile(), kVersion);
        EXPECT_EQ(dlg->RelayState, 2) << "the game started";
        EXPECT_TRUE(gameRecorded("found data/a.dat a 3"));
        EXPECT_TRUE(gameRecorded("found data/b.dat " + b3.substr(0, 64)));
        EXPECT_TRUE(gameRecorded("found data/c.dat c 3"));
        EXPECT_FALSE(fs::exists(gameFolder / "downlog"));
    }

    // Asks for file requests of the second start only.
    size_t dataRequestsOfTheSecondStart() const
    {
        size_t n = 0;
        for (const auto& m : server.received())
            n += m.id == CL_UPGRADE_DATA_REQ && m.connection == 1;
        return n;
    }

    static constexpr const char* kFolder = "Games/Pellora";
    std::atomic<bool> changeAAtTheThirdNext{false};
    std::atomic<int> nextsOfTheSecondStart{0};
    const std::map<std::string, std::string> v2{{"data/a.dat", "a 2"}, {"data/b.dat", "b 2"}, {"data/c.dat", "c 2"}};
    const std::string b3 = noiseWithoutNewlines(1 << 20, 31);
    const std::vector<std::pair<std::string, std::string>> v3{
        {"data\\a.dat", "a 3"}, {"data\\b.dat", b3}, {"data\\c.dat", "c 3"}};

private:
    // The fake game records a file's first bytes on one line.
    static std::string noiseWithoutNewlines(size_t n, uint32_t seed)
    {
        std::string bytes = noise(n, seed);
        std::replace_if(bytes.begin(), bytes.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; }, '.');
        return bytes;
    }
};

// The installer of the installed version ends the half upgrade: the next
// start asks nothing about a resume and fetches every file again.
TEST_F(UpgradeResumeTest, AnInstallerInBetweenMakesTheNextUpgradeBeginAfresh)
{
    ASSERT_NO_FATAL_FAILURE(cancelHalfWay());
    ASSERT_NO_FATAL_FAILURE(reinstallV2());
    EXPECT_FALSE(fs::exists(gameFolder / "downlog")) << "the installer took the half upgrade's log away";

    ASSERT_NO_FATAL_FAILURE(startAgain());
    ASSERT_NO_FATAL_FAILURE(expectTheGameOfVersion3());
    EXPECT_EQ(boxesWith(154), 0u) << "nothing was left to resume";
    EXPECT_EQ(dataRequestsOfTheSecondStart(), 4u) << "the list and the three files, fetched again";
}

// A logged file that is no longer what the upgrade fetched (here changed
// by hand, the log kept) is fetched again.
TEST_F(UpgradeResumeTest, ALoggedFileThatDiffersIsFetchedAgain)
{
    ASSERT_NO_FATAL_FAILURE(cancelHalfWay());
    write(gameFolder / "data" / "a.dat", "a 2");

    ASSERT_NO_FATAL_FAILURE(startAgain());
    ASSERT_NO_FATAL_FAILURE(expectTheGameOfVersion3());
    EXPECT_EQ(boxesWith(154), 1u) << "resumed";
    for (const auto& box : boxes)
        EXPECT_EQ(box.text, launcherText(154));
}

// A logged file found whole, then changed before the upgrade's first write
// (as an installer could, had it left the log): once the upgrade holds the
// install lock it finds it changed, tells the person, and stores nothing.
TEST_F(UpgradeResumeTest, ALoggedFileChangedBeforeTheLockStopsTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(cancelHalfWay());
    // The launcher asks for the file after the logged first one (its third
    // CL_UPGRADE_NEXT of the new start, after the list's and the signed
    // list's); the portal answers once a.dat has changed.
    changeAAtTheThirdNext = true;
    ASSERT_NO_FATAL_FAILURE(startAgain());
    ASSERT_TRUE(upgradeOver());
    EXPECT_EQ(boxesWith(154), 1u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, installChangedText());
    EXPECT_EQ(versionInProfile(), kInstalled);
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    EXPECT_EQ(read(gameFolder / "data" / "b.dat"), "b 2") << "nothing written";
}

} // namespace
} // namespace launcher::testing
