// A fresh install from the download server that cannot be installed. A set
// that does not come whole (a file grown or changed on the server after
// its list was signed, a file missing there, a portal that breaks the list
// off) is never handed to its installer: the set is taken away again,
// nothing is installed and no version is stored. A download folder that is
// not a folder of the person's own is told as such, with the folder and
// why, never as too little disk space.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/upgrade_messages.h"
#include "launcher/upgrade/manifest.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/install_run_lock.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace launcher::testing {
namespace {

struct FreshInstall : UpgradeFixture {
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        context.freeBytes = [](const std::string&) { return uint64_t{1} << 40; };
        answer = plat::IDYES;  // 147 (install it), and any question about a program
        downloads = home / ".local/share/Orvanta/install";
    }
    // What lies in a folder, recursively ("" when it is not there).
    static std::vector<std::string> listing(const fs::path& folder)
    {
        std::vector<std::string> found;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            found.push_back(fs::relative(it->path(), folder).string());
        return found;
    }
    // Nothing was installed: no installer ran, no version stored, the
    // folder made for the game is empty.
    void expectNothingInstalled()
    {
        EXPECT_TRUE(dlg->ended());
        EXPECT_FALSE(dlg->upgrade.program.started()) << "an installer was started";
        EXPECT_FALSE(fs::exists(downloads / "ran.txt"));
        EXPECT_EQ(versionInProfile(), 0u);
        EXPECT_EQ(listing(launcherFolder / kCode), std::vector<std::string>{});
    }

    fs::path downloads;
};

// The set of a fresh install: its installer first, then its setup file and
// a file of the game, each as it is meant to be installed.
const std::vector<std::pair<std::string, std::string>>& freshSet()
{
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"inst.exe", UpgradeFixture::recordingProgram()}, {"setup.ini", "[Setup]\n"}, {"data\\game.dat", "game data"}};
    return files;
}

// How the set goes wrong on its way.
struct BrokenSetCase {
    const char* name;
    bool signedList;
    // What the download server holds of each file in place of the set's.
    std::string (*onTheServer)(const std::string& name, const std::string& content);
    bool listBrokenOff;  // the portal answers the request for the last file with the upgrade's end
    int box;             // the box that says what went wrong
};

void PrintTo(const BrokenSetCase& c, std::ostream* out) { *out << c.name; }

struct BrokenFreshSet : FreshInstall, ::testing::WithParamInterface<BrokenSetCase> {};

TEST_P(BrokenFreshSet, IsNeverInstalled)
{
    const BrokenSetCase& c = GetParam();
    ASSERT_TRUE(startFtp());
    std::vector<peer::UpgradeSetFile> files;
    if (c.signedList) {
        context.settings.upgradePublicKey = UpgradeFixture::signingKeys().publicKey;
        UpgradeManifest manifest;
        manifest.version = kVersion;
        for (const auto& [name, content] : freshSet()) {
            const fs::path listed = root / "listed";
            write(listed, content);
            manifest.files[name == "data\\game.dat" ? "data/game.dat" : name] = *hashFile(listed.string());
        }
        const auto bytes = signManifest(manifestText(manifest), UpgradeFixture::signingKeys().secretKey);
        files.push_back(serve("manifest.sig", "UPGRADE/MANIFEST.SIG", *bytes));
    }
    for (const auto& [name, content] : freshSet()) {
        std::string remote = "UPGRADE/" + name;
        for (char& ch : remote)
            ch = ch == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        files.push_back(serve(name, remote, content));
        // The portal announces the file as the set has it; the server may hold another.
        const std::string held = c.onTheServer(name, content);
        if (held.empty())
            fs::remove(ftpRoot / remote);
        else
            write(ftpRoot / remote, held);
    }
    if (c.listBrokenOff) {
        const size_t last = files.size() - 1;
        auto asked = std::make_shared<size_t>(0);
        changeServer = [files, last, asked](peer::PortalServer& s) {
            s.handle(CL_UPGRADE_NEXT, [files, last, asked](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
                const size_t next = (*asked)++;
                if (next >= last) {
                    r.send(writeEmpty(SV_UPGRADE_END));
                    return;
                }
                const peer::UpgradeSetFile& f = files[next];
                r.send(writeUpgradeFile({f.name, f.size(), f.compressed}));
            });
        };
    }
    startUpgrade(ftpSet(files), -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    const std::string told = plat::cp949(launcherString(c.box));
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.text.starts_with(told); }), 1);
    expectNothingInstalled();
    EXPECT_EQ(listing(downloads), std::vector<std::string>{}) << "the set is taken away again";
    EXPECT_EQ(plat::InstallRunLock::attempt(context.store.folder()).outcome, plat::InstallRunLockAttempt::Outcome::taken);
}

std::string asInTheSet(const std::string&, const std::string& content) { return content; }

INSTANTIATE_TEST_SUITE_P(
    Fresh, BrokenFreshSet,
    ::testing::Values(
        BrokenSetCase{"GrownOnTheServerAfterSigning", true,
                      [](const std::string& name, const std::string& content) {
                          return name == "setup.ini" ? content + "12345" : content;
                      },
                      false, 186},
        BrokenSetCase{"ChangedOnTheServerAfterSigning", true,
                      [](const std::string& name, const std::string& content) {
                          return name == "setup.ini" ? std::string("[Setup]\r") : content;
                      },
                      false, 153},
        BrokenSetCase{"MissingOnTheServer", false,
                      [](const std::string& name, const std::string& content) {
                          return name == "data\\game.dat" ? std::string() : content;
                      },
                      false, 184},
        BrokenSetCase{"ListBrokenOff", false, asInTheSet, true, 113}),
    [](const ::testing::TestParamInfo<BrokenSetCase>& info) { return std::string(info.param.name); });

// The download folder is not one the launcher may fill and empty again.
struct FolderCase {
    const char* name;
    // Puts it in place; what the box is to give as the reason.
    std::string (*make)(const fs::path& downloads, const fs::path& root);
    bool onlyForRoot;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

struct RefusedDownloadFolder : FreshInstall, ::testing::WithParamInterface<FolderCase> {};

TEST_P(RefusedDownloadFolder, IsToldWithTheFolderAndWhy)
{
    const FolderCase& c = GetParam();
    if (c.onlyForRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    // A folder of the person's that the link may point at.
    const fs::path elsewhere = root / "elsewhere";
    write(elsewhere / "mine.txt", "mine");
    fs::create_directories(downloads.parent_path());
    const std::string why = c.make(downloads, root);
    ASSERT_TRUE(startFtp());
    auto set = ftpSet({serve("inst.exe", "UPGRADE/INST.EXE", recordingProgram()), serve("setup.ini", "UPGRADE/SETUP.INI", "[Setup]\n")});
    startUpgrade(set, -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    ASSERT_EQ(boxes.size(), 2u) << "the install question, then the folder's box alone";
    EXPECT_EQ(boxes[1].text, downloadFolderRefusedText(downloads, why));
    EXPECT_EQ(boxesWith(188), 0u);
    EXPECT_EQ(boxesWith(112), 0u);
    EXPECT_TRUE(serverGot(CL_UPGRADE_STOP));
    expectNothingInstalled();
    EXPECT_EQ(listing(elsewhere), std::vector<std::string>{"mine.txt"}) << "nothing written behind a link";
    EXPECT_EQ(plat::InstallRunLock::attempt(context.store.folder()).outcome, plat::InstallRunLockAttempt::Outcome::taken);
}

INSTANTIATE_TEST_SUITE_P(
    Fresh, RefusedDownloadFolder,
    ::testing::Values(
        FolderCase{"ALinkToAFolder",
                   [](const fs::path& downloads, const fs::path& root) {
                       fs::create_directory_symlink(root / "elsewhere", downloads);
                       return std::string("심볼릭 링크입니다");
                   },
                   false},
        FolderCase{"ALinkToNothing",
                   [](const fs::path& downloads, const fs::path& root) {
                       fs::create_directory_symlink(root / "nowhere", downloads);
                       return std::string("심볼릭 링크입니다");
                   },
                   false},
        FolderCase{"AFile",
                   [](const fs::path& downloads, const fs::path&) {
                       std::ofstream(downloads) << "a file";
                       return std::string("폴더가 아닙니다");
                   },
                   false},
        FolderCase{"AFileInThePathToIt",
                   [](const fs::path& downloads, const fs::path&) {
                       fs::remove_all(downloads.parent_path());
                       std::ofstream(downloads.parent_path()) << "a file";
                       // In Korean, as the box around it is.
                       return std::string("경로 가운데 폴더가 아닌 것이 있습니다");
                   },
                   false},
        FolderCase{"AnotherUsersFolder",
                   [](const fs::path& downloads, const fs::path&) {
                       fs::create_directory(downloads);
                       if (::chown(downloads.c_str(), 65534, 65534) != 0)
                           ADD_FAILURE() << "chown: " << std::strerror(errno);
                       return std::string("다른 사용자의 폴더입니다");
                   },
                   true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A home named with letters code page 949 cannot spell: the refused folder
// is named so that a person can tell which it is, not with "?" for them.
struct DownloadFolderOfAForeignName : FreshInstall {
    DownloadFolderOfAForeignName() { homeName = "Zoë café 당구"; }
};

TEST_F(DownloadFolderOfAForeignName, IsNamedLegibly)
{
    fs::create_directories(downloads.parent_path());
    std::ofstream(downloads) << "a file";
    ASSERT_TRUE(startFtp());
    startUpgrade(ftpSet({serve("inst.exe", "UPGRADE/INST.EXE", recordingProgram())}), -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }, 20000));
    ASSERT_EQ(boxes.size(), 2u);
    const std::string told = plat::cp949ToUtf8(boxes[1].text);
    EXPECT_NE(told.find("Zo<U+00EB> caf<U+00E9> 당구/.local/share/Orvanta/install"), std::string::npos) << told;
    EXPECT_EQ(told.find('?'), std::string::npos) << told;
}

} // namespace
} // namespace launcher::testing
