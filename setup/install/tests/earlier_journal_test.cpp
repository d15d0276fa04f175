// An installation that starts over the journal of an earlier run that ended
// half way (killed), in each state a disk may hold it: the later run either
// puts the earlier values back first or refuses to start, saying why, and
// once it has finished, no start of a program of the suite puts an earlier
// "before" back over what it wrote.
#include "setup/install/tests/installer_fixture.h"

#include "platform/encoding/cp949.h"
#include "platform/registry/install_values_trust.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"
#include "platform/testing/odd_files.h"
#include "platform/testing/store_faults.h"

#include <algorithm>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupOverAnEarlierJournal : public test::InstallerFixture {
protected:
    static constexpr const char* gameKey = "Software\\Drosk\\Pellora\\POKER";

    void SetUp() override
    {
        InstallerFixture::SetUp();
        plat::forgetDamagedRootFilesTold();
        fs::create_directories(target);
        put("1.txt", "1");
        put("2.txt", "2");
        writeList({"1.txt", "2.txt"});
        writeSetup("[Main]\nName=포커\nChange Path=0\n"
                   "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                   "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
                   "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                   "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=3\n"
                   "1=Version,0,100\n2=Path,1,%EXEPATH%\n3=Exec,1,poker\n");
    }
    void TearDown() override { plat::forgetDamagedRootFilesTold(); }

    // Version 50 in /old, then a run killed after writing Version 101, its
    // Path and Exec: the store as that run left it.
    void killedOverAnEarlierInstallation()
    {
        auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, gameKey);
        ASSERT_TRUE(key);
        key->setDword("Version", 101);
        key->setString("Path", "/killed");
        key->setString("Exec", "killed");
    }
    // The killed run's records, as it wrote them: what Version, Path and
    // Exec held before it.
    static std::string record(const char* name)
    {
        std::optional<plat::RegValue> before;
        if (std::string(name) == "Version")
            before = plat::RegValue{name, plat::REG_DWORD, plat::regDwordData(50)};
        else if (std::string(name) == "Path")
            before = plat::RegValue{name, plat::REG_SZ, plat::regSzData("/old")};
        return plat::formatUndoRecord(plat::UndoRecord{plat::RegRoot::CurrentUser, gameKey, name, before});
    }
    fs::path killedJournal() const { return services.registry.folder() / "undo-killed.journal"; }
    void writeKilledJournal(const std::string& text) const
    {
        std::ofstream(killedJournal(), std::ios::binary) << text;
    }
    std::optional<plat::RegValue> value(const char* name) const
    {
        return services.registry.queryValue(plat::RegRoot::CurrentUser, gameKey, name);
    }
    std::optional<uint32_t> version() const
    {
        auto v = value("Version");
        return v ? plat::regDword(*v) : std::nullopt;
    }
    std::string text(const char* name) const
    {
        auto v = value(name);
        return v ? plat::regText(*v) : "<none>";
    }
    long boxesNaming(const fs::path& file) const
    {
        return std::count_if(boxes.asked.begin(), boxes.asked.end(), [&](const plat::MessageBoxRequest& box) {
            return box.text.find(file.string()) != std::string::npos;
        });
    }
    int journals() const { return plat::test::journalsIn(services.registry.folder()); }
    // The launcher's start once this installer has ended.
    void launcherStart()
    {
        installer.reset();
        plat::settleInstallValues(services.registry);
    }
    // The whole installation from its first step, as new.
    int runAgain()
    {
        ui.reset();
        ranSteps.clear();
        state.cancelRequested = false;
        return run();
    }
    void expectTheFinishedInstall()
    {
        EXPECT_EQ(version(), 100u);
        EXPECT_EQ(text("Path"), "~/Games/Pellora");
        EXPECT_EQ(text("Exec"), "poker");
    }
};

// Journals a start can read: what can go back goes back first; a record no
// store takes is set aside with its journal, a damaged journal is kept
// until the later run has finished. Either way the finished run's values
// stay through the launcher's next start.
TEST_F(SetupOverAnEarlierJournal, AJournalThatCanBeReadIsPutBackFirstAndNeverAfter)
{
    const std::string garbledVersion = "1 " + plat::hexPairs(gameKey) + " " + plat::hexPairs("Version") + " 4 3z00000\n";
    const struct {
        const char* what;
        std::string journal;
        bool damaged;  // kept until the later run finishes
    } cases[] = {
        {"a record the store refuses (a key path with a zero byte)",
         record("Version") + record("Path") +
             plat::formatUndoRecord(plat::UndoRecord{plat::RegRoot::CurrentUser, std::string("Soft\0ware", 9), "X",
                                                     std::nullopt}) +
             record("Exec"),
         false},
        {"a damaged middle line", record("Path") + garbledVersion + record("Exec"), true},
        {"a garbage file", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\xff\xfe", 19), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(services.registry.folder());
        plat::forgetDamagedRootFilesTold();
        boxes.asked.clear();
        killedOverAnEarlierInstallation();
        writeKilledJournal(c.journal);
        bool keptAtTheStart = false;
        beforeStep = [&](int command) {
            if (command == STEP_CHOOSE_FOLDER)
                keptAtTheStart = fs::exists(killedJournal());
        };
        EXPECT_EQ(runAgain(), 0);
        beforeStep = nullptr;
        EXPECT_EQ(keptAtTheStart, c.damaged);
        EXPECT_EQ(boxesNaming(killedJournal()), 1) << "told once, by name";
        expectTheFinishedInstall();
        EXPECT_EQ(journals(), 0) << "the finished run leaves no journal, its own or the earlier one";

        launcherStart();
        expectTheFinishedInstall();
        EXPECT_EQ(journals(), 0);
    }
}

// Under the journal's name, what no start may open: the installer refuses
// to start and names it, writing nothing; the launcher's start leaves the
// values as they are. Once the user has put the file right (made it
// theirs and readable, or removed it), the installation runs and its values
// stay.
TEST_F(SetupOverAnEarlierJournal, WhatCannotBeOpenedStopsTheInstallerUntilItIsPutRight)
{
    const fs::path elsewhere = home.path() / "elsewhere.journal";
    for (plat::test::OddFile kind :
         {plat::test::OddFile::fifo, plat::test::OddFile::device, plat::test::OddFile::folder,
          plat::test::OddFile::symlink, plat::test::OddFile::hardLink, plat::test::OddFile::anotherUsers,
          plat::test::OddFile::unreadable, plat::test::OddFile::tooLarge}) {
        SCOPED_TRACE(plat::test::describe(kind));
        fs::remove_all(services.registry.folder());
        fs::remove(elsewhere);
        plat::forgetDamagedRootFilesTold();
        boxes.asked.clear();
        killedOverAnEarlierInstallation();
        if (!plat::test::makeOddFile(kind, killedJournal(), record("Version") + record("Path") + record("Exec"),
                                     elsewhere, plat::kMaxUndoJournalBytes + 1)) {
            std::cout << "[  SKIPPED ] " << plat::test::describe(kind) << ": this user cannot make it\n";
            continue;
        }
        plat::test::OpenWatch watch(plat::test::openedThrough(kind, killedJournal(), elsewhere));
        EXPECT_EQ(runAgain(), -1);
        EXPECT_EQ(ranSteps, std::vector<int>{STEP_CHECK_VERSION}) << "nothing written, nothing copied";
        EXPECT_GE(boxesNaming(killedJournal()), 1);
        EXPECT_EQ(version(), 101u) << "the killed run's values stand: nothing could put them back";
        launcherStart();
        EXPECT_EQ(version(), 101u);
        EXPECT_FALSE(watch.opened());
        EXPECT_TRUE(fs::exists(fs::symlink_status(killedJournal())));

        plat::test::mendOddFile(kind, killedJournal());
        EXPECT_EQ(runAgain(), 0);
        expectTheFinishedInstall();
        launcherStart();
        expectTheFinishedInstall();
        EXPECT_EQ(journals(), 0);
    }
}

// A journal the store cannot take now (a full or read-only disk): the
// installer stops before it writes anything and names the journal, which
// stays for a later start; once the store takes it, it is put back first
// and the installation's values stay.
TEST_F(SetupOverAnEarlierJournal, AJournalTheStoreCannotTakeNowStopsTheInstaller)
{
    killedOverAnEarlierInstallation();
    writeKilledJournal(record("Version") + record("Path") + record("Exec"));
    const fs::path storeLock = services.registry.folder() / "lock";
    fs::remove(storeLock);
    fs::create_directory(storeLock);  // every write of the store fails
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(ranSteps, std::vector<int>{STEP_CHECK_VERSION}) << "nothing written, nothing copied";
    EXPECT_GE(boxesNaming(killedJournal()), 1);
    EXPECT_TRUE(fs::exists(killedJournal()));
    EXPECT_EQ(version(), 101u);

    fs::remove(storeLock);
    EXPECT_EQ(runAgain(), 0);
    expectTheFinishedInstall();
    launcherStart();
    expectTheFinishedInstall();
    EXPECT_EQ(journals(), 0);
}

// A journal whose name code page 949 cannot spell is named legibly in the
// boxes that stop the installer, never with a "?" that names no file.
TEST_F(SetupOverAnEarlierJournal, AJournalIsNamedLegibly)
{
    killedOverAnEarlierInstallation();
    const fs::path journal = services.registry.folder() / "undo-killé.journal";
    std::ofstream(journal, std::ios::binary) << record("Version") + record("Path") + record("Exec");
    const fs::path storeLock = services.registry.folder() / "lock";
    fs::remove(storeLock);
    fs::create_directory(storeLock);  // every write of the store fails
    EXPECT_EQ(run(), -1);
    fs::remove(storeLock);
    const auto naming = [&](const std::string& spelled) {
        return std::count_if(boxes.asked.begin(), boxes.asked.end(),
                             [&](const plat::MessageBoxRequest& box) { return box.text.find(spelled) != std::string::npos; });
    };
    EXPECT_GE(naming(plat::legibleCp949(journal.string())), 1);
    EXPECT_EQ(naming(plat::utf8ToCp949(journal.string())), 0);
}

// A later run that does not finish leaves a damaged journal where it found
// it: the values it could not put back are still in doubt.
TEST_F(SetupOverAnEarlierJournal, AnUnfinishedLaterRunLeavesTheDamagedJournal)
{
    killedOverAnEarlierInstallation();
    writeKilledJournal(record("Path") + "not a record\n" + record("Exec"));
    ui.cancelAtDispatch = 2;
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(fs::exists(killedJournal()));
    EXPECT_EQ(version(), 101u) << "as the start left it";
    EXPECT_EQ(text("Path"), "/old");
    EXPECT_EQ(value("Exec"), std::nullopt);
    launcherStart();
    EXPECT_TRUE(fs::exists(killedJournal()));
    EXPECT_EQ(text("Path"), "/old");
}

// A run whose own journal can be neither removed nor emptied at its end
// does not finish: a later start would put the "before" values back over
// it. It puts its values back and stops; once the disk lets the journal
// go, the next start leaves the values as they were before the run.
TEST_F(SetupOverAnEarlierJournal, ARunWhoseJournalCannotGoDoesNotFinish)
{
    auto key = plat::RegKey::create(services.registry, plat::RegRoot::CurrentUser, gameKey);
    ASSERT_TRUE(key);
    key->setDword("Version", 50);
    key->setString("Path", "/old");
    // The journal sticks once the run's last value, the folder, is in.
    std::optional<plat::test::Immutable> stuck;
    bool settable = true;
    plat::AtomicWriteOptions sticking;
    sticking.beforeReplace = [&](const fs::path& temporary) {
        if (stuck || plat::readWholeFile(temporary, 1 << 20).value_or("").find("InstallFolder") == std::string::npos)
            return true;
        for (const auto& entry : fs::directory_iterator(services.registry.folder()))
            if (entry.path().extension() == ".journal")
                settable = stuck.emplace(entry.path()).set();
        return true;
    };
    services.registry = plat::RegistryStore(services.registry.folder(), sticking);
    EXPECT_EQ(run(), -1);
    if (!settable)
        GTEST_SKIP() << "this user cannot make a file immutable";
    ASSERT_TRUE(stuck);
    EXPECT_EQ(boxes.captions().back(), "설치 오류");
    EXPECT_EQ(version(), 50u);
    EXPECT_EQ(text("Path"), "/old");
    EXPECT_EQ(value("Exec"), std::nullopt);

    stuck->clear();
    launcherStart();
    EXPECT_EQ(version(), 50u);
    EXPECT_EQ(text("Path"), "/old");
    EXPECT_EQ(journals(), 0);
}

} // namespace
} // namespace setup
