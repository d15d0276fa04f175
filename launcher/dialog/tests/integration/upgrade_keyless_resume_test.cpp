// An upgrade without a signing key (the settings as shipped name none),
// cancelled half way, and what comes between it and its resume: a file of
// the download log counts as fetched only while it is still the very file
// the launcher put there. Any other (rewritten by an installer, deleted,
// put back, edited, or a name the launcher never logged) is fetched again,
// and the version is stored over the files of that version only.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/upgrade/download_log.h"
#include "platform/files/half_upgrade_files.h"
#include "platform/testing/run_program.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/stat.h>

namespace launcher::testing {
namespace {

constexpr const char* kFolder = "Games/Pellora";

struct KeylessResume : UpgradeFixture {
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        ASSERT_TRUE(context.settings.upgradePublicKey.empty()) << "as shipped";
        // Every start of the launcher hears the game's information again.
        server.handle(CL_HELLO, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
            r.send(writeGameInfo({"Cue", 0, kCode, kVersion}));
        });
    }

    // Version 2 by the real installer, then the launcher's upgrade to 3 over
    // the portal connection: cancelled while d3 comes (the portal sends its
    // first chunk and then waits), or (`endAfter`) the list broken off by
    // the server after so many files. The download log then names d1 and
    // d2.
    void stopHalfWay(std::optional<size_t> endAfter = std::nullopt)
    {
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, kInstalled, v2, kFolder));
        peer::UpgradeSetOptions set = v3Set();
        set.endAfter = endAfter;
        changeServer = [](peer::PortalServer& s) {
            s.handle(CL_UPGRADE_ACK, [](const peer::RecordedPortalMessage&, peer::PortalReplies&) {});
        };
        startUpgrade(set, -1);
        if (!endAfter) {
            ASSERT_TRUE(pumpUntil([&] {
                return dlg->ended() || (dlg->upgrade.filesDone == 2 && dlg->upgrade.currentName == "data\\d3.dat" &&
                                        dlg->upgrade.currentReceived > 0);
            }));
            ASSERT_FALSE(dlg->ended());
            dlg->OnCancel();
        }
        ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
        ASSERT_EQ(readDownloadLogFile((gameFolder / plat::kDownloadLogName).string()),
                  (DownloadLog{kInstalled, kVersion, {"data\\d1.dat", "data\\d2.dat"}}));
        ASSERT_EQ(read(gameFolder / "data" / "d1.dat"), "d1 3");
        ASSERT_EQ(versionInProfile(), kInstalled);
        boxes.clear();
    }

    // The launcher started again, the whole set served: yes to the upgrade
    // and to the resume; true once it has logged in.
    bool resume()
    {
        peer::serveUpgradeSet(server, v3Set());
        dlg.reset();
        answers = {plat::IDYES};
        startLauncher();
        return connectToServer() && upgradeOver();
    }

    // The resume's end: the version stored over every file of its set.
    void expectVersion3()
    {
        EXPECT_EQ(boxesWith(154), 1u) << "resumed";
        EXPECT_EQ(countReceived(CL_LOGIN), 1u);
        expectTheFilesOfVersion3();
    }
    void expectTheFilesOfVersion3()
    {
        EXPECT_EQ(versionInProfile(), kVersion);
        for (const auto& [name, content] : v3Files) {
            std::string path = name;
            std::replace(path.begin(), path.end(), '\\', '/');
            EXPECT_TRUE(read(gameFolder / path) == content) << path << " is not of version 3";
        }
        EXPECT_EQ(leftovers(gameFolder), std::vector<std::string>{});
    }

    // The files the resume asked the portal for.
    size_t fetchedByTheResume() const
    {
        size_t n = 0;
        for (const auto& m : server.received())
            n += m.id == CL_UPGRADE_DATA_REQ && m.connection == 1;
        return n;
    }

    peer::UpgradeSetOptions v3Set() const
    {
        peer::UpgradeSetOptions set;
        for (const auto& [name, content] : v3Files)
            set.files.push_back(file(name, content));
        return set;
    }

    fs::path d1() const { return gameFolder / "data" / "d1.dat"; }

    // The real installer of a patch of version 2 whose files all lie under
    // data/: it never writes into the game folder itself.
    void installDataPatchOfVersion2()
    {
        std::map<std::string, std::string> patch;
        for (const auto& [name, content] : v2)
            if (name.starts_with("data/"))
                patch[name] = content;
        ASSERT_NO_FATAL_FAILURE(makeSetupPackage(root / "patch", kCode, 2, patch, kFolder, "", false));
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        const int code = plat::test::runProgram(root / "patch" / "setup", {}, root);
        ::unsetenv("SUITE_AUTO_ANSWER");
        ASSERT_EQ(code, 0);
        ASSERT_EQ(read(d1()), "d1 2");
    }

    const std::map<std::string, std::string> v2{{"data/d1.dat", "d1 2"},
                                                {"data/d2.dat", "d2 2"},
                                                {"data/d3.dat", "d3 2"},
                                                {"data/d4.dat", "d4 2"},
                                                {"stamp.txt", "stamp 2"}};
    const std::vector<std::pair<std::string, std::string>> v3Files{{"data\\d1.dat", "d1 3"},
                                                                   {"data\\d2.dat", "d2 3"},
                                                                   {"data\\d3.dat", noise(1 << 16, 41)},
                                                                   {"data\\d4.dat", "d4 3"},
                                                                   {"stamp.txt", "stamp 3"}};
};

// The modification time of a file, to be set back on another.
struct timespec modifiedTime(const fs::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim;
}

void setModifiedTime(const fs::path& path, const struct timespec& when)
{
    const struct timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct BetweenCase {
    const char* name;
    void (*act)(KeylessResume& t);
    // Files the resume fetches beyond the three never fetched.
    size_t fetchedAgain;
};

void PrintTo(const BetweenCase& c, std::ostream* out) { *out << c.name; }

struct Between : KeylessResume, ::testing::WithParamInterface<BetweenCase> {};

TEST_P(Between, TheResumeEndsWithEveryFileOfTheVersionStored)
{
    ASSERT_NO_FATAL_FAILURE(stopHalfWay());
    GetParam().act(*this);
    ASSERT_TRUE(resume());
    expectVersion3();
    EXPECT_EQ(fetchedByTheResume(), 3 + GetParam().fetchedAgain);
}

// A data patch of version 2 installed between: the installer ends the
// half upgrade in the game folder though it writes only under data/, its
// log and the record beside it, so the next start upgrades afresh, with
// nothing to resume, and stores version 3 over every file of version 3.
TEST_F(KeylessResume, ADataPatchInstalledBetweenEndsTheHalfUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(stopHalfWay());
    ASSERT_NO_FATAL_FAILURE(installDataPatchOfVersion2());
    EXPECT_FALSE(fs::exists(gameFolder / plat::kDownloadLogName));
    EXPECT_FALSE(fs::exists(gameFolder / plat::kDownloadLogIdentitiesName));
    ASSERT_TRUE(resume());
    EXPECT_EQ(boxesWith(154), 0u) << "nothing to resume";
    EXPECT_EQ(countReceived(CL_LOGIN), 1u);
    expectTheFilesOfVersion3();
    EXPECT_EQ(fetchedByTheResume(), v3Files.size());
}

INSTANTIATE_TEST_SUITE_P(
    KeylessResume, Between,
    ::testing::Values(
        // The logged files as the launcher left them are not fetched again.
        BetweenCase{"Nothing", [](KeylessResume&) {}, 0},
        BetweenCase{"ALoggedFileDeleted", [](KeylessResume& t) { fs::remove(t.d1()); }, 1},
        // Its old bytes written back where it lies, its modification time
        // set back: the same size and times as the file the launcher wrote.
        BetweenCase{"ALoggedFilePutBackToItsOldCopyInPlace",
                    [](KeylessResume& t) {
                        const struct timespec when = modifiedTime(t.d1());
                        std::ofstream(t.d1(), std::ios::binary) << "d1 2";
                        setModifiedTime(t.d1(), when);
                    },
                    1},
        // The old copy, kept aside with the same time, renamed back over it.
        BetweenCase{"ALoggedFileRestoredFromACopyKeptAside",
                    [](KeylessResume& t) {
                        const fs::path kept = t.gameFolder / "data" / "d1.old";
                        std::ofstream(kept, std::ios::binary) << "d1 2";
                        setModifiedTime(kept, modifiedTime(t.d1()));
                        fs::rename(kept, t.d1());
                    },
                    1},
        BetweenCase{"ALoggedFileEdited",
                    [](KeylessResume& t) {
                        std::fstream f(t.d1(), std::ios::in | std::ios::out | std::ios::binary);
                        f.seekp(0);
                        f.put('D');
                    },
                    1},
        // Names the launcher never logged, whose old copies stand there.
        BetweenCase{"NamesAddedToTheLog",
                    [](KeylessResume& t) {
                        const std::string log = (t.gameFolder / plat::kDownloadLogName).string();
                        std::optional<DownloadLog> more = readDownloadLogFile(log);
                        ASSERT_TRUE(more);
                        more->names.push_back("stamp.txt");
                        more->names.push_back("data\\d4.dat");
                        ASSERT_TRUE(writeDownloadLogFile(log, *more));
                    },
                    0},
        // A log without the record beside it counts nothing as fetched.
        BetweenCase{"TheRecordBesideTheLogGone",
                    [](KeylessResume& t) { fs::remove(t.gameFolder / plat::kDownloadLogIdentitiesName); },
                    2}),
    [](const ::testing::TestParamInfo<BetweenCase>& info) { return std::string(info.param.name); });

// The server ends the list before every file has come: the files that
// came are kept with their log, and the next start resumes after them.
TEST_F(KeylessResume, AListBrokenOffIsResumedAfterTheFilesThatCame)
{
    ASSERT_NO_FATAL_FAILURE(stopHalfWay(2));
    ASSERT_TRUE(resume());
    expectVersion3();
    EXPECT_EQ(fetchedByTheResume(), 3u);
}

} // namespace
} // namespace launcher::testing
