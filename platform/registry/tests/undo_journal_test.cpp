#include "platform/registry/undo_journal.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/registry/registry_file.h"
#include "platform/testing/odd_files.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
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

// A run whose journal cannot be removed when it is over (the folder lets no
// name go): the journal is emptied instead, so that no later start puts
// its records back over what the run finished.
TEST_F(UndoJournalTest, ADiscardThatCannotRemoveTheJournalEmptiesIt)
{
    UndoJournal journal(store.folder());
    run(journal);
    const fs::path file = journal.file();
    test::Immutable folder(store.folder());
    if (!folder.set())
        GTEST_SKIP() << "this user cannot make a folder immutable";
    journal.discard();
    folder.clear();
    ASSERT_TRUE(fs::exists(file)) << "the folder let it go after all";
    EXPECT_EQ(fs::file_size(file), 0u) << "its records are gone";
    replayAbandonedRuns(store);
    EXPECT_EQ(value("Exec"), (RegValue{"Exec", REG_SZ, std::string("new\0", 4)})) << "the finished run's values stay";
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, std::string("new\0", 4)}));
    EXPECT_TRUE(journals().empty());
}

// A replay of many records in two roots reads and writes each root's file
// once, with the values as putting them back one by one, the last written
// first, would leave them: a value written twice ends as before the first
// write, one added and then changed is removed.
TEST_F(UndoJournalTest, AReplayWritesEachRootOnce)
{
    ASSERT_EQ(store.createKey(RegRoot::LocalMachine, "Software\\Game"), RegStatus::ok);
    const fs::path journalFile = store.folder() / "undo-many.journal";
    {
        std::ofstream out(journalFile, std::ios::binary);
        auto put = [&](RegRoot root, const std::string& name, std::optional<std::string> before) {
            std::optional<RegValue> value;
            if (before)
                value = RegValue{name, REG_SZ, *before};
            out << formatUndoRecord(UndoRecord{root, "Software\\Game", name, value});
        };
        for (int i = 0; i < 50; ++i)
            put(RegRoot::CurrentUser, "Added" + std::to_string(i), std::nullopt);
        for (int i = 0; i < 30; ++i)
            put(RegRoot::LocalMachine, "Value" + std::to_string(i), "machine" + std::to_string(i));
        put(RegRoot::CurrentUser, "Version", std::string("first\0", 6));
        put(RegRoot::CurrentUser, "VERSION", std::string("second\0", 7));
        put(RegRoot::CurrentUser, "Added0", std::string("changed\0", 8));
    }
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Added" + std::to_string(i), REG_DWORD,
                                 regDwordData(i)),
                  RegStatus::ok);

    std::map<std::string, int> writes;
    AtomicWriteOptions counting;
    counting.beforeReplace = [&](const fs::path& temporary) {
        for (const fs::path& root : {store.rootFile(RegRoot::CurrentUser), store.rootFile(RegRoot::LocalMachine)})
            if (temporary.filename().string().find(root.filename().string()) != std::string::npos)
                ++writes[root.filename().string()];
        return true;
    };
    RegistryStore counted(store.folder(), counting);
    EXPECT_EQ(replayAbandonedRuns(counted), 1);
    EXPECT_EQ(writes, (std::map<std::string, int>{{"HKEY_CURRENT_USER.txt", 1}, {"HKEY_LOCAL_MACHINE.txt", 1}}));
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, std::string("first\0", 6)}));
    EXPECT_EQ(value("Added0"), std::nullopt);
    EXPECT_EQ(value("Added49"), std::nullopt);
    EXPECT_EQ(store.values(RegRoot::CurrentUser, "Software\\Game")->size(), 1u) << "Version alone is left";
    EXPECT_EQ(store.queryValue(RegRoot::LocalMachine, "Software\\Game", "Value29"),
              (RegValue{"Value29", REG_SZ, "machine29"}));
    EXPECT_EQ(store.values(RegRoot::LocalMachine, "Software\\Game")->size(), 30u);
    EXPECT_TRUE(journals().empty());
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// A run writes no record past the size a replay reads: the record, and so
// the change it would cover, is refused, and the journal stays one that is
// put back.
TEST_F(UndoJournalTest, ARunWritesNoJournalItsReplayWouldRefuse)
{
    UndoJournal journal(store.folder());
    ASSERT_NO_FATAL_FAILURE(run(journal));
    const std::string line = formatFileUndoRecord({FileUndoRecord::Kind::made, "/g/" + std::string(1000, 'x'), {}, {}});
    const std::vector<FileUndoRecord> many(kMaxUndoJournalBytes / line.size() - 1,
                                           {FileUndoRecord::Kind::made, "/g/" + std::string(1000, 'x'), {}, {}});
    ASSERT_TRUE(journal.recordFiles(many));
    const std::size_t room = kMaxUndoJournalBytes - fs::file_size(journal.file());
    errno = 0;
    EXPECT_FALSE(journal.recordFile({FileUndoRecord::Kind::made, "/g/" + std::string(room, 'y'), {}, {}}));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(journal.recordFile({FileUndoRecord::Kind::made, "/g/" + std::string(room - 10, 'y'), {}, {}}));
    EXPECT_EQ(fs::file_size(journal.file()), kMaxUndoJournalBytes - 1) << "\"made /g/\", the name and a newline";
}

// A journal is its game's by what its run said of its game: the values and
// keys that are the game's own, never the folders its files lie in (games
// share folders). A journal of an earlier version is told by the values it
// wrote; one that names no game, or cannot be read, may be any game's.
TEST_F(UndoJournalTest, AJournalIsTheGamesItsRunSaysItInstalls)
{
    const std::string pokerKey = "Software\\Drosk\\Pellora\\POKER";
    const fs::path games = home.path() / "Games" / "Pellora";
    // Poker as the launcher asks after it.
    GameMarks poker{{{RegRoot::CurrentUser, pokerKey, "Version"}}, {{RegRoot::CurrentUser, pokerKey}}, games / "poker",
                    cp949("Velkor 포커")};
    // A run of a game, as an installer says it.
    const auto run = [&](const std::string& code, const fs::path& folder, std::vector<RegValuePath> values = {}) {
        const std::string key = "Software\\Drosk\\Pellora\\" + code;
        if (values.empty())
            values = {{RegRoot::CurrentUser, key, "Version"}, {RegRoot::CurrentUser, key, "InstallFolder"}};
        return GameMarks{values, {{RegRoot::CurrentUser, key}}, folder, code};
    };
    const auto fileIn = [](const fs::path& folder) {
        return FileUndoRecord{FileUndoRecord::Kind::made, folder / "data" / "1.dat", {}, {}};
    };
    struct Case {
        const char* what;
        std::function<void(UndoJournal&)> records;
        bool poker;
    };
    const Case cases[] = {
        {"its own run",
         [&](UndoJournal& j) {
             j.identify(run("POKER", games));
             j.recordFile(fileIn(games / "poker"));
         },
         true},
        {"its own run, its key spelt otherwise",
         [&](UndoJournal& j) {
             j.identify(run("poker", games, {{RegRoot::CurrentUser, "software\\DROSK\\pellora\\poker\\", "version"}}));
             j.recordFile(fileIn(games));
         },
         true},
        {"another game's run in the same folder, with a file in this game's",
         [&](UndoJournal& j) {
             j.identify(run("BILLIARD", games));
             j.recordFile(fileIn(games / "poker"));
         },
         false},
        {"another game's run in a folder inside this game's",
         [&](UndoJournal& j) {
             j.identify(run("BILLIARD", games / "poker" / "billiard"));
             j.recordFile(fileIn(games / "poker" / "billiard"));
         },
         false},
        {"another game's run that writes the company's common key",
         [&](UndoJournal& j) {
             j.identify(run("BILLIARD", games));
             j.record(RegRoot::CurrentUser, "Software\\Drosk\\Pellora", "CompanyName", std::nullopt);
         },
         false},
        {"the same key under another root",
         [&](UndoJournal& j) {
             j.identify(GameMarks{{{RegRoot::LocalMachine, pokerKey, "Version"}}, {}, games, "POKER"});
             j.recordFile(fileIn(games));
         },
         false},
        {"a run whose setup file names no key of its own, by its name",
         [&](UndoJournal& j) {
             j.identify(GameMarks{{}, {}, games, cp949("Velkor 포커")});
             j.recordFile(fileIn(games));
         },
         true},
        {"another such run",
         [&](UndoJournal& j) {
             j.identify(GameMarks{{}, {}, games, cp949("당구")});
             j.recordFile(fileIn(games));
         },
         false},
        {"an earlier version's journal: its values in the game's key",
         [&](UndoJournal& j) { j.record(RegRoot::CurrentUser, pokerKey, "Path", std::nullopt); }, true},
        {"an earlier version's journal: another game's values, a file in this game's folder",
         [&](UndoJournal& j) {
             j.record(RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\BILLIARD", "Path", std::nullopt);
             j.record(RegRoot::CurrentUser, "Software\\Drosk\\Pellora", "CompanyName", std::nullopt);
             j.recordFile(fileIn(games / "poker"));
         },
         false},
        {"an earlier version's journal that names nothing",
         [&](UndoJournal& j) { j.recordFile(fileIn(games / "poker")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UndoJournal journal(store.folder());
        c.records(journal);
        EXPECT_EQ(journalConcernsGame(journal.file(), poker), c.poker);
        journal.discard();
    }
    EXPECT_TRUE(journalConcernsGame(store.folder() / "undo-gone00.journal", poker)) << "unreadable";
}

// What a run says of its game reads back as it was said, whatever its
// bytes (blanks, Korean, an empty value name), and stands before the run's
// first record: a run ended right after that record is told by it.
TEST_F(UndoJournalTest, ARunsGameReadsBackFromItsJournal)
{
    const GameMarks game{{{RegRoot::CurrentUser, "Software\\Drosk\\My Game", ""},
                          {RegRoot::LocalMachine, cp949("Software\\게임"), "Install Folder"}},
                         {{RegRoot::CurrentUser, "Software\\Drosk\\My Game"}},
                         home.path() / "Games" / "내 게임 %1",
                         cp949("내 게임 1.0")};
    UndoJournal journal(store.folder());
    ASSERT_TRUE(journal.identify(game));
    EXPECT_FALSE(fs::exists(journal.file())) << "a run that changes nothing leaves no journal";
    ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Drosk\\My Game", "Version", std::nullopt));
    EXPECT_EQ(gameOfJournal(journal.file()), game);
    const std::string text = readWholeFile(journal.file(), 1 << 16).value_or("");
    EXPECT_EQ(text.rfind("format 2\ngame ", 0), 0u) << text;

    // Said again (another folder chosen): the later folder counts.
    GameMarks moved = game;
    moved.folder = home.path() / "Elsewhere";
    ASSERT_TRUE(journal.identify(moved));
    GameMarks read = gameOfJournal(journal.file()).value_or(GameMarks{});
    EXPECT_EQ(read.folder, moved.folder);
    EXPECT_EQ(read.name, game.name);
    journal.discard();
}

} // namespace
} // namespace plat
