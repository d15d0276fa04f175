// Journals as a disk may hold them after a crash, a hand edit or a stranger's
// file: damaged lines, things that are not files, a store that cannot be
// written when the replay comes, and a journal that was never named.
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"

#include "platform/dialogs/message_box.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

const std::string kVersionNow("new\0", 4);

class JournalReplayTest : public testing::Test {
protected:
    JournalReplayTest() { forgetDamagedRootFilesTold(); }
    ~JournalReplayTest() override { forgetDamagedRootFilesTold(); }

    void SetUp() override
    {
        ASSERT_EQ(store.createKey(RegRoot::CurrentUser, "Software\\Game"), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_SZ, kVersionNow), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Exec", REG_SZ, kVersionNow), RegStatus::ok);
    }
    std::optional<RegValue> value(const char* name) const
    {
        return store.queryValue(RegRoot::CurrentUser, "Software\\Game", name);
    }
    // A journal left by a killed run: its good record says Exec was not
    // there before, then the line under test.
    fs::path writeJournal(const std::string& line, const std::string& name = "undo-test01.journal") const
    {
        fs::path file = store.folder() / name;
        std::ofstream(file, std::ios::binary) << "1 " << hexPairs("Software\\Game") << " " << hexPairs("Exec") << " -\n"
                                              << line << "\n";
        return file;
    }
    // Store writes fail as on a read-only disk, whoever runs the test: the
    // writers' lock cannot be opened.
    void breakStoreWrites() const
    {
        fs::remove(store.folder() / "lock");
        fs::create_directory(store.folder() / "lock");
    }
    void mendStoreWrites() const { fs::remove(store.folder() / "lock"); }

    test::TempHome home;
    MessageBoxRecorder boxes;
    RegistryStore store = RegistryStore::currentUser();
};

// Lines no run writes: each is passed over like a cut line, and the good
// record before it is still put back. A type beyond 32 bits neither stops
// the program nor wraps to another type.
TEST_F(JournalReplayTest, DamagedLinesArePassedOverAndTheRestIsPutBack)
{
    const std::string key = hexPairs("Software\\Game"), version = hexPairs("Version");
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"a 20-digit type", "1 " + key + " " + version + " 18446744073709551616 6f6c6400"},
        {"a type that wraps to 0", "1 " + key + " " + version + " 4294967296 6f6c6400"},
        {"a type that wraps to REG_SZ", "1 " + key + " " + version + " 4294967297 6f6c6400"},
        {"a negative type", "1 " + key + " " + version + " -1 6f6c6400"},
        {"a huge root", "99999999999999999999 " + key + " " + version + " 1 6f6c6400"},
        {"a root out of range", "6 " + key + " " + version + " 1 6f6c6400"},
        {"a root with a tail", "1x " + key + " " + version + " 1 6f6c6400"},
        {"a negative root", "-1 " + key + " " + version + " 1 6f6c6400"},
        {"no data", "1 " + key + " " + version + " 1"},
        {"odd hex data", "1 " + key + " " + version + " 1 6f6c640"},
        {"hex that is not hex", "1 " + key + " " + version + " 1 zz"},
        {"a field too many", "1 " + key + " " + version + " 1 6f6c6400 6f6c6400"},
        {"a field too many after none", "1 " + key + " " + version + " - 6f6c6400"},
        {"fields missing", "1 " + key},
        {"blanks only", "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Exec", REG_SZ, kVersionNow), RegStatus::ok);
        const fs::path journal = writeJournal(c.line);
        EXPECT_EQ(replayAbandonedRuns(store), 1);
        EXPECT_EQ(value("Exec"), std::nullopt) << "the good record is put back";
        EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, kVersionNow})) << "the damaged one is not";
        EXPECT_FALSE(fs::exists(journal));
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// A FIFO, a folder or a link under a journal's name is no journal: the
// replay neither waits on it nor follows it, and leaves it alone.
TEST_F(JournalReplayTest, WhatIsNotARegularFileIsNeverWaitedOnOrRead)
{
    const fs::path fifo = store.folder() / "undo-x.journal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(store.folder() / "undo-d.journal");
    const fs::path elsewhere = home.path() / "elsewhere";
    std::ofstream(elsewhere) << "1 " << hexPairs("Software\\Game") << " " << hexPairs("Version") << " -\n";
    fs::create_symlink(elsewhere, store.folder() / "undo-l.journal");

    // In a child that is ended if it waits: a hang must fail, not stall the run.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        ::_exit(replayAbandonedRuns(store) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the replay waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(fifo));
    EXPECT_TRUE(fs::exists(store.folder() / "undo-d.journal"));
    EXPECT_TRUE(value("Version")) << "the linked file is not read";
}

// A run killed between making its journal and naming it leaves a file no
// replay would otherwise look at; one that a live run holds stays.
TEST_F(JournalReplayTest, AJournalNeverNamedIsRemovedUnlessItsRunLives)
{
    const fs::path stale = store.folder() / ".undo-Ab12Cd", live = store.folder() / ".undo-Ef34Gh";
    std::ofstream(stale) << "";
    std::ofstream(live) << "";
    const int held = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(replayAbandonedRuns(store), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    ::close(held);
    EXPECT_EQ(value("Exec"), (RegValue{"Exec", REG_SZ, kVersionNow})) << "nothing was put back";
}

// The store cannot take the values back: the journal stays for the next
// start, the user is told once that the killed run's values still stand,
// and a later start with a writable store puts them back.
TEST_F(JournalReplayTest, AJournalTheStoreCannotTakeIsKeptAndToldOnce)
{
    const fs::path journal = writeJournal("1 " + hexPairs("Software\\Game") + " " + hexPairs("Version") + " 1 " +
                                          hexPairs(std::string("old\0", 4)));
    breakStoreWrites();
    EXPECT_EQ(replayAbandonedRuns(store), 1);
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(value("Exec"), (RegValue{"Exec", REG_SZ, kVersionNow}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, unreplayedJournalText(journal));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONWARNING);

    EXPECT_EQ(replayAbandonedRuns(store), 1);
    EXPECT_EQ(boxes.boxes().size(), 1u) << "told once";

    mendStoreWrites();
    EXPECT_EQ(replayAbandonedRuns(store), 1);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(value("Exec"), std::nullopt);
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, std::string("old\0", 4)}));
}

} // namespace
} // namespace plat
