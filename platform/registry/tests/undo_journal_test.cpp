#include "platform/registry/undo_journal.h"

#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class UndoJournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.createKey(RegRoot::CurrentUser, "Software\\Game"), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, std::string("\x32\0\0\0", 4)),
                  RegStatus::ok);
    }
    // A run that journals and writes Version (held before) and Exec (new),
    // as the installer does, then ends as `end` says.
    void run(UndoJournal& journal)
    {
        for (const char* name : {"Version", "Exec"}) {
            ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Game", name,
                                       store.queryValue(RegRoot::CurrentUser, "Software\\Game", name)));
            ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", name, REG_SZ, std::string("new\0", 4)),
                      RegStatus::ok);
        }
    }
    std::optional<RegValue> value(const char* name) const
    {
        return RegistryStore::currentUser().queryValue(RegRoot::CurrentUser, "Software\\Game", name);
    }
    std::vector<std::string> journals() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(store.folder()))
            if (entry.path().extension() == ".journal" || entry.path().filename().string().starts_with(".undo"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempHome home;
    RegistryStore store = RegistryStore::currentUser();
};

// A run killed after its values: the next start puts back what they held,
// removes what it added, and the journal goes.
TEST_F(UndoJournalTest, AKilledRunIsPutBackByTheNextStart)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UndoJournal journal(store.folder());
        run(journal);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(value("Exec")->data, std::string("new\0", 4));
    ASSERT_EQ(journals().size(), 1u);

    EXPECT_EQ(replayAbandonedRuns(store), 1);
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_DWORD, std::string("\x32\0\0\0", 4)}));
    EXPECT_EQ(value("Exec"), std::nullopt);
    EXPECT_TRUE(journals().empty());
    EXPECT_EQ(replayAbandonedRuns(store), 0);
}

// The journal of a run that still lives is never replayed under it; a
// finished run leaves none; a record cut by the end is not read.
TEST_F(UndoJournalTest, LiveFinishedAndCutRuns)
{
    {
        UndoJournal journal(store.folder());
        run(journal);
        EXPECT_EQ(replayAbandonedRuns(store), 0) << "the run still lives";
        EXPECT_EQ(value("Exec")->data, std::string("new\0", 4));
        journal.discard();
        EXPECT_TRUE(journals().empty());
    }
    EXPECT_EQ(value("Exec")->data, std::string("new\0", 4)) << "a finished run keeps its values";

    fs::path cut;
    {
        UndoJournal journal(store.folder());
        ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Game", "Exec", std::nullopt));
        cut = journal.file();
    }
    std::ofstream(cut, std::ios::app) << "1 536f66 56";  // a second record, cut
    EXPECT_EQ(replayAbandonedRuns(store), 1);
    EXPECT_EQ(value("Exec"), std::nullopt);
    EXPECT_EQ(value("Version")->data, std::string("new\0", 4)) << "the cut record is not read";
    EXPECT_TRUE(journals().empty());
}

} // namespace
} // namespace plat
