// The game's values while an installer is not done with them: a real
// installer that has written them and still copies (held at a box), one
// that starts between the login and the start, a killed run the store
// could not take back, and an install lock that cannot be used. In none of
// them does the launcher send the go-ahead for, or start, the game.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/registry/install_lock_texts.h"
#include "platform/registry/install_run_lock.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_names.h"
#include "platform/registry/registry_profile.h"
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"
#include "platform/testing/held_read.h"
#include "platform/testing/run_program.h"
#include "platform/testing/store_faults.h"

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher::testing {
namespace {

using namespace peer;

constexpr const char* kPoker = "POKER";
// The poker game's key, below HKEY_CURRENT_USER, and as a setup file names it.
const std::string kPokerSubkey = std::string("Software\\Drosk\\Pellora\\") + kPoker;
const std::string kPokerKey = "HKEY_CURRENT_USER\\" + kPokerSubkey;

class InstallRunningTest : public GameFixture {
public:
    void TearDown() override
    {
        uint32_t code = 0;
        if (installer.started() && installer.exitCode(code) && code == plat::STILL_ACTIVE) {
            installer.kill();
            installer.waitForExit(10000);
        }
        GameFixture::TearDown();
    }
    // The real installer's package of the poker game at `version` into
    // ~/Games/Live, in root/live: the fake game and `files` in its game
    // folder, `mainMore` at the end of its [Main] section and `more` at the
    // end of its setup file. False when it could not be made.
    bool makeLivePackage(int version, const std::map<std::string, std::string>& files,
                         const std::string& mainMore = "", const std::string& more = "")
    {
        const fs::path package = root / "live";
        fs::create_directories(package / "game");
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", package / "setup",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "peers" / "fake-game", package / "game" / "fake-game",
                      fs::copy_options::overwrite_existing);
        ::chmod((package / "game" / "fake-game").c_str(), 0755);
        for (const auto& [name, bytes] : files)
            std::ofstream(package / "game" / name) << bytes;
        fs::create_directories(home / "Games" / "Live");
        std::ofstream(root / "live.ini") << "[Main]\nName=Velkor 포커\nDefault Path=~/Games/Live\nChange Path=0\n"
                                         << mainMore << "[Start Page]\nFlag=0\n[Main Registry]\nCount=1\n1="
                                         << kPokerKey << "\n[" << kPokerKey
                                         << "]\nCount=4\n1=Name,1,Velkor 포커\n2=Exec,1,fake-game\n"
                                            "3=Path,1,%EXEPATH%/game\n4=Version,0,"
                                         << version << "\n"
                                         << more;
        return plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage",
                                      {"--template", (root / "live.ini").string(), "--exclude", "setup",
                                       package.string()}) == 0;
    }
    bool startLiveInstaller()
    {
        plat::ProcessStart start;
        start.argv = {(root / "live" / "setup").string()};
        start.workingFolder = root.string();
        return installer.start(start);
    }
    static std::optional<plat::RegValue> gameValue(const char* name)
    {
        return plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, kPokerSubkey, name);
    }
    // The real installer of the poker game at `version`, held at a box once
    // it has written the game's values: the second of its files has gone,
    // and the copy's error box waits for a person. False when it never got
    // there.
    bool startInstallerHeldAfterTheValues(int version)
    {
        if (!makeLivePackage(version, {{"gone.txt", "gone"}}))
            return false;
        fs::remove(root / "live" / "game" / "gone.txt");
        // An earlier install may have left the same Version: the run's own
        // values are there once its Path (the new folder's) is too.
        const auto pathBefore = gameValue("Path");
        if (!startLiveInstaller())
            return false;
        const std::string written(reinterpret_cast<const char*>(&version), 4);
        for (int i = 0; i < 600; ++i) {
            const auto v = gameValue("Version");
            const auto path = gameValue("Path");
            const bool pathWritten = path && (!pathBefore || path->data != pathBefore->data);
            if (v && v->data == written && pathWritten) {
                ::usleep(300000);  // on to the copy and its box
                return installerRuns();
            }
            ::usleep(50000);
        }
        return false;
    }
    bool installerRuns()
    {
        uint32_t code = 0;
        return installer.exitCode(code) && code == plat::STILL_ACTIVE;
    }
    // Answers the login and the go-ahead as the portal does, so that a
    // launcher that takes the game for current goes all the way to its start.
    void answerLoginAndProceed(std::function<void()> beforeTheStart = {})
    {
        server.handle(CL_LOGIN, [](const RecordedPortalMessage&, PortalReplies& r) { r.send(writeLoginResult({0, 0})); });
        server.handle(CL_PROCEED, [beforeTheStart](const RecordedPortalMessage& m, PortalReplies& r) {
            CPortalPacket p = m.packet();
            if (readByte(p, 0) != 1)
                return;  // an ended session's
            if (beforeTheStart)
                beforeTheStart();
            r.send(writeByte(SV_START_PIPE, 1));
        });
    }
    // Connects with the game's information and runs until the session ends
    // or a game is served.
    void launchFor(const std::string& code, uint16_t version)
    {
        startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cards", 0, code, version}))});
        startLauncher();
        ASSERT_TRUE(connectToServer());
        ASSERT_TRUE(pumpUntil([&] { return dlg->ended() || dlg->RelayState == 2; }, 15000));
    }
    // The go-aheads for the game (CL_PROCEED 1; an ended session says 0).
    size_t goAheads() const
    {
        size_t n = 0;
        for (const RecordedPortalMessage& m : server.received()) {
            CPortalPacket p = m.packet();
            n += m.id == CL_PROCEED && readByte(p, 0) == 1;
        }
        return n;
    }
    // The box that says the game `code` is to be installed again, named as
    // its profile names it.
    std::string unfinishedBoxOf(const std::string& code) const
    {
        return unfinishedGameText(
            plat::RegistryProfile(context.store, kProfileCompany, kProfileApplication).getString(code, "Name", "Cards"));
    }
    size_t boxesSaying(const std::string& text) const
    {
        return static_cast<size_t>(
            std::count_if(boxes.begin(), boxes.end(), [&](const plat::MessageBoxRequest& b) { return b.text == text; }));
    }
    void expectNoGameStarted()
    {
        EXPECT_TRUE(dlg->ended());
        EXPECT_NE(dlg->RelayState, 2);
        EXPECT_FALSE(dlg->gameProcess.started());
        EXPECT_TRUE(gameRecord().empty()) << "the game ran";
    }
    // The game's files at `version`: eight data files "V:N" beside it.
    static std::map<std::string, std::string> dataFiles(int version)
    {
        std::map<std::string, std::string> files;
        for (int i = 1; i <= 8; ++i)
            files["data/" + std::to_string(i) + ".dat"] = std::to_string(version) + ":" + std::to_string(i);
        return files;
    }
    // The installer of the package in `package`, started in the background
    // with every box it asks answered yes.
    bool startAnsweredInstaller(const fs::path& package)
    {
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        plat::ProcessStart start;
        start.argv = {(package / "setup").string()};
        start.workingFolder = root.string();
        const bool started = installer.start(start);
        ::unsetenv("SUITE_AUTO_ANSWER");
        return started;
    }
    // The real installer of the poker game at `version` over the one in
    // ~/<folder>, killed outright (SIGKILL) as it reads its `n`-th data
    // file, held there by a FIFO in its place.
    void killOlderInstallerAtDataFile(int version, int n, const std::string& folder = "Games/Pellora")
    {
        const fs::path package = root / "older";
        ASSERT_NO_FATAL_FAILURE(makeSetupPackage(package, kPoker, version, dataFiles(version), folder));
        plat::test::HeldRead held(package / gameSubfolder / "data" / (std::to_string(n) + ".dat"));
        ASSERT_TRUE(startAnsweredInstaller(package));  // yes, over the newer game
        ASSERT_TRUE(held.reached()) << "the copy never reached the file";
        installer.kill();
        ASSERT_TRUE(installer.waitForExit(10000));
        ASSERT_EQ(plat::readWholeFile(gameFolder / "data" / "1.dat", 64), "2:1") << "the run had replaced files";
    }
    // What the launcher program does as it starts, before its dialog: the
    // replacements left waiting, then what killed runs left put back.
    void startAsTheProgramDoes()
    {
        plat::applyPendingRenames();
        plat::settleInstallValues(context.store);
    }
    // Every file under the installed folder, hidden ones too, with its
    // bytes (a program's as its size and a hash of them).
    std::map<std::string, std::string> installedFiles() const
    {
        std::map<std::string, std::string> all;
        const fs::path folder = gameFolder.parent_path();
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string bytes = plat::readWholeFile(entry.path(), 1u << 26).value_or("<unread>");
            all[entry.path().lexically_relative(folder).string()] =
                entry.is_directory() ? "folder"
                : bytes.size() <= 64 ? bytes
                                     : std::to_string(bytes.size()) + " bytes, hash " +
                                           std::to_string(std::hash<std::string>{}(bytes));
        }
        return all;
    }

    plat::Process installer;
};

// The installer has written Version, Path and Exec and copies on: the
// launcher says an installation runs and neither logs in nor starts the
// game from the half-copied folder.
TEST_F(InstallRunningTest, AGameItsInstallerIsStillCopyingIsNotStarted)
{
    ASSERT_TRUE(startInstallerHeldAfterTheValues(100));
    gameFolder = home / "Games" / "Live" / "game";
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 100));
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, installRunningText());
    EXPECT_TRUE(installerRuns()) << "the installer is left to finish";
}

// Another launcher holds the lock past this one's wait (it holds it until
// the game it starts has started): this one names that holder, not an
// installation, and starts nothing.
TEST_F(InstallRunningTest, ALauncherStartingAGameIsNamedAsSuch)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 100));
    auto other = plat::InstallRunLock::take(context.store.folder(), std::chrono::milliseconds(0),
                                            plat::InstallLockHolder::launcher);
    ASSERT_TRUE(other);
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 100));
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, plat::gameStartingText());
}

// The game was installed and current when its information came; an
// installer of it starts before the portal's start message: the launcher
// asks again and does not start it.
TEST_F(InstallRunningTest, AnInstallerStartedJustBeforeTheStartStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 100));
    std::atomic<bool> held{false};
    answerLoginAndProceed([&] { held = startInstallerHeldAfterTheValues(100); });
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 100));
    ASSERT_TRUE(held);
    EXPECT_EQ(goAheads(), 1u);
    expectNoGameStarted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, installRunningText());
}

// An installer that begins while the launcher checks, writes the game's
// values and is killed before the start: the launcher, which read the
// killed run's values for a folder it left half copied, starts nothing,
// though by the start the run's values were put back and no run is left.
// (The check's own box, about a record put aside, is where the installer
// comes in.)
TEST_F(InstallRunningTest, AnInstallerThatCameAndWentDuringTheChecksStopsTheStart)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 100));
    {
        plat::UndoJournal killed(context.store.folder());
        ASSERT_TRUE(killed.record(plat::RegRoot::CurrentUser, std::string("Software\\Drosk\\Nobody\0", 22), "Name",
                                  std::nullopt));
    }  // its lock goes as a killed run's does
    plat::forgetDamagedRootFilesTold();
    bool killedAfterItsValues = false;
    onBox = [&](const plat::MessageBoxRequest&) {
        if (installer.started())
            return;
        if (startInstallerHeldAfterTheValues(100)) {
            installer.kill();
            killedAfterItsValues = installer.waitForExit(10000);
        }
    };
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 100));
    ASSERT_TRUE(killedAfterItsValues);
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    EXPECT_EQ(boxesSaying(installChangedText()), 1u);
    plat::forgetDamagedRootFilesTold();
}

// A killed run wrote the game's values and the store cannot take them back
// (as on a full disk): told once, then the game is not installed properly
// and is to be installed again; no login, no start.
TEST_F(InstallRunningTest, AKilledRunTheStoreCannotPutBackIsToBeInstalledAgain)
{
    installGame();
    {
        plat::UndoJournal killed(context.store.folder());
        ASSERT_TRUE(killed.record(plat::RegRoot::CurrentUser, std::string("Software\\Drosk\\Pellora\\") + kCode, "Version",
                                  std::nullopt));
    }  // its lock goes as a killed run's does
    // Writes fail: the writers' lock cannot be opened.
    plat::test::breakStoreWrites(context.store.folder());
    plat::forgetDamagedRootFilesTold();
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kCode, kVersion));
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    EXPECT_EQ(boxesSaying(unfinishedBoxOf(kCode)), 1u);
    EXPECT_EQ(boxes.size(), 2u) << "and that the killed run's values could not be put back";
    plat::forgetDamagedRootFilesTold();
}

// v3 installed; the v2 installer killed outright at its fifth data file,
// its values and four files in: the launcher's start puts the files back
// before the values, and starts the game as v3 left it, every file byte
// for byte, with nothing of the run left beside them.
TEST_F(InstallRunningTest, AGameAnOlderInstallerWasKilledOverStartsWhole)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 3, dataFiles(3)));
    const auto v3 = installedFiles();
    ASSERT_NO_FATAL_FAILURE(killOlderInstallerAtDataFile(2, 5));
    ASSERT_EQ(gameValue("Version")->data, plat::regDwordData(2));

    startAsTheProgramDoes();
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 3));
    EXPECT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(goAheads(), 1u);
    EXPECT_TRUE(gameRecorded("handshake"));
    EXPECT_EQ(gameValue("Version")->data, plat::regDwordData(3));
    auto now = installedFiles();
    now.erase("game/fake-game.log");  // the game's own record of its start
    EXPECT_EQ(now, v3);
}

// The same, but a file the run had set aside changed before the launcher
// started (a person, or the disk): it cannot be put back, so the game is
// not taken for v3: the launcher says which file and that the game is to
// be installed again, and starts nothing.
TEST_F(InstallRunningTest, AGameWhoseFilesCannotBePutBackIsToBeInstalledAgain)
{
    ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 3, dataFiles(3)));
    ASSERT_NO_FATAL_FAILURE(killOlderInstallerAtDataFile(2, 5));
    for (const auto& entry : fs::directory_iterator(gameFolder.parent_path()))
        if (entry.path().filename().string().starts_with(".setup-undo-"))
            std::ofstream(entry.path() / "2", std::ios::app) << " changed";
    plat::forgetDamagedRootFilesTold();

    startAsTheProgramDoes();
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 3));
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    EXPECT_EQ(boxesSaying(unfinishedBoxOf(kPoker)), 1u);
    ASSERT_EQ(boxes.size(), 2u);
    const std::string said = plat::cp949ToUtf8(boxes[0].text);
    EXPECT_NE(said.find((gameFolder / "data" / "2.dat").string()), std::string::npos) << said;
    EXPECT_EQ(plat::readWholeFile(gameFolder / "data" / "2.dat", 64), "2:2") << "nothing taken on trust";
    plat::forgetDamagedRootFilesTold();
}

// v3 of the poker game installed beside the billiards game, however the
// two games' folders lie; poker's v2 installer killed at its fifth data
// file, and a file it kept changed before the next start: poker's files
// cannot all be put back, and its journal stays. Whatever comes next, the
// billiards game starts, and the box of poker's files says they are
// poker's; poker never starts of two versions, and what its killed run
// kept (its journal, its keep folder) stays until poker's own installer
// finishes.
struct GamesLayout {
    const char* what;
    // The install folders under the home, and the folders of them the
    // games' programs lie in (their "Path").
    const char* billiards;
    const char* billiardsGame;
    const char* poker;
    const char* pokerGame;
};

struct OtherGameCase {
    GamesLayout layout;
    enum class Then {
        nothing,
        billiardsInstalled,
        billiardsKilledAfterItsFinish,  // and the next start completes its run
        pokerInstallerEnded,
        pokerInstalled,
    } then;
};

void PrintTo(const OtherGameCase& c, std::ostream* out)
{
    using Then = OtherGameCase::Then;
    static const std::map<Then, const char*> whats{
        {Then::nothing, "the billiards game started"},
        {Then::billiardsInstalled, "the billiards game installed to its end"},
        {Then::billiardsKilledAfterItsFinish, "the billiards installer killed after its finished line"},
        {Then::pokerInstallerEnded, "poker's own installer ended half way"},
        {Then::pokerInstalled, "poker's own installer finished"}};
    *out << c.layout.what << ": " << whats.at(c.then);
}

std::vector<OtherGameCase> thenIn(const GamesLayout& layout)
{
    using Then = OtherGameCase::Then;
    std::vector<OtherGameCase> cases;
    for (Then then : {Then::nothing, Then::billiardsInstalled, Then::billiardsKilledAfterItsFinish,
                      Then::pokerInstallerEnded, Then::pokerInstalled})
        cases.push_back({layout, then});
    return cases;
}

class PokerNotPutBack : public InstallRunningTest, public ::testing::WithParamInterface<OtherGameCase> {
public:
    const GamesLayout& layout() const { return GetParam().layout; }
    void asBilliards()
    {
        gameName = "당구";
        gameSubfolder = layout().billiardsGame;
    }
    void asPoker()
    {
        gameName = "Velkor 포커";
        gameSubfolder = layout().pokerGame;
    }
    void installBilliards()
    {
        asBilliards();
        fs::remove_all(root / "package");
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kCode, kVersion, {}, layout().billiards));
    }
    void installPoker()
    {
        asPoker();
        fs::remove_all(root / "package");
        ASSERT_NO_FATAL_FAILURE(installWithSetup(kPoker, 3, dataFiles(3), layout().poker));
    }
    // The billiards installer over the billiards game, killed outright
    // once it has marked its run finished, as it first lets go of a file
    // it kept (a library preloaded into it kills it there).
    void killBilliardsInstallerAfterItsFinish()
    {
        asBilliards();
        const fs::path package = root / "package";
        fs::remove_all(package);
        ASSERT_NO_FATAL_FAILURE(makeSetupPackage(package, kCode, kVersion, {}, layout().billiards));
        ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
        ::setenv("SUITE_TEST_DIE_AT_UNLINK", ("/" + std::string(plat::kKeepFolderPrefix)).c_str(), 1);
        ::setenv("LD_PRELOAD", SUITE_DIE_AT_UNLINK_LIBRARY, 1);
        const int ended = plat::test::runProgram(package / "setup", {}, root);
        for (const char* name : {"SUITE_AUTO_ANSWER", "SUITE_TEST_DIE_AT_UNLINK", "LD_PRELOAD"})
            ::unsetenv(name);
        ASSERT_NE(ended, 0) << "the installer was not killed";
        const std::optional<std::string> journal = onlyJournalText();
        ASSERT_TRUE(journal && journal->ends_with("done\n")) << journal.value_or("no journal, or more than one");
    }
    // Poker's installer at v3 again, ended by SIGTERM (as its Cancel ends
    // it) as it reads its fifth data file.
    void endPokerInstallerHalfWay()
    {
        asPoker();
        const fs::path package = root / "again";
        ASSERT_NO_FATAL_FAILURE(makeSetupPackage(package, kPoker, 3, dataFiles(3), layout().poker));
        {
            plat::test::HeldRead held(package / gameSubfolder / "data" / "5.dat");
            ASSERT_TRUE(startAnsweredInstaller(package));  // yes, over the same version
            ASSERT_TRUE(held.reached()) << "the copy never reached the file";
            ASSERT_EQ(::kill(installer.pid(), SIGTERM), 0);
        }  // the read goes on, and the end comes between two files
        ASSERT_TRUE(installer.waitForExit(20000));
    }
    // The text of the one journal left but poker's killed run's.
    std::optional<std::string> onlyJournalText() const
    {
        std::optional<std::string> text;
        for (const auto& entry : fs::directory_iterator(context.store.folder()))
            if (entry.path().extension() == ".journal" && entry.path() != pokersJournal) {
                if (text)
                    return std::nullopt;
                text = plat::readWholeFile(entry.path(), 1 << 20);
            }
        return text;
    }
    // The keep folders in poker's install folder, and the files in them.
    std::vector<std::string> keptFiles() const
    {
        std::vector<std::string> kept;
        for (const auto& entry : fs::recursive_directory_iterator(home / layout().poker))
            if (entry.path().parent_path().filename().string().starts_with(plat::kKeepFolderPrefix))
                kept.push_back(entry.path().lexically_relative(home).string());
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    fs::path billiardsFolder, pokerFolder, pokersJournal;
};

TEST_P(PokerNotPutBack, TheOtherGameStartsAndPokerWaitsForItsOwnInstaller)
{
    using Then = OtherGameCase::Then;
    const Then then = GetParam().then;
    ASSERT_NO_FATAL_FAILURE(installBilliards());
    billiardsFolder = gameFolder;
    ASSERT_NO_FATAL_FAILURE(installPoker());
    pokerFolder = gameFolder;
    ASSERT_NO_FATAL_FAILURE(killOlderInstallerAtDataFile(2, 5, layout().poker));
    for (const auto& entry : fs::directory_iterator(home / layout().poker))
        if (entry.path().filename().string().starts_with(plat::kKeepFolderPrefix))
            std::ofstream(entry.path() / "4", std::ios::app) << " changed";
    plat::forgetDamagedRootFilesTold();
    startAsTheProgramDoes();
    const auto keptByTheKilledRun = keptFiles();
    ASSERT_FALSE(keptByTheKilledRun.empty());
    for (const auto& entry : fs::directory_iterator(context.store.folder()))
        if (entry.path().extension() == ".journal")
            pokersJournal = entry.path();
    const int journalsLeft = plat::test::journalsIn(context.store.folder());
    ASSERT_EQ(journalsLeft, 1);

    switch (then) {
    case Then::nothing:
        break;
    case Then::billiardsInstalled:
        ASSERT_NO_FATAL_FAILURE(installBilliards());
        break;
    case Then::billiardsKilledAfterItsFinish:
        ASSERT_NO_FATAL_FAILURE(killBilliardsInstallerAfterItsFinish());
        startAsTheProgramDoes();
        break;
    case Then::pokerInstallerEnded:
        ASSERT_NO_FATAL_FAILURE(endPokerInstallerHalfWay());
        break;
    case Then::pokerInstalled:
        ASSERT_NO_FATAL_FAILURE(installPoker());
        break;
    }
    answerLoginAndProceed();
    if (then == Then::nothing) {
        // The billiards game's start tells of poker's files, as poker's.
        plat::forgetDamagedRootFilesTold();
        const std::size_t boxesBefore = boxes.size();
        gameFolder = billiardsFolder;
        ASSERT_NO_FATAL_FAILURE(launchFor(kCode, kVersion));
        EXPECT_EQ(goAheads(), 1u);
        EXPECT_TRUE(gameRecorded("handshake")) << "the billiards game started";
        EXPECT_EQ(boxesSaying(unfinishedBoxOf(kCode)), 0u);
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        const std::string said = plat::cp949ToUtf8(boxes.back().text);
        EXPECT_NE(said.find("\"Velkor 포커\" 게임의 설치가 끝나면"), std::string::npos) << said;
        EXPECT_EQ(said.find("당구"), std::string::npos) << said;
        EXPECT_EQ(keptFiles(), keptByTheKilledRun);
        return;
    }
    gameFolder = pokerFolder;
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 3));
    if (then == Then::pokerInstalled) {
        EXPECT_EQ(goAheads(), 1u);
        EXPECT_TRUE(gameRecorded("handshake"));
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(plat::readWholeFile(pokerFolder / "data" / (std::to_string(i) + ".dat"), 64),
                      "3:" + std::to_string(i));
        EXPECT_TRUE(keptFiles().empty());
        EXPECT_EQ(plat::test::journalsIn(context.store.folder()), 0);
        return;
    }
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    EXPECT_EQ(boxesSaying(unfinishedBoxOf(kPoker)), 1u);
    EXPECT_EQ(keptFiles(), keptByTheKilledRun) << "poker's kept files stay its own";
    EXPECT_EQ(plat::test::journalsIn(context.store.folder()), journalsLeft);
}

constexpr GamesLayout kSeparate{"separate folders", "Games/Billiards", "game", "Games/Pellora", "game"};
constexpr GamesLayout kSiblings{"sibling folders", "Games/Pellora/Billiards", "game", "Games/Pellora/Poker", "game"};
constexpr GamesLayout kOneFolder{"one folder", "Games/Pellora", "billiards", "Games/Pellora", "poker"};
constexpr GamesLayout kNested{"poker's folder inside the billiards game's", "Games/Pellora", "game",
                              "Games/Pellora/game/Poker", "game"};
INSTANTIATE_TEST_SUITE_P(Separate, PokerNotPutBack, ::testing::ValuesIn(thenIn(kSeparate)));
INSTANTIATE_TEST_SUITE_P(Siblings, PokerNotPutBack, ::testing::ValuesIn(thenIn(kSiblings)));
INSTANTIATE_TEST_SUITE_P(OneFolder, PokerNotPutBack, ::testing::ValuesIn(thenIn(kOneFolder)));
INSTANTIATE_TEST_SUITE_P(Nested, PokerNotPutBack, ::testing::ValuesIn(thenIn(kNested)));

// A run whose values are final and whose journal is gone is over, though
// its installer still runs what its setup file runs at the end, then shows
// its completion box: a launcher started meanwhile (by that program, or by
// a person who reads the box) starts the game just installed.
struct AfterTheRunCase {
    const char* what;
    bool heldInTheProgram;  // else at the completion box
};

void PrintTo(const AfterTheRunCase& c, std::ostream* out) { *out << c.what; }

class AfterTheRun : public InstallRunningTest, public ::testing::WithParamInterface<AfterTheRunCase> {
public:
    // The program at the end is told to end whatever the test found, and is
    // waited for before the test's folders go: left waiting, it would
    // outlive the installer and the test.
    void TearDown() override
    {
        if (!gameFolder.empty() && fs::exists(gameFolder)) {
            std::ofstream(gameFolder / "after.go") << "";
            waitForTheProgramToEnd(gameFolder / "after.ran");
        }
        InstallRunningTest::TearDown();
    }

private:
    // Until the program whose process number `ranFile` holds has ended
    // (a process of that number that runs no "after.sh" is not it; one
    // that has ended and waits to be reaped runs nothing).
    static void waitForTheProgramToEnd(const fs::path& ranFile)
    {
        const std::string pid = plat::readWholeFile(ranFile, 64).value_or("");
        if (pid.empty())
            return;
        const fs::path commandLine = fs::path("/proc") / pid.substr(0, pid.find('\n')) / "cmdline";
        for (int i = 0; i < 200; ++i) {
            if (plat::readWholeFile(commandLine, 4096).value_or("").find("after.sh") == std::string::npos)
                return;
            ::usleep(50000);
        }
        ADD_FAILURE() << "the program at the end still runs";
    }
};

TEST_P(AfterTheRun, TheFinishedGameStarts)
{
    // The program run at the end marks that it ran (with its process
    // number), then waits for the word to end, and the installer waits for
    // it. It ends anyway once its folder or its installer is gone, or after
    // two minutes: under load the word can come too late to be seen before
    // the test's folders go.
    const std::string program = "#!/bin/sh\nhere=$(dirname \"$0\")\necho $$ > \"$here/after.tmp\"\n"
                                "mv \"$here/after.tmp\" \"$here/after.ran\"\nn=0\n"
                                "while [ ! -e \"$here/after.go\" ]; do\n"
                                "  [ -d \"$here\" ] && kill -0 $PPID 2>/dev/null && [ $n -lt 2400 ] || exit 0\n"
                                "  n=$((n + 1)); sleep 0.05\ndone\n";
    ASSERT_TRUE(makeLivePackage(100, {{"after.sh", program}}, "Install Complete Dialog=1\n",
                                "[Version]\nMode=0\nVersion Path=" + kPokerKey + "\\Version\nInstall Path=" + kPokerKey +
                                    "\\InstallFolder\nValue=100\n"
                                    "[Execute File]\nCount=1\n1=1,%EXEPATH%/game/after.sh\n"));
    gameFolder = home / "Games" / "Live" / "game";
    fs::create_directories(gameFolder);
    if (!GetParam().heldInTheProgram)
        std::ofstream(gameFolder / "after.go") << "";
    ASSERT_TRUE(startLiveInstaller());
    for (int i = 0; i < 600 && !fs::exists(gameFolder / "after.ran"); ++i)
        ::usleep(50000);
    ASSERT_TRUE(fs::exists(gameFolder / "after.ran")) << "the program at the end never ran";
    ::usleep(300000);  // on to the completion box, when the program has ended
    ASSERT_TRUE(installerRuns()) << "held by the program or the box";

    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kPoker, 100));
    EXPECT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes.empty() ? "" : boxes[0].text);
    EXPECT_EQ(goAheads(), 1u);
    EXPECT_EQ(dlg->RelayState, 2);
    EXPECT_TRUE(gameRecorded("handshake"));
    EXPECT_TRUE(installerRuns()) << "the installer is left to end as its person says";
}

INSTANTIATE_TEST_SUITE_P(InstallRunning, AfterTheRun,
                         ::testing::Values(AfterTheRunCase{"WhileAProgramItRunsAtTheEndWaits", true},
                                           AfterTheRunCase{"AtTheCompletionBox", false}),
                         [](const ::testing::TestParamInfo<AfterTheRunCase>& info) {
                             return std::string(info.param.what);
                         });

// An install lock that cannot be used: the launcher cannot know whether an
// installer runs or a killed one's values were put back, and says so with
// the file and the reason.
struct LockCase {
    const char* what;
    void (*make)(const fs::path& lockFile);
    bool notForRoot;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.what; }

class UnusableInstallLock : public InstallRunningTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(UnusableInstallLock, TheLauncherSaysItCouldNotCheck)
{
    if (GetParam().notForRoot && ::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    installGame();
    const fs::path lockFile = plat::InstallRunLock::fileIn(context.store.folder());
    GetParam().make(lockFile);
    const std::string why = plat::InstallRunLock::attempt(context.store.folder()).why;
    answerLoginAndProceed();
    ASSERT_NO_FATAL_FAILURE(launchFor(kCode, kVersion));
    ::chmod(context.store.folder().c_str(), 0700);
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    EXPECT_EQ(goAheads(), 0u);
    expectNoGameStarted();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, installCheckFailedText(lockFile, why));
    EXPECT_NE(why, "");
}

INSTANTIATE_TEST_SUITE_P(
    InstallLockFile, UnusableInstallLock,
    ::testing::Values(LockCase{"Folder", [](const fs::path& f) { fs::create_directory(f); }, false},
                      LockCase{"Fifo", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, false},
                      LockCase{"Symlink", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "lock", f); }, false},
                      LockCase{"ReadOnlyStoreFolder", [](const fs::path& f) { ::chmod(f.parent_path().c_str(), 0500); },
                               true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace launcher::testing
