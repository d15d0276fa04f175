// The files of an installation run in its undo journal: the records' lines,
// what putting them back does with each state a file can be found in, and
// the replay of a killed run's journal at the next start, files before
// values.
#include "platform/registry/undo_files.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/undo_journal.h"
#include "platform/shell/pending_renames.h"
#include "platform/testing/fifo_reader.h"
#include "platform/testing/odd_files.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;
using Undo = FileUndoRecord::Kind;

std::string read(const fs::path& file)
{
    return readWholeFile(file, 1 << 20).value_or("<missing>");
}

void write(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(FileUndoRecordLines, EachRecordReadsBackAsWrittenAndOtherLinesAreNone)
{
    const FileUndoRecord records[] = {
        {Undo::kept, "/g/data/1.dat", "/g/.setup-undo-abc/1", KeptFileStamp{2049, 1234567, 42, -5}},
        {Undo::kept, "/g/그림 1.img", "/g/.setup-undo-abc/2", KeptFileStamp{1, 2, 0, 1700000000123456789}},
        {Undo::made, "/g/new file.txt", {}, {}},
        {Undo::folder, "/g/data", {}, {}},
        {Undo::pending, "/s/System/a.dll", "/s/System/a.dll.tmp", {}},
        {Undo::wrote, "/g/새 파일.dat", {}, KeptFileStamp{2049, 7654321, 0, 1700000000123456789}},
    };
    for (const FileUndoRecord& record : records) {
        const std::string line = formatFileUndoRecord(record);
        SCOPED_TRACE(line);
        ASSERT_EQ(line.back(), '\n');
        const std::string_view read = std::string_view(line).substr(0, line.size() - 1);
        EXPECT_EQ(parseFileUndoRecord(read), record);
        // The quick reading of a put-back takes a `wrote` line's stamp alone.
        EXPECT_EQ(parseWrittenFile(read).has_value(), record.kind == Undo::wrote);
        if (record.kind == Undo::wrote) {
            EXPECT_EQ(parseWrittenFile(read)->stamp, record.stamp);
        }
    }
    for (const char* line : {"", "kept", "made", "made 2f67 2f68", "made 2f6", "made 2f0067",
                             "kept 2f67 2f68 1 2 3", "kept 2f67 2f68 1 2 3 x", "folder", "pending 2f67",
                             "moved 2f67", "1 2f67 2f68 -", "made g/a", "made ./a", "made /a%2", "made /a%zz",
                             "made /a%00b", "made /a\tb", "pending ./a /b", "kept 2f672f61 6131 1 2 3 4",
                             "wrote /g/a 1 2 3", "wrote /g/a ./b 1 2 3 4", "wrote ./a 1 2 3 4"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(parseFileUndoRecord(line), std::nullopt);
        EXPECT_EQ(parseWrittenFile(line), std::nullopt);
    }
    // Journals of earlier versions wrote every path as hex pairs.
    EXPECT_EQ(parseFileUndoRecord("made 2f67")->target, fs::path("/g"));
    EXPECT_EQ(parseFileUndoRecord("kept 2f672f61 2f672f6b2f31 1 2 3 4"),
              (FileUndoRecord{Undo::kept, "/g/a", "/g/k/1", KeptFileStamp{1, 2, 3, 4}}));
}

// A path is its bytes, but for blanks, controls and "%"; a kept file's
// aside is written relative to its target's folder where it lies under a
// folder above it, so a game of thousands of files under a long Korean
// folder name keeps a small journal.
TEST(FileUndoRecordLines, PathsAreWrittenAsTheirBytesAndAsidesBesideTheirTargets)
{
    const fs::path game = "/home/u/게임 폴더/아주 긴 이름의 게임";
    const FileUndoRecord kept{Undo::kept, game / "data/sub/1.dat", game / ".setup-undo-abc/17", {1, 2, 3, 4}};
    const std::string line = formatFileUndoRecord(kept);
    EXPECT_EQ(line, "kept /home/u/게임%20폴더/아주%20긴%20이름의%20게임/data/sub/1.dat ./../../.setup-undo-abc/17 1 2 3 4\n");
    EXPECT_LT(line.size(), 2 * kept.target.native().size());
    // Elsewhere (another file system's keep folder), written whole.
    const FileUndoRecord elsewhere{Undo::kept, "/g/a%b", "/mnt/x/.setup-undo-abc/1", {1, 2, 3, 4}};
    EXPECT_EQ(formatFileUndoRecord(elsewhere), "kept /g/a%25b /mnt/x/.setup-undo-abc/1 1 2 3 4\n");
    EXPECT_EQ(parseFileUndoRecord("kept /g/a%25b /mnt/x/.setup-undo-abc/1 1 2 3 4"), elsewhere);
}

// A game folder with a run's changes made as the installer makes them.
class PutBackFiles : public testing::Test {
public:
    void SetUp() override { fs::create_directories(keep); }

    // The run writes `bytes` as `name` through a temporary copy, noted as
    // its own before it takes the name; the note.
    FileUndoRecord runWrites(const std::string& name, const std::string& bytes)
    {
        const fs::path temporary = game / (name + std::string(kInstallTemporaryMark) + "Tmp123");
        write(temporary, bytes);
        const FileUndoRecord wrote{Undo::wrote, game / name, {}, *keptFileStamp(temporary)};
        EXPECT_EQ(::rename(temporary.c_str(), (game / name).c_str()), 0);
        return wrote;
    }
    // The run makes `name`; its records.
    std::vector<FileUndoRecord> make(const std::string& name, const std::string& bytes)
    {
        return {{Undo::made, game / name, {}, {}}, runWrites(name, bytes)};
    }
    // The run replaces `name` (moving the old file aside) with `bytes`; its
    // records.
    std::vector<FileUndoRecord> replace(const std::string& name, const std::string& bytes, int n)
    {
        const fs::path aside = keep / std::to_string(n);
        FileUndoRecord record{Undo::kept, game / name, aside, *keptFileStamp(game / name)};
        EXPECT_EQ(::rename((game / name).c_str(), aside.c_str()), 0);
        return {record, runWrites(name, bytes)};
    }

    test::TempHome home;
    fs::path game = home.path() / "Games" / "Poker";
    fs::path keep = keepFolderIn(game, "abc123");
};

// Each state a replaced or made file can be found in when the run is put
// back: the run's own work goes, a file changed meanwhile is told and left,
// and what the run never reached, or never wrote, stays as it is, untold.
TEST_F(PutBackFiles, EachStateOfAFileIsPutBackOrTold)
{
    using Records = std::vector<FileUndoRecord>;
    struct Case {
        const char* what;
        // Makes the state; returns the run's records.
        std::function<Records(PutBackFiles&)> make;
        std::string expectedAtTarget;  // "<missing>" for none
        bool putBack;
        bool keptLeft = false;  // the kept file stays where it lies
        MadeFiles made = MadeFiles::noted;
    };
    const Case cases[] = {
        {"replaced: the old file comes back", [](PutBackFiles& t) { return t.replace("a.dat", "v2", 1); }, "v3", true},
        {"moved aside, the run's file not yet there",
         [](PutBackFiles& t) {
             Records r = t.replace("a.dat", "v2", 1);
             fs::remove(t.game / "a.dat");
             return r;
         },
         "v3", true},
        {"noted, not yet moved",
         [](PutBackFiles& t) {
             return Records{{Undo::kept, t.game / "a.dat", t.keep / "1", *keptFileStamp(t.game / "a.dat")}};
         },
         "v3", true},
        {"noted, not yet moved, and changed meanwhile by the game or a person",
         [](PutBackFiles& t) {
             Records r{{Undo::kept, t.game / "a.dat", t.keep / "1", *keptFileStamp(t.game / "a.dat")}};
             write(t.game / "a.dat", "v3, a person's");
             return r;
         },
         "v3, a person's", true},
        {"noted, not yet moved, and deleted meanwhile",
         [](PutBackFiles& t) {
             Records r{{Undo::kept, t.game / "a.dat", t.keep / "1", *keptFileStamp(t.game / "a.dat")}};
             fs::remove(t.game / "a.dat");
             return r;
         },
         "<missing>", true},
        {"the kept file edited meanwhile",
         [](PutBackFiles& t) {
             Records r = t.replace("a.dat", "v2", 1);
             std::ofstream(t.keep / "1", std::ios::app) << "edited";
             return r;
         },
         "v2", false, true},
        {"the kept file deleted meanwhile",
         [](PutBackFiles& t) {
             Records r = t.replace("a.dat", "v2", 1);
             fs::remove(t.keep / "1");
             return r;
         },
         "v2", false},
        {"made: the run's file goes", [](PutBackFiles& t) { return t.make("new.dat", "v2"); }, "<missing>", true},
        {"noted as made, not yet reached: a person's file written there meanwhile",
         [](PutBackFiles& t) {
             write(t.game / "new.dat", "a person's");
             return Records{{Undo::made, t.game / "new.dat", {}, {}}};
         },
         "a person's", true},
        {"made, then replaced by a person's own after the run ended",
         [](PutBackFiles& t) {
             Records r = t.make("new.dat", "v2");
             fs::remove(t.game / "new.dat");
             write(t.game / "new.dat", "a person's");
             return r;
         },
         "a person's", true},
        {"made by a run of an earlier version, which noted none of its files",
         [](PutBackFiles& t) {
             write(t.game / "new.dat", "v2");
             return Records{{Undo::made, t.game / "new.dat", {}, {}}};
         },
         "<missing>", true, false, MadeFiles::anyAtTheName},
        {"kept by a run of an earlier version, gone from aside and changed in its place",
         [](PutBackFiles& t) {
             Records r{{Undo::kept, t.game / "a.dat", t.keep / "1", *keptFileStamp(t.game / "a.dat")}};
             write(t.game / "a.dat", "v2");
             return r;
         },
         "v2", false, false, MadeFiles::anyAtTheName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        fs::create_directories(keep);
        write(game / "a.dat", "v3");
        const Records records = c.make(*this);
        const fs::path target = records.front().target;
        const std::vector<FileNotPutBack> left = putBackFiles(records, c.made);
        EXPECT_EQ(read(target), c.expectedAtTarget);
        EXPECT_EQ(left.empty(), c.putBack);
        if (!c.putBack) {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].target, target);
            EXPECT_EQ(left[0].keptAt.has_value(), c.keptLeft);
        }
        // Once more, as a replay after this one does: nothing changes.
        EXPECT_EQ(putBackFiles(records, c.made).empty(), c.putBack);
        EXPECT_EQ(read(target), c.expectedAtTarget);
    }
}

// A file replaced twice in one run ends as it was before the first time;
// a folder the run made goes once empty, but not with a person's file in
// it; a link the run replaced comes back as the link; the run's temporary
// copies go, and nothing of a person's that only looks like one.
TEST_F(PutBackFiles, ARunIsPutBackLastFirst)
{
    write(game / "a.dat", "v3");
    ASSERT_EQ(::symlink("a.dat", (game / "link").c_str()), 0);
    std::vector<FileUndoRecord> run;
    for (const auto& records : {replace("a.dat", "v2-first", 1), replace("a.dat", "v2-second", 2), replace("link", "v2", 3)})
        run.insert(run.end(), records.begin(), records.end());
    for (const char* folder : {"data", "mine"}) {
        fs::create_directories(game / folder);
        run.push_back({Undo::folder, game / folder, {}, {}});
        const std::vector<FileUndoRecord> made = make(std::string(folder) + "/1.dat", "v2");
        run.insert(run.end(), made.begin(), made.end());
    }
    write(game / "mine" / "notes.txt", "a person's");
    write(game / "a.dat.install-Xy12Ab", "half a copy");
    write(game / "a.dat.install-notes", "a person's");

    EXPECT_TRUE(putBackFiles(run).empty());
    EXPECT_EQ(read(game / "a.dat"), "v3");
    EXPECT_EQ(fs::read_symlink(game / "link"), fs::path("a.dat"));
    EXPECT_FALSE(fs::exists(game / "data"));
    EXPECT_EQ(read(game / "mine" / "notes.txt"), "a person's");
    EXPECT_FALSE(fs::exists(game / "mine" / "1.dat"));
    EXPECT_FALSE(fs::exists(game / "a.dat.install-Xy12Ab"));
    EXPECT_EQ(read(game / "a.dat.install-notes"), "a person's");

    letKeptFilesGo(run);
    EXPECT_FALSE(fs::exists(keep));
}

// The temporary copy of a file whose name is near the longest a file
// system takes carries the name cut to fit (never inside a character):
// a killed run's such copy goes with the run, and a person's file that is
// no temporary of the run's files stays.
TEST_F(PutBackFiles, AKilledRunsTemporaryOfALongNameGoes)
{
    std::string name = "a";  // 250 bytes; 240 of them end inside a character
    while (name.size() < 250)
        name += "가";
    const std::string cut = name.substr(0, 238);  // "a" and 79 whole characters
    write(game / name, "v2");
    write(game / (cut + ".install-Xy12Ab"), "half a copy");
    write(game / (cut.substr(0, 235) + ".install-Xy12Ab"), "a person's");
    write(game / (name.substr(0, 240) + ".install-Xy12Ab"), "a person's, cut inside a character");
    const std::string shortName = std::string(200, 'b');
    write(game / shortName, "v2");
    write(game / (shortName + ".install-Xy12Ab"), "half a copy");

    EXPECT_TRUE(putBackFiles({{Undo::made, game / name, {}, {}},
                              {Undo::wrote, game / name, {}, *keptFileStamp(game / name)},
                              {Undo::made, game / shortName, {}, {}},
                              {Undo::wrote, game / shortName, {}, *keptFileStamp(game / shortName)}})
                    .empty());
    EXPECT_FALSE(fs::exists(game / name));
    EXPECT_FALSE(fs::exists(game / (cut + ".install-Xy12Ab")));
    EXPECT_FALSE(fs::exists(game / (shortName + ".install-Xy12Ab")));
    EXPECT_EQ(read(game / (cut.substr(0, 235) + ".install-Xy12Ab")), "a person's");
    EXPECT_EQ(read(game / (name.substr(0, 240) + ".install-Xy12Ab")), "a person's, cut inside a character");
}

// A shared file left waiting for the next start: its line and its copy go,
// and a line that names another copy (scheduled since) stays.
TEST_F(PutBackFiles, AWaitingReplacementIsTakenBack)
{
    const fs::path system = suiteSystemFolder();
    write(system / "a.dll", "old");
    write(system / "a.dll.tmp", "new");
    ASSERT_TRUE(schedulePendingRename(system / "a.dll", system / "a.dll.tmp"));
    write(system / "b.dll.tmp", "another's");
    ASSERT_TRUE(schedulePendingRename(system / "b.dll", system / "b.dll.tmp"));

    EXPECT_TRUE(putBackFiles({{Undo::pending, system / "a.dll", system / "a.dll.tmp", {}},
                              {Undo::pending, system / "b.dll", system / "other.tmp", {}}})
                    .empty());
    EXPECT_FALSE(fs::exists(system / "a.dll.tmp"));
    const PendingRenameResult applied = applyPendingRenames();
    EXPECT_EQ(applied.applied, 1) << "only the other line";
    EXPECT_EQ(read(system / "a.dll"), "old");
    EXPECT_EQ(read(system / "b.dll"), "another's");
}

// What a finished run lets go of is only what its records name in its keep
// folders: a file a person put into a keep folder, or a folder of a keep
// folder's name that no record names, stays.
TEST_F(PutBackFiles, LettingGoTakesOnlyTheKeptFilesTheRecordsName)
{
    write(game / "a.dat", "v3");
    std::vector<FileUndoRecord> records{{Undo::folder, keep, {}, {}}};
    for (const FileUndoRecord& record : replace("a.dat", "v4", 1))
        records.push_back(record);
    write(keep / "notes.txt", "a person's");
    write(keepFolderIn(game, "other1") / "1", "a person's");
    letKeptFilesGo(records);
    EXPECT_FALSE(fs::exists(keep / "1"));
    EXPECT_EQ(read(keep / "notes.txt"), "a person's");
    EXPECT_EQ(read(keepFolderIn(game, "other1") / "1"), "a person's");
    EXPECT_EQ(read(game / "a.dat"), "v4");
}

// A run killed after it replaced and made files and wrote values: the
// next start puts the files back first, then the values, and the journal
// and the keep folder go. A kept file that changed meanwhile is told, the
// journal stays (the values are not to be trusted) until an installer
// that finishes retires it.
class ReplayWithFiles : public PutBackFiles {
protected:
    ReplayWithFiles() { forgetDamagedRootFilesTold(); }
    ~ReplayWithFiles() override { forgetDamagedRootFilesTold(); }

    void SetUp() override
    {
        PutBackFiles::SetUp();
        fs::remove_all(keep);
        ASSERT_EQ(store.createKey(RegRoot::CurrentUser, "Software\\Game"), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, regDwordData(3)),
                  RegStatus::ok);
        write(game / "a.dat", "v3");
    }
    // The run, as the installer does it, its journal left as by a kill.
    void killedRun()
    {
        UndoJournal journal(store.folder());
        ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Game", "Version",
                                   store.queryValue(RegRoot::CurrentUser, "Software\\Game", "Version")));
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, regDwordData(2)),
                  RegStatus::ok);
        const auto run = journal.run();
        ASSERT_TRUE(run);
        keep = keepFolderIn(game, *run);
        fs::create_directories(keep);
        ASSERT_TRUE(journal.recordFile({Undo::kept, game / "a.dat", keep / "1", *keptFileStamp(game / "a.dat")}));
        ASSERT_EQ(::rename((game / "a.dat").c_str(), (keep / "1").c_str()), 0);
        write(game / "a.dat", "v2");
        ASSERT_TRUE(journal.recordFile({Undo::made, game / "b.dat", {}, {}}));
        const FileUndoRecord wrote = runWrites("b.dat", "v2");
        ASSERT_TRUE(journal.recordFileUnforced(wrote));
        journalFile = journal.file();
    }
    std::optional<RegValue> version() const { return store.queryValue(RegRoot::CurrentUser, "Software\\Game", "Version"); }

    MessageBoxRecorder boxes;
    RegistryStore store = RegistryStore::currentUser();
    fs::path journalFile;
};

TEST_F(ReplayWithFiles, AKilledRunsFilesAndValuesGoBackAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(killedRun());
    const JournalReplay replay = replayAbandonedRuns(store);
    EXPECT_EQ(replay.replayed, 1);
    EXPECT_TRUE(replay.allPutBack());
    EXPECT_EQ(read(game / "a.dat"), "v3");
    EXPECT_FALSE(fs::exists(game / "b.dat"));
    EXPECT_EQ(version()->data, regDwordData(3));
    EXPECT_FALSE(fs::exists(journalFile));
    EXPECT_FALSE(fs::exists(keep));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReplayWithFiles, AKeptFileChangedMeanwhileIsToldAndTheJournalStaysUntilAFinishedRun)
{
    ASSERT_NO_FATAL_FAILURE(killedRun());
    std::ofstream(keep / "1", std::ios::app) << " edited";
    const JournalReplay replay = replayAbandonedRuns(store);
    EXPECT_FALSE(replay.allPutBack());
    EXPECT_EQ(replay.filesNotPutBack, std::vector<fs::path>{journalFile});
    EXPECT_EQ(read(game / "a.dat"), "v2") << "nothing is taken on trust";
    EXPECT_FALSE(fs::exists(game / "b.dat"));
    EXPECT_EQ(version()->data, regDwordData(3));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string said = cp949ToUtf8(boxes.boxes()[0].text);
    EXPECT_NE(said.find((game / "a.dat").string()), std::string::npos) << said;
    EXPECT_NE(said.find((keep / "1").string()), std::string::npos) << said;
    EXPECT_NE(said.find("다시 설치하십시오"), std::string::npos) << said;

    // Told again at every start, until a run that finishes retires it.
    EXPECT_EQ(replayAbandonedRuns(store).filesNotPutBack.size(), 1u);
    EXPECT_TRUE(retireJournal(journalFile));
    EXPECT_FALSE(fs::exists(journalFile));
    EXPECT_FALSE(fs::exists(keep));
    EXPECT_TRUE(replayAbandonedRuns(store).allPutBack());
}

// A folder the run wrote into is found at the next start with a FIFO in
// its place (a person's, another program's): the start puts the run back
// and goes on, never held opening what stands there, which is left alone.
TEST_F(ReplayWithFiles, AFifoWhereARecordedFolderWasHoldsNoStart)
{
    fs::create_directories(game / "data");
    {
        UndoJournal journal(store.folder());
        ASSERT_TRUE(journal.record(RegRoot::CurrentUser, "Software\\Game", "Version", version()));
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, regDwordData(2)),
                  RegStatus::ok);
        ASSERT_TRUE(journal.recordFile({Undo::made, game / "data" / "b.dat", {}, {}}));
        write(game / "data" / "b.dat", "v2");
        journalFile = journal.file();
    }
    fs::remove_all(game / "data");
    ASSERT_EQ(::mkfifo((game / "data").c_str(), 0600), 0);

    JournalReplay replay;
    EXPECT_FALSE(test::fifoReadDuring(game / "data", [&] { replay = replayAbandonedRuns(store); }))
        << "the start was held at the FIFO";
    EXPECT_TRUE(replay.allPutBack());
    EXPECT_EQ(version()->data, regDwordData(3));
    EXPECT_FALSE(fs::exists(journalFile));
    EXPECT_TRUE(fs::is_fifo(game / "data"));
}

// Two killed runs: the later goes back first, so the earlier finds the
// file it replaced as it left it, whatever order the folder lists them in.
TEST_F(ReplayWithFiles, TheLatestRunGoesBackFirst)
{
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        write(game / "a.dat", "v3");
        std::vector<fs::path> journals;
        for (const char* bytes : {"first", "second"}) {
            UndoJournal journal(store.folder());
            const auto run = journal.run();
            ASSERT_TRUE(run);
            const fs::path aside = keepFolderIn(game, *run) / "1";
            fs::create_directories(aside.parent_path());
            ASSERT_TRUE(journal.recordFile({Undo::kept, game / "a.dat", aside, *keptFileStamp(game / "a.dat")}));
            ASSERT_EQ(::rename((game / "a.dat").c_str(), aside.c_str()), 0);
            write(game / "a.dat", bytes);
            journals.push_back(journal.file());
        }
        // The later run's journal written last, the earlier's touched by
        // nothing since; the names are random, so either may list first.
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(journals[0], now - std::chrono::seconds(10 + order));
        fs::last_write_time(journals[1], now - std::chrono::seconds(5));
        EXPECT_TRUE(replayAbandonedRuns(store).allPutBack());
        EXPECT_EQ(read(game / "a.dat"), "v3");
    }
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// A run's records put back once, then again, and put back after a put-back
// that was ended after each of its steps: every way ends with the game as
// the run found it, and nothing told. (A put-back ended after its last k
// steps has done what a put-back of the last k records does.)
TEST_F(PutBackFiles, APutBackRunAgainOrEndedPartWayEndsTheSame)
{
    struct Case {
        const char* what;
        // Makes the run's changes; returns its records.
        std::function<std::vector<FileUndoRecord>(PutBackFiles&)> run;
    };
    const Case cases[] = {
        {"one file written twice (listed as data\\1.dat and DATA\\1.DAT)",
         [](PutBackFiles& t) {
             std::vector<FileUndoRecord> run = t.replace("a.dat", "v2-first", 1);
             for (const FileUndoRecord& record : t.replace("a.dat", "v2-second", 2))
                 run.push_back(record);
             return run;
         }},
        {"a shared file kept by a move, then by a copy as it waits to be replaced",
         [](PutBackFiles& t) {
             std::vector<FileUndoRecord> run = t.replace("a.dat", "v2", 1);
             fs::copy_file(t.game / "a.dat", t.keep / "2");
             run.push_back({Undo::kept, t.game / "a.dat", t.keep / "2", *keptFileStamp(t.keep / "2")});
             write(t.game / "a.dat.tmp", "v2-waiting");
             EXPECT_TRUE(schedulePendingRename(t.game / "a.dat", t.game / "a.dat.tmp"));
             run.push_back({Undo::pending, t.game / "a.dat", t.game / "a.dat.tmp", {}});
             return run;
         }},
        {"a file made, then replaced by the run",
         [](PutBackFiles& t) {
             std::vector<FileUndoRecord> run = t.make("new.dat", "v2-first");
             for (const FileUndoRecord& record : t.replace("new.dat", "v2-second", 1))
                 run.push_back(record);
             return run;
         }},
        {"a kept file whose disk came back under another device number",
         [](PutBackFiles& t) {
             std::vector<FileUndoRecord> run = t.replace("a.dat", "v2", 1);
             run.front().stamp.device += 7;
             return run;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t steps = 1;
        for (std::size_t endedAfter = 0; endedAfter <= steps; ++endedAfter) {
            SCOPED_TRACE("ended after " + std::to_string(endedAfter) + " steps");
            fs::remove_all(game);
            fs::create_directories(keep);
            write(game / "a.dat", "v3");
            const std::vector<FileUndoRecord> run = c.run(*this);
            steps = run.size();
            putBackFiles(std::vector<FileUndoRecord>(run.end() - static_cast<std::ptrdiff_t>(endedAfter), run.end()));
            for (int time = 1; time <= 2; ++time) {
                SCOPED_TRACE(time);
                const std::vector<FileNotPutBack> left = putBackFiles(run);
                EXPECT_TRUE(left.empty()) << left.front().target;
                EXPECT_EQ(read(game / "a.dat"), "v3");
                EXPECT_FALSE(fs::exists(game / "new.dat"));
                EXPECT_FALSE(fs::exists(game / "a.dat.tmp"));
            }
        }
    }
    EXPECT_EQ(applyPendingRenames().applied, 0) << "no replacement is left waiting";
}

// What the run made and cannot remove (its folder cannot be changed, as on
// a disk mounted read-only) is told, not forgotten.
TEST_F(PutBackFiles, WhatTheRunMadeAndCannotRemoveIsTold)
{
    fs::create_directories(game / "data");
    std::vector<FileUndoRecord> run{{Undo::folder, game / "data", {}, {}}};
    for (const FileUndoRecord& record : make("data/1.dat", "v2"))
        run.push_back(record);
    test::Immutable frozen(game / "data");
    if (!frozen.set())
        GTEST_SKIP() << "this user cannot make a folder immutable";
    const std::vector<FileNotPutBack> left = putBackFiles(run);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].target, game / "data");
    EXPECT_EQ(left[1].target, game / "data" / "1.dat");
    EXPECT_FALSE(left[1].keptAt);
    frozen.clear();
    EXPECT_TRUE(putBackFiles(run).empty());
    EXPECT_FALSE(fs::exists(game / "data"));
}

// Lines appended to a killed run's journal as its run would have written
// them (text a run writes, whatever this build's writer is).
void appendToJournal(const fs::path& journal, const std::string& lines)
{
    std::ofstream(journal, std::ios::binary | std::ios::app) << lines;
}

// A run of a large game writes a large journal: every journal a run writes
// is put back, well past 16 MB.
TEST_F(ReplayWithFiles, ALargeGamesJournalIsPutBack)
{
    ASSERT_NO_FATAL_FAILURE(killedRun());
    const std::string folder = (game / std::string(200, 'x')).string();
    std::string lines;
    for (int i = 0; lines.size() < (20u << 20); ++i)
        lines += formatFileUndoRecord({Undo::made, folder + "/" + std::to_string(i) + ".dat", {}, {}});
    appendToJournal(journalFile, lines);
    ASSERT_GT(fs::file_size(journalFile), 20u << 20);
    const JournalReplay replay = replayAbandonedRuns(store);
    EXPECT_TRUE(replay.allPutBack());
    EXPECT_EQ(read(game / "a.dat"), "v3");
    EXPECT_FALSE(fs::exists(game / "b.dat"));
    EXPECT_EQ(version()->data, regDwordData(3));
    EXPECT_FALSE(fs::exists(journalFile));
    EXPECT_TRUE(boxes.boxes().empty());
}

// A run that finished and was ended as it let go of what it kept (its
// finished line written; its kept files, its keep folder and its journal
// still there, or some of them): the next start completes it, and puts
// nothing of it back. Run twice, it ends the same.
TEST_F(ReplayWithFiles, AFinishedRunEndedAsItLetsGoIsCompletedByTheNextStart)
{
    for (const bool keptFileGone : {false, true}) {
        SCOPED_TRACE(keptFileGone ? "its kept file gone already" : "nothing let go yet");
        fs::remove_all(game);
        write(game / "a.dat", "v3");
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, regDwordData(3)),
                  RegStatus::ok);
        ASSERT_NO_FATAL_FAILURE(killedRun());
        appendToJournal(journalFile, "done\n");
        if (keptFileGone)
            fs::remove(keep / "1");
        for (int time = 1; time <= 2; ++time) {
            const JournalReplay replay = replayAbandonedRuns(store);
            EXPECT_TRUE(replay.allPutBack());
            EXPECT_EQ(read(game / "a.dat"), "v2");
            EXPECT_EQ(read(game / "b.dat"), "v2");
            EXPECT_EQ(version()->data, regDwordData(2));
            EXPECT_FALSE(fs::exists(keep));
            EXPECT_FALSE(fs::exists(journalFile));
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// A run of the game that finished over a journal whose files could not be
// put back names that journal as it finishes; ended before it could remove
// it, the next start removes it (and what it kept) for the finished run,
// and never puts its values back over the finished run's.
TEST_F(ReplayWithFiles, AFinishedRunRetiresTheJournalItReplacedEvenWhenEndedFirst)
{
    ASSERT_NO_FATAL_FAILURE(killedRun());
    const fs::path earlier = journalFile, earlierKeep = keep;
    std::ofstream(earlierKeep / "1", std::ios::app) << " edited";
    ASSERT_EQ(replayAbandonedRuns(store).filesNotPutBack, std::vector<fs::path>{earlier});
    ASSERT_EQ(version()->data, regDwordData(3));
    {
        UndoJournal finished(store.folder());
        ASSERT_TRUE(finished.record(RegRoot::CurrentUser, "Software\\Game", "Version", version()));
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_DWORD, regDwordData(4)),
                  RegStatus::ok);
        keep = keepFolderIn(game, *finished.run());
        fs::create_directories(keep);
        ASSERT_TRUE(finished.recordFile({Undo::kept, game / "a.dat", keep / "1", *keptFileStamp(game / "a.dat")}));
        ASSERT_EQ(::rename((game / "a.dat").c_str(), (keep / "1").c_str()), 0);
        write(game / "a.dat", "v4");
        ASSERT_TRUE(finished.finish({earlier}));
        journalFile = finished.file();
        // While it lives (it shows its last box, say), a start leaves the
        // journal it replaces alone too.
        const JournalReplay whileItLives = replayAbandonedRuns(store);
        EXPECT_EQ(whileItLives.live, 1);
        EXPECT_EQ(whileItLives.replayed, 0);
        EXPECT_EQ(version()->data, regDwordData(4));
        EXPECT_TRUE(fs::exists(earlier));
    }  // ended as it finished: nothing of it let go yet
    forgetDamagedRootFilesTold();
    boxes.clear();
    const JournalReplay replay = replayAbandonedRuns(store);
    EXPECT_EQ(replay.completed, 1);
    EXPECT_EQ(replay.replayed, 0);
    EXPECT_TRUE(replay.allPutBack());
    EXPECT_EQ(version()->data, regDwordData(4));
    EXPECT_EQ(read(game / "a.dat"), "v4");
    for (const fs::path& gone : {earlier, journalFile, earlierKeep, keep})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
} // namespace plat
