// The launcher program around its dialog: one launcher per user with the
// second one's knock and the first one's notice, the waiting replacements
// applied first, and the desktop shortcut with its case rule.
#include "launcher/dialog/launcher_app.h"
#include "launcher/dialog/tests/integration/launcher_fixture.h"

#include "platform/encoding/cp949.h"
#include "platform/instance/single_instance.h"
#include "platform/registry/install_run_lock.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"
#include "platform/testing/store_faults.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher::testing {
namespace {

using LauncherAppTest = LauncherFixture;

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string notice = "다른 게임을 이용하실려면 현재 사용중인 게임을 종료후 다시 실행해 주십시요.";

// Starts the first launcher far enough to hold the lock: without a settings
// file it stops after its box, keeping the lock until it is destroyed.
void startFirst(CLauncherApp& app, const LauncherFixture& f)
{
    app.programFolder = f.launcherFolder.string() + "/";
    app.runtimeFolder = f.runtimeFolder.string();
    const char* argv[] = {"Orvanta", "1 127.0.0.1 kim 0"};
    EXPECT_EQ(app.launcherInitInstance(2, argv), 0);
    EXPECT_FALSE(app.secondInstance);
}

TEST_F(LauncherAppTest, WaitingReplacementsAreAppliedBeforeAnythingElse)
{
    fs::path target = plat::suiteSystemFolder() / "shared.dll";
    fs::path copy = plat::suiteWindowsFolder() / "shared.new";
    fs::create_directories(target.parent_path());
    fs::create_directories(copy.parent_path());
    std::ofstream(target) << "old";
    std::ofstream(copy) << "new";
    ASSERT_TRUE(plat::schedulePendingRename(target, copy));
    CLauncherApp app;
    startFirst(app, *this);
    EXPECT_EQ(readFile(target), "new");
    ASSERT_EQ(boxes.size(), 1u) << "then the settings file is missing";
    EXPECT_EQ(boxes[0].text, plat::cp949("설정 파일 launcher.ini이 없거나 잘못됐습니다."));
}

// An installer killed after writing the game's values: the launcher's start
// puts them back before it reads any, so the game is not taken for installed.
TEST_F(LauncherAppTest, AnInstallerKilledHalfWayIsPutBackAtTheStart)
{
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    const char* key = "Software\\Drosk\\Pellora\\POKER";
    ASSERT_EQ(store.createKey(plat::RegRoot::CurrentUser, key), plat::RegStatus::ok);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::UndoJournal journal(store.folder());
        if (journal.record(plat::RegRoot::CurrentUser, key, "Version", std::nullopt))
            store.setValue(plat::RegRoot::CurrentUser, key, "Version", plat::REG_DWORD, std::string("\x64\0\0\0", 4));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(store.queryValue(plat::RegRoot::CurrentUser, key, "Version"));
    CLauncherApp app;
    startFirst(app, *this);
    EXPECT_EQ(plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, key, "Version"), std::nullopt);
}

// The same, when the store cannot be written at the start: the killed
// installer's values still stand, the user is told so once, and its journal
// waits for a start that can put them back. The box waits for the person
// without the install lock, so an installer started meanwhile runs.
TEST_F(LauncherAppTest, AKilledInstallerThatCannotBePutBackIsToldOnce)
{
    plat::RegistryStore store = plat::RegistryStore::currentUser();
    const char* key = "Software\\Drosk\\Pellora\\POKER";
    ASSERT_EQ(store.createKey(plat::RegRoot::CurrentUser, key), plat::RegStatus::ok);
    fs::path journal;
    {
        plat::UndoJournal killed(store.folder());
        ASSERT_TRUE(killed.record(plat::RegRoot::CurrentUser, key, "Version", std::nullopt));
        journal = killed.file();
    }  // its lock goes as a killed run's does
    ASSERT_EQ(store.setValue(plat::RegRoot::CurrentUser, key, "Version", plat::REG_DWORD, std::string("\x64\0\0\0", 4)),
              plat::RegStatus::ok);
    // Writes fail as on a read-only disk: the writers' lock cannot be opened.
    plat::test::breakStoreWrites(store.folder());

    bool lockFreeDuringTheBox = false;
    onBox = [&](const plat::MessageBoxRequest& b) {
        if (b.text == plat::unreplayedJournalText(journal))
            lockFreeDuringTheBox = plat::InstallRunLock::take(store.folder()).has_value();
    };
    CLauncherApp app;
    startFirst(app, *this);
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [&](const plat::MessageBoxRequest& b) { return b.text == plat::unreplayedJournalText(journal); }),
              1);
    EXPECT_TRUE(lockFreeDuringTheBox);
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_TRUE(store.queryValue(plat::RegRoot::CurrentUser, key, "Version"));
}

TEST_F(LauncherAppTest, ASecondLauncherWaitsForTheFirstsNoticeAndEnds)
{
    CLauncherApp first;
    startFirst(first, *this);
    boxes.clear();
    // The second knocks from its own thread and waits.
    CLauncherApp second;
    second.runtimeFolder = runtimeFolder.string();
    const char* argv[] = {"Orvanta", "1 127.0.0.1 kim 0"};
    auto ended = std::async(std::launch::async, [&] { return second.launcherInitInstance(2, argv); });
    ASSERT_TRUE(pumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text, plat::cp949(notice));
    EXPECT_EQ(ended.get(), 0);
    EXPECT_TRUE(second.secondInstance);
}

TEST_F(LauncherAppTest, AKnockWithAnotherTopicIsClosedUnanswered)
{
    CLauncherApp first;
    startFirst(first, *this);
    boxes.clear();
    plat::SingleInstance stranger(kLauncherServiceName, runtimeFolder.string());
    ASSERT_FALSE(stranger.acquired());
    auto answered = std::async(std::launch::async, [&] { return stranger.knock("OTHER_TOPIC", true); });
    pumpUntil([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_FALSE(answered.get());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherAppTest, AStaleSocketLeftByACrashDoesNotStopTheNextLauncher)
{
    std::ofstream(runtimeFolder / "PELLORA_SERVER.sock") << "";
    std::ofstream(runtimeFolder / "PELLORA_SERVER.lock") << "";
    CLauncherApp app;
    startFirst(app, *this);
}

TEST_F(LauncherAppTest, TheDesktopShortcutIsKeptOrMadeByTheCaseOfItsName)
{
    const fs::path desktop = root / "home/Desktop";
    struct Case {
        const char* existing;  // "" for none
        bool kept;
    };
    const Case cases[] = {{"", false},
                          {"orvanta.desktop", false},
                          {"Orvanta.desktop", true},
                          {"oRVANTA.DESKTOP", true},
                          {"ORVANTA.desktop", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        fs::remove_all(desktop);
        fs::create_directories(desktop);
        if (*c.existing)
            std::ofstream(desktop / c.existing) << "old";
        CLauncherApp app;
        app.context.store = context.store;
        EXPECT_EQ(app.createDesktopShortcut("http://www.orvanta.example/", kDesktopShortcutFile, 1), 0);
        if (c.kept) {
            EXPECT_EQ(readFile(desktop / c.existing), "old");
            EXPECT_FALSE(fs::exists(desktop / "Orvanta.desktop") && std::string(c.existing) != "Orvanta.desktop");
        } else {
            EXPECT_FALSE(*c.existing && fs::exists(desktop / c.existing));
            std::string text = readFile(desktop / "Orvanta.desktop");
            EXPECT_NE(text.find("Type=Link\n"), std::string::npos) << text;
            EXPECT_NE(text.find("URL=http://www.orvanta.example/\n"), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace launcher::testing
