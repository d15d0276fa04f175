// Whether installers' values can be taken as they stand: not while an
// installer holds the install lock, not while a half-done run's journal is
// left, and never "another installer runs" for a lock file that cannot be
// used; the launcher's replay lets go of the lock before any box.
#include "platform/registry/install_values_trust.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"

#include "platform/dialogs/message_box.h"
#include "platform/testing/temp_home.h"
#include "platform/testing/store_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;
using Kind = InstallValuesState::Kind;

const std::string kExecWritten("new\0", 4);

class InstallValuesTrustTest : public testing::Test {
protected:
    InstallValuesTrustTest() { forgetDamagedRootFilesTold(); }
    ~InstallValuesTrustTest() override
    {
        setMessageBoxHandler(std::move(previousBoxes));
        forgetDamagedRootFilesTold();
    }
    void SetUp() override
    {
        ASSERT_EQ(store.createKey(RegRoot::CurrentUser, "Software\\Game"), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Exec", REG_SZ, kExecWritten), RegStatus::ok);
    }
    std::optional<RegValue> exec() const { return store.queryValue(RegRoot::CurrentUser, "Software\\Game", "Exec"); }
    // A killed run's journal: Exec was not there before it.
    fs::path writeJournal() const
    {
        fs::path file = store.folder() / "undo-test01.journal";
        std::ofstream(file, std::ios::binary) << "1 " << hexPairs("Software\\Game") << " " << hexPairs("Exec") << " -\n";
        return file;
    }
    void breakStoreWrites() const { test::breakStoreWrites(store.folder()); }
    fs::path lockFile() const { return store.folder() / "install.lock"; }

    test::TempHome home;
    RegistryStore store = RegistryStore::currentUser();
    std::vector<MessageBoxRequest> boxes;
    std::function<void()> onBox;
    MessageBoxHandler previousBoxes = setMessageBoxHandler([this](const MessageBoxRequest& box) {
        boxes.push_back(box);
        if (onBox)
            onBox();
        return IDOK;
    });
};

TEST_F(InstallValuesTrustTest, AKilledRunIsPutBackAndTheValuesAreTrusted)
{
    const fs::path journal = writeJournal();
    EXPECT_EQ(settleInstallValues(store).kind, Kind::trusted);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(exec(), std::nullopt);

    InstallRunStart run = beginInstallRun(store, std::chrono::milliseconds(0));
    EXPECT_EQ(run.values.kind, Kind::trusted);
    ASSERT_TRUE(run.lock) << "held for the run's life";
    EXPECT_EQ(InstallRunLock::attempt(store.folder()).outcome, InstallRunLockAttempt::Outcome::held);
}

// While an installer runs, its journal is left alone and nothing is
// trusted; a second installer is told so; a killed one lets go.
TEST_F(InstallValuesTrustTest, WhileAnInstallerRunsNothingIsTrusted)
{
    const fs::path journal = writeJournal();
    std::optional<InstallRunLock> installer = InstallRunLock::take(store.folder());
    ASSERT_TRUE(installer);
    EXPECT_EQ(settleInstallValues(store).kind, Kind::runLive);
    InstallRunStart second = beginInstallRun(store, std::chrono::milliseconds(200));
    EXPECT_EQ(second.values.kind, Kind::runLive);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(exec(), (RegValue{"Exec", REG_SZ, kExecWritten}));
    installer.reset();

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = InstallRunLock::take(store.folder());
        ::raise(SIGKILL);
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(settleInstallValues(store).kind, Kind::trusted);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(exec(), std::nullopt);
}

// A launcher that holds the lock for its upgrade settles the values under
// it: asked for again, its own lock would read as a live installer. The
// lock stays held throughout, and the replay is still refused to anyone
// else's call.
TEST_F(InstallValuesTrustTest, AHolderOfTheLockSettlesUnderIt)
{
    const fs::path journal = writeJournal();
    std::optional<InstallRunLock> held = InstallRunLock::take(store.folder());
    ASSERT_TRUE(held);
    EXPECT_EQ(settleInstallValues(store).kind, Kind::runLive) << "asked for again, the lock is refused";
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(settleInstallValues(store, *held).kind, Kind::trusted);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(exec(), std::nullopt);
    EXPECT_EQ(InstallRunLock::attempt(store.folder()).outcome, InstallRunLockAttempt::Outcome::held) << "still held";
}

// A run whose values cannot be put back is not trusted, and the lock is
// free again after (a new installer's first step stops on it: setup's
// tests).
TEST_F(InstallValuesTrustTest, ARunThatCannotBePutBackIsNotTrusted)
{
    const fs::path journal = writeJournal();
    breakStoreWrites();
    InstallValuesState settled = settleInstallValues(store);
    EXPECT_EQ(settled.kind, Kind::unfinishedRunLeft);
    EXPECT_EQ(settled.keptJournals, std::vector<fs::path>{journal});
    EXPECT_TRUE(InstallRunLock::take(store.folder())) << "the lock is free again";
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(exec(), (RegValue{"Exec", REG_SZ, kExecWritten}));
    ASSERT_EQ(boxes.size(), 1u) << "told once";
    EXPECT_EQ(boxes[0].text, unreplayedJournalText(journal));
}

// The box about the journal that could not be put back waits for a person;
// the launcher's replay has let go of the lock by then, so an installer
// started meanwhile runs.
TEST_F(InstallValuesTrustTest, TheLauncherReplaysBoxesComeAfterTheLockIsFree)
{
    writeJournal();
    breakStoreWrites();
    bool freeDuringTheBox = false;
    onBox = [&] { freeDuringTheBox = InstallRunLock::take(store.folder()).has_value(); };
    EXPECT_EQ(settleInstallValues(store).kind, Kind::unfinishedRunLeft);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(freeDuringTheBox);
}

// The launcher's check as it starts a game keeps the lock, as a launcher,
// until it lets go: an installer coming meanwhile waits for it (a moment)
// instead of writing between the check and the start.
TEST_F(InstallValuesTrustTest, TheCheckBeforeAStartKeepsTheLock)
{
    const fs::path journal = writeJournal();
    InstallRunStart held = holdInstallValues(store, InstallLockHolder::launcher);
    EXPECT_EQ(held.values.kind, Kind::trusted);
    EXPECT_FALSE(fs::exists(journal)) << "the killed run put back first";
    ASSERT_TRUE(held.lock);
    const InstallRunLockAttempt meanwhile = InstallRunLock::attempt(store.folder());
    EXPECT_EQ(meanwhile.outcome, InstallRunLockAttempt::Outcome::held);
    EXPECT_EQ(meanwhile.holder, InstallLockHolder::launcher);
    held.lock.reset();
    EXPECT_TRUE(InstallRunLock::take(store.folder()));
}

// A check that finds what it cannot trust keeps no lock, and its box comes
// once the lock is free; an upgrade holding the lock is named as such.
TEST_F(InstallValuesTrustTest, ACheckThatCannotTrustKeepsNoLock)
{
    writeJournal();
    breakStoreWrites();
    bool freeDuringTheBox = false;
    onBox = [&] { freeDuringTheBox = InstallRunLock::take(store.folder()).has_value(); };
    const InstallRunStart held = holdInstallValues(store, InstallLockHolder::upgrade);
    EXPECT_EQ(held.values.kind, Kind::unfinishedRunLeft);
    EXPECT_FALSE(held.lock);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(freeDuringTheBox);

    std::optional<InstallRunLock> upgrade = InstallRunLock::take(store.folder(), std::chrono::milliseconds(0),
                                                                 InstallLockHolder::upgrade);
    ASSERT_TRUE(upgrade);
    const InstallValuesState refused = settleInstallValues(store);
    EXPECT_EQ(refused.kind, Kind::runLive);
    EXPECT_EQ(refused.holder, InstallLockHolder::upgrade);
}

// A lock file that cannot be used is told as what it is, with the file and
// the reason, never as a live installer; nothing is trusted.
TEST_F(InstallValuesTrustTest, AnUnusableLockFileIsToldAsSuch)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool notForRoot;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
        {"a symbolic link", [](const fs::path& f) {
             std::ofstream(f.parent_path() / "elsewhere");
             fs::create_symlink(f.parent_path() / "elsewhere", f);
         }, false},
        {"a dangling symbolic link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "nowhere", f); }, false},
        {"a store folder that cannot be written", [](const fs::path& f) { ::chmod(f.parent_path().c_str(), 0500); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.notForRoot && ::geteuid() == 0)
            continue;  // permissions do not stop root
        fs::remove_all(lockFile());
        c.make(lockFile());
        const InstallRunLockAttempt attempt = InstallRunLock::attempt(store.folder(), std::chrono::milliseconds(200));
        EXPECT_EQ(attempt.outcome, InstallRunLockAttempt::Outcome::unusable);
        EXPECT_EQ(attempt.file, lockFile());
        EXPECT_FALSE(attempt.why.empty());
        EXPECT_EQ(attempt.why.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << attempt.why << ": told in Korean, as the box around it is";
        const InstallValuesState settled = settleInstallValues(store);
        EXPECT_EQ(settled.kind, Kind::lockUnusable);
        EXPECT_EQ(settled.lockFile, lockFile());
        EXPECT_EQ(settled.why, attempt.why);
        const InstallRunStart run = beginInstallRun(store, std::chrono::milliseconds(200));
        EXPECT_EQ(run.values.kind, Kind::lockUnusable);
        EXPECT_FALSE(run.lock);
        ::chmod(store.folder().c_str(), 0700);
    }
    fs::remove_all(lockFile());
    EXPECT_EQ(settleInstallValues(store).kind, Kind::trusted) << "a usable lock again";
}

} // namespace
} // namespace plat
