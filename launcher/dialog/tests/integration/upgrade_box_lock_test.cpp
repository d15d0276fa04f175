// The boxes that end an upgrade come after it has let go of the install
// lock: what must be undone is undone first (the file on its way removed,
// the download log written, a fresh install's set taken away), so that
// while the person reads the box, the real installer of another game runs
// and installs. Each row fails one upgrade after its first write, when the
// lock is held.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/upgrade_messages.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/install_run_lock.h"
#include "platform/testing/run_program.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

namespace launcher::testing {
namespace {

// One way for an upgrade to fail. `prepare` runs inside the test, because it needs the fixture's
// folders, servers and settings. It must fill `told`: an empty text would match the start of any
// box, and the other installer would run at the wrong one.
struct BoxCase {
    const char* name;
    // The set (and what else the row needs in place); the start of the
    // box's text.
    std::function<peer::UpgradeSetOptions(UpgradeFixture& t, std::string& told)> prepare;
    // True for a game not installed yet: the upgrade starts with version -1 and the install
    // question is answered yes.
    bool fresh = false;
};

// GoogleTest would otherwise print the row as raw bytes; the name is what tells rows apart.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

struct UpgradeEndingBox : UpgradeFixture, ::testing::WithParamInterface<BoxCase> {
    // The poker game's installer, every box answered yes: its exit code.
    int installAnotherGame()
    {
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        // The variable is set just around this call, for the child process to inherit. The
        // launcher's own boxes go on to the fixture's handler. The call returns once the installer
        // has exited, so all of it happens while the launcher's box is open.
        const int code = plat::test::runProgram(root / "poker" / "setup", {}, root);
        ::unsetenv("SUITE_AUTO_ANSWER");
        return code;
    }
};

// Runs one failing upgrade and, from within its closing box, a second installer that needs the
// same lock. If the upgrade still held the lock then, that installer would be refused and its exit
// code would not be 0.
TEST_P(UpgradeEndingBox, ComesWithTheLockLetGo)
{
    const BoxCase& c = GetParam();
    // A fatal failure inside a helper leaves only the helper, so the macro carries it on to end
    // this test too.
    ASSERT_NO_FATAL_FAILURE(makeSetupPackage(root / "poker", "POKER", 1, {{"p.txt", "poker"}}, "Games/Poker"));
    if (c.fresh) {
        answer = plat::IDYES;  // 147: install it
        // 2 to the power of 40 bytes, 1 TiB, so that the room on the machine's real disk plays no
        // part. `prepare` runs later and can replace this, as the row with too little room does.
        context.freeBytes = [](const std::string&) { return uint64_t{1} << 40; };
    }
    std::string told;
    const peer::UpgradeSetOptions set = c.prepare(*this, told);
    std::optional<int> installedMeanwhile;
    // Only the start is compared, as a box may add details after the fixed text. The optional also
    // works as a flag: once it holds an exit code, a further matching box does not install again.
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text.starts_with(told) && !installedMeanwhile)
            installedMeanwhile = installAnotherGame();
    };
    startUpgrade(set, c.fresh ? -1 : kInstalled);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    // An empty optional means that no box began with the expected text, which is a different
    // failure from an installer that ran and returned an error.
    ASSERT_TRUE(installedMeanwhile) << "the box never came";
    EXPECT_EQ(*installedMeanwhile, 0) << "the other game's installer was refused while the box was open";
    EXPECT_EQ(read(home / "Games" / "Poker" / "game" / "p.txt"), "poker");
    // A failed upgrade leaves the old version number in the profile, and a failed fresh install
    // leaves none, read here as 0.
    EXPECT_EQ(versionInProfile(), c.fresh ? 0u : kInstalled) << "nothing of the upgrade stored";
    // After the dialog has ended the lock must be free as well, not just while the box was open.
    EXPECT_EQ(plat::InstallRunLock::attempt(context.store.folder()).outcome, plat::InstallRunLockAttempt::Outcome::taken);
}

std::string boxText(int id) { return launcherText(id); }

// Where a set names a.dat and b.dat, a.dat is sound and comes first, so the upgrade has written
// something and holds the lock by the time b.dat fails.
INSTANTIATE_TEST_SUITE_P(
    Upgrade, UpgradeEndingBox,
    ::testing::Values(
        BoxCase{"ASetFileChangedOnTheServer",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(186);
                    EXPECT_TRUE(t.startFtp());
                    // The server holds the 3 bytes of "b 3", but the set announces 7. Changing the
                    // returned entry alters the announcement, not the file served.
                    peer::UpgradeSetFile b = t.serve("b.dat", "UPGRADE/B.DAT", "b 3");
                    b.announcedSize = 7;
                    return t.ftpSet({t.serve("a.dat", "UPGRADE/A.DAT", "a 3"), b});
                }},
        BoxCase{"AFileMissingOnTheServer",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(184);
                    EXPECT_TRUE(t.startFtp());
                    // Built with file() and not serve(), so the FTP server has no such file. The
                    // announced size is still the 3 bytes it would have had.
                    peer::UpgradeSetFile b = UpgradeFixture::file("b.dat", "b 3");
                    b.announcedSize = 3;
                    b.bytes.clear();
                    return t.ftpSet({t.serve("a.dat", "UPGRADE/A.DAT", "a 3"), b});
                }},
        BoxCase{"AFileThatFailsTheSignedList",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(153);
                    // The key must be in the settings before startUpgrade(). The list is signed
                    // for "b 3", and the last file is exchanged for "wasp" afterwards, so the
                    // signature holds but the content does not match it.
                    t.context.settings.upgradePublicKey = UpgradeFixture::signingKeys().publicKey;
                    peer::UpgradeSetOptions set = UpgradeFixture::signedSet({{"a.dat", "a 3"}, {"b.dat", "b 3"}});
                    set.files.back() = UpgradeFixture::file("b.dat", "wasp");
                    return set;
                }},
        BoxCase{"AFileThatCannotBeMade",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(115);
                    // A plain file already bears the name `sub`, so the folder that sub\b.dat
                    // needs cannot be created.
                    t.write(t.gameFolder / "sub", "a file where a folder is to be");
                    peer::UpgradeSetOptions set;
                    set.files = {UpgradeFixture::file("a.dat", "a 3"), UpgradeFixture::file("sub\\b.dat", "b 3")};
                    return set;
                }},
        BoxCase{"AnExpansionThatFails",
                [](UpgradeFixture&, std::string& told) {
                    told = boxText(127);
                    peer::UpgradeSetFile cut = UpgradeFixture::file("b.dat", UpgradeFixture::noise(5000, 4), true);
                    // Half of the packed bytes are dropped, so the expansion runs out of input
                    // before the file is whole.
                    cut.bytes.resize(cut.bytes.size() / 2);
                    peer::UpgradeSetOptions set;
                    set.files = {UpgradeFixture::file("a.dat", "a 3"), cut};
                    return set;
                }},
        BoxCase{"AFileTheServerCannotSend",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(113);
                    // The change is stored here and applied to the server later. A request for
                    // file data is then answered with a block of length 0, so a.dat never arrives.
                    t.changeServer = [](peer::PortalServer& server) {
                        server.handle(CL_UPGRADE_DATA_REQ, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
                            r.send(writeUpgradeData(nullptr, 0));
                        });
                    };
                    peer::UpgradeSetOptions set;
                    set.files = {UpgradeFixture::file("a.dat", "a 3")};
                    return set;
                }},
        // The server ends the list before every file has come.
        BoxCase{"AListBrokenOff",
                [](UpgradeFixture&, std::string& told) {
                    told = boxText(113);
                    peer::UpgradeSetOptions set;
                    set.files = {UpgradeFixture::file("a.dat", "a 3"), UpgradeFixture::file("b.dat", "b 3")};
                    // Two files are listed and the end comes after the first, so b.dat stays
                    // outstanding. The text is the same 113 as for a server that cannot send.
                    set.endAfter = 1;
                    return set;
                }},
        BoxCase{"TooLittleRoomForTheInstaller",
                [](UpgradeFixture& t, std::string& told) {
                    told = boxText(188);
                    // Replaces the 1 TiB set for fresh installs: 1000 bytes cannot hold the
                    // installer, whatever the real disk has free.
                    t.context.freeBytes = [](const std::string&) { return uint64_t{1000}; };
                    EXPECT_TRUE(t.startFtp());
                    return t.ftpSet({t.serve("setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n"),
                                     t.serve("inst.exe", "UPGRADE/INST.EXE", UpgradeFixture::recordingProgram())});
                },
                true},
        BoxCase{"ADownloadFolderThatCannotBeUsed",
                [](UpgradeFixture& t, std::string& told) {
                    // The reason within the text is not known here, so it is built with an empty
                    // one and only its first 20 bytes are compared. The file written next stands
                    // where the download folder should be.
                    told = downloadFolderRefusedText(t.home / ".local/share/Orvanta/install", "").substr(0, 20);
                    t.write(t.home / ".local/share/Orvanta/install", "a file");
                    EXPECT_TRUE(t.startFtp());
                    return t.ftpSet({t.serve("setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n"),
                                     t.serve("inst.exe", "UPGRADE/INST.EXE", UpgradeFixture::recordingProgram())});
                },
                true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace launcher::testing
