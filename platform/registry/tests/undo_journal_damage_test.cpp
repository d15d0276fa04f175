// Journals as a disk may hold them after a crash, a hand edit or a stranger's
// file: damaged lines, things that are not files, a store that cannot be
// written when the replay comes, and a journal that was never named.
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/undo_journal.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/testing/odd_files.h"
#include "platform/testing/temp_home.h"
#include "platform/testing/store_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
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
    // there before, then the line under test (none when empty).
    fs::path writeJournal(const std::string& line, const std::string& name = "undo-test01.journal") const
    {
        fs::path file = store.folder() / name;
        std::ofstream out(file, std::ios::binary);
        out << "1 " << hexPairs("Software\\Game") << " " << hexPairs("Exec") << " -\n";
        if (!line.empty())
            out << line << "\n";
        return file;
    }
    // Store writes fail as on a read-only disk, whoever runs the test: the
    // writers' lock cannot be opened.
    void breakStoreWrites() const { test::breakStoreWrites(store.folder()); }
    void mendStoreWrites() const { test::mendStoreWrites(store.folder()); }
    // How many boxes named the file.
    long boxesNaming(const fs::path& file) const
    {
        return std::count_if(boxes.boxes().begin(), boxes.boxes().end(),
                             [&](const MessageBoxRequest& box) { return box.text.find(file.string()) != std::string::npos; });
    }

    test::TempHome home;
    MessageBoxRecorder boxes;
    RegistryStore store = RegistryStore::currentUser();
};

// Lines no run writes, before a good record and after one: each is passed
// over and the good records are put back, but the journal is damaged, so
// the run may have written values that nothing puts back: it is kept and
// named to the user once. A type beyond 32 bits neither stops the program
// nor wraps to another type.
TEST_F(JournalReplayTest, DamagedLinesAreReportedAndTheJournalKept)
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
        {"an empty line", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Exec", REG_SZ, kVersionNow), RegStatus::ok);
        ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Stamp", REG_SZ, kVersionNow), RegStatus::ok);
        // The good record before the damaged line says Exec was not there,
        // the one after it that Stamp was not.
        const fs::path journal = writeJournal(c.line + "\n1 " + key + " " + hexPairs("Stamp") + " -",
                                              "undo-test" + std::to_string(n++) + ".journal");
        replayAbandonedRuns(store);
        EXPECT_EQ(value("Exec"), std::nullopt) << "the good records are put back";
        EXPECT_EQ(value("Stamp"), std::nullopt);
        EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, kVersionNow})) << "the damaged one is not";
        EXPECT_TRUE(fs::exists(journal)) << "kept: not all of the run could be put back";
        EXPECT_EQ(boxesNaming(journal), 1);
        replayAbandonedRuns(store);
        EXPECT_TRUE(fs::exists(journal));
        EXPECT_EQ(boxesNaming(journal), 1) << "told once";
        fs::remove(journal);
    }
}

// A file under a journal's name that holds no journal at all is damaged
// too; a last line cut by the end of a run is not.
TEST_F(JournalReplayTest, AGarbageFileIsDamagedButACutLastLineIsNot)
{
    const struct {
        const char* what;
        std::string text;
        bool damaged;
    } cases[] = {
        {"binary bytes with line ends", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17), true},
        {"binary bytes without a line end", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), true},
        {"text that is no journal", "[Software\\Game]\n\"Version\"=dword:50\n", true},
        {"a record cut in its data", "1 " + hexPairs("Software\\Game") + " " + hexPairs("Exec") + " 1 6f6c", false},
        {"a record cut after its root", "1 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path journal = store.folder() / "undo-garbage.journal";
        std::ofstream(journal, std::ios::binary) << c.text;
        replayAbandonedRuns(store);
        EXPECT_EQ(value("Exec"), (RegValue{"Exec", REG_SZ, kVersionNow})) << "nothing to put back";
        EXPECT_EQ(fs::exists(journal), c.damaged);
        EXPECT_EQ(boxesNaming(journal), c.damaged ? 1 : 0);
        fs::remove(journal);
        forgetDamagedRootFilesTold();
        boxes.clear();
    }
}

// Under a journal's name, anything but the user's own regular file with one
// name, which the user may read and write, within the size limit, is named
// to the user once and never opened: not a device or a FIFO (opening acts
// on them or waits), not a link (it would replay a file from elsewhere),
// not a stranger's file, nor one too large to be a run's. Each would put
// back Version (a record says it was not there).
TEST_F(JournalReplayTest, WhatIsNotTheUsersOwnJournalIsNamedAndNeverOpened)
{
    const std::string text = "1 " + hexPairs("Software\\Game") + " " + hexPairs("Version") + " -\n";
    const fs::path elsewhere = home.path() / "elsewhere";
    for (test::OddFile kind : {test::OddFile::fifo, test::OddFile::device, test::OddFile::folder,
                               test::OddFile::symlink, test::OddFile::hardLink, test::OddFile::anotherUsers,
                               test::OddFile::unreadable, test::OddFile::tooLarge}) {
        SCOPED_TRACE(test::describe(kind));
        const fs::path entry = store.folder() / "undo-odd.journal";
        if (!test::makeOddFile(kind, entry, text, elsewhere, kMaxUndoJournalBytes + 1)) {
            std::cout << "[  SKIPPED ] " << test::describe(kind) << ": this user cannot make it\n";
            continue;
        }
        test::OpenWatch watch(test::openedThrough(kind, entry, elsewhere));
        ASSERT_TRUE(watch.watching());
        // A replay that waited would end the test here rather than stall it.
        ::alarm(10);
        replayAbandonedRuns(store);
        replayAbandonedRuns(store);
        ::alarm(0);
        EXPECT_FALSE(watch.opened()) << "opened";
        EXPECT_TRUE(fs::exists(fs::symlink_status(entry))) << "left where it is";
        EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, kVersionNow})) << "nothing put back";
        EXPECT_EQ(boxesNaming(entry), 1) << "named once";
        std::error_code ec;
        fs::remove(entry, ec);
        fs::remove(elsewhere, ec);
        forgetDamagedRootFilesTold();
        boxes.clear();
    }
}

// A record the store refuses whatever the disk (a key path holding a zero
// byte) can never go back, and the run could not have written its value
// either: it is named once and set aside with its journal, and the other
// records go back. Kept, it would be replayed at every start and put the
// other "before" values back over whatever a later run finished.
TEST_F(JournalReplayTest, ARecordTheStoreCanNeverTakeIsToldOnceAndSetAside)
{
    const fs::path journal =
        writeJournal(formatUndoRecord(UndoRecord{RegRoot::CurrentUser, std::string("Soft\0ware", 9), "Version", std::nullopt}) +
                     "1 " + hexPairs("Software\\Game") + " " + hexPairs("Version") + " 1 " + hexPairs(std::string("old\0", 4)));
    replayAbandonedRuns(store);
    EXPECT_EQ(value("Exec"), std::nullopt);
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, std::string("old\0", 4)}));
    EXPECT_FALSE(fs::exists(journal)) << "set aside, not kept for every start";
    EXPECT_EQ(boxesNaming(journal), 1);

    // A later run's finished values stay through later starts.
    ASSERT_EQ(store.setValue(RegRoot::CurrentUser, "Software\\Game", "Version", REG_SZ, kVersionNow), RegStatus::ok);
    replayAbandonedRuns(store);
    EXPECT_EQ(value("Version"), (RegValue{"Version", REG_SZ, kVersionNow}));
    EXPECT_EQ(boxesNaming(journal), 1);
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
    EXPECT_EQ(boxes.boxes()[0].caption, cp949("끝나지 않은 설치")) << "the store's files are whole; its writes failed";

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
