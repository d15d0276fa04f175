// What a replay tells its caller about the journals it found, and a run's
// journal that can be neither removed nor emptied when the run is over.
#include "platform/registry/install_run_lock.h"
#include "platform/registry/install_values_trust.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"

#include "platform/dialogs/message_box.h"
#include "platform/testing/odd_files.h"
#include "platform/testing/temp_home.h"
#include "platform/testing/store_faults.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

namespace fs = std::filesystem;

class JournalReplayResultTest : public testing::Test {
protected:
    JournalReplayResultTest() { forgetDamagedRootFilesTold(); }
    ~JournalReplayResultTest() override { forgetDamagedRootFilesTold(); }

    void SetUp() override { ASSERT_EQ(store.createKey(RegRoot::CurrentUser, "Software\\Game"), RegStatus::ok); }
    fs::path journal(const std::string& name, const std::string& text) const
    {
        const fs::path file = store.folder() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string record(const std::string& subkey, const std::string& name)
    {
        return formatUndoRecord(UndoRecord{RegRoot::CurrentUser, subkey, name, std::nullopt});
    }

    test::TempHome home;
    MessageBoxRecorder boxes;
    RegistryStore store = RegistryStore::currentUser();
};

// One replay over a whole journal, a damaged one, one with a record no store
// takes, a FIFO under a journal's name and a live run's journal: the result
// counts and names each, and the store's values are in doubt while any is
// kept or refused.
TEST_F(JournalReplayResultTest, TheResultNamesWhatWasKeptRefusedAndSetAside)
{
    journal("undo-whole.journal", record("Software\\Game", "A"));
    const fs::path damaged = journal("undo-damaged.journal", record("Software\\Game", "B") + "not a record\n");
    journal("undo-nul.journal", record(std::string("Soft\0ware", 9), "C") + record("Software\\Game", "C"));
    const fs::path fifo = store.folder() / "undo-fifo.journal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    UndoJournal live(store.folder());
    ASSERT_TRUE(live.record(RegRoot::CurrentUser, "Software\\Game", "D", std::nullopt));

    const JournalReplay result = replayAbandonedRuns(store);
    EXPECT_EQ(result.replayed, 3);
    EXPECT_EQ(static_cast<int>(result), 3) << "counted as callers have counted";
    EXPECT_EQ(result.live, 1);
    EXPECT_EQ(result.damaged, std::vector<fs::path>{damaged});
    EXPECT_EQ(result.refused, std::vector<fs::path>{fifo});
    EXPECT_TRUE(result.unreplayed.empty());
    EXPECT_EQ(result.setAsideRecords, 1);
    EXPECT_FALSE(result.allPutBack());

    // What is left once the damaged journal and the FIFO are dealt with.
    EXPECT_TRUE(retireJournal(damaged));
    EXPECT_FALSE(fs::exists(damaged));
    EXPECT_TRUE(retireJournal(damaged)) << "gone already";
    EXPECT_FALSE(retireJournal(fifo)) << "no journal this store opens";
    fs::remove(fifo);
    const JournalReplay after = replayAbandonedRuns(store);
    EXPECT_TRUE(after.allPutBack());
    EXPECT_EQ(after.replayed, 0);
    EXPECT_EQ(after.live, 1);
    EXPECT_TRUE(live.discard());
}

// The store cannot be written at the replay: the journal is listed as not
// put back. While an installer holds the store, the launcher's replay does
// nothing and says so with an empty result.
TEST_F(JournalReplayResultTest, AJournalTheStoreCannotTakeNowIsListed)
{
    const fs::path file = journal("undo-later.journal", record("Software\\Game", "A"));
    test::breakStoreWrites(store.folder());
    const JournalReplay result = replayAbandonedRuns(store);
    EXPECT_EQ(result.unreplayed, std::vector<fs::path>{file});
    EXPECT_FALSE(result.allPutBack());
    test::mendStoreWrites(store.folder());

    auto installer = InstallRunLock::take(store.folder());
    ASSERT_TRUE(installer);
    EXPECT_EQ(settleInstallValues(store).kind, InstallValuesState::Kind::runLive);
    EXPECT_TRUE(fs::exists(file));
    installer.reset();
    EXPECT_EQ(settleInstallValues(store).kind, InstallValuesState::Kind::trusted);
    EXPECT_FALSE(fs::exists(file));
}

// A journal that can be neither removed nor emptied when its run is over:
// discard says so and keeps the journal (and its lock); a replay cannot
// open it either; once the disk lets it, discard removes it.
TEST_F(JournalReplayResultTest, ADiscardThatCanNeitherRemoveNorEmptyTheJournalFails)
{
    UndoJournal journal(store.folder());
    ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Game", "A", std::nullopt));
    const fs::path file = journal.file();
    test::Immutable stuck(file);
    if (!stuck.set())
        GTEST_SKIP() << "this user cannot make a file immutable";
    EXPECT_FALSE(journal.discard());
    EXPECT_EQ(journal.file(), file);
    EXPECT_GT(fs::file_size(file), 0u);
    EXPECT_EQ(replayAbandonedRuns(store).refused, std::vector<fs::path>{file}) << "it cannot be opened to be written";
    stuck.clear();
    EXPECT_TRUE(journal.discard());
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace plat
