/*
 * Runs the rename list against real files in a temporary home and checks both the files and the
 * text left in the list. The cases cover moves that succeed, lines refused because a path leaves
 * the two folders, and a line whose copy does not exist. A last table tests liesInside by itself,
 * without the fixture.
 */
#include "platform/shell/pending_renames.h"

#include "platform/files/atomic_file.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so no list or file carries over. The home member is
// constructed before SetUp asks for the suite's folders and lives until the test is over.
class PendingRenames : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(suiteWindowsFolder());
        fs::create_directories(suiteSystemFolder());
        fs::create_directories(home.path() / "elsewhere");
    }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next call reads it.
    static void put(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    // A file that cannot be read gives "<missing>", so a comparison fails with a readable message
    // instead of an exception.
    static std::string read(const fs::path& file) { return readWholeFile(file, 1 << 16).value_or("<missing>"); }

    test::TempHome home;
};

TEST_F(PendingRenames, ScheduledCopiesReplaceTheirTargetsAtTheNextStart)
{
    const fs::path system = suiteSystemFolder(), windows = suiteWindowsFolder();
    put(system / "a.dll", "old a");
    put(system / "a.tmp", "new a");
    put(windows / "b.ocx", "old b");
    put(windows / "b.tmp", "new b");
    ASSERT_TRUE(schedulePendingRename(system / "a.dll", system / "a.tmp"));
    ASSERT_TRUE(schedulePendingRename(windows / "b.ocx", windows / "b.tmp"));

    PendingRenameResult result = applyPendingRenames();
    EXPECT_EQ(result.applied, 2);
    EXPECT_EQ(read(system / "a.dll"), "new a");
    EXPECT_EQ(read(windows / "b.ocx"), "new b");
    EXPECT_FALSE(fs::exists(system / "a.tmp"));
    EXPECT_EQ(read(pendingRenameFile()), "[rename]\n") << "applied lines are gone";
    EXPECT_EQ(applyPendingRenames().applied, 0) << "nothing twice";
}

TEST_F(PendingRenames, EntriesPointingOutsideTheSuitesFoldersAreLeftAlone)
{
    const fs::path system = suiteSystemFolder(), elsewhere = home.path() / "elsewhere";
    put(elsewhere / "victim", "keep me");
    put(system / "evil.tmp", "overwrite");
    fs::create_symlink(elsewhere, system / "link");
    // Each line breaks the rule in its own way: a target plainly outside, one that climbs out with
    // "..", one that looks inside but whose parent is a link leading out, a copy taken from
    // outside, and a relative target. With all five refused nothing changes, so the list is not
    // rewritten.
    const std::string text = "[rename]\n" +
                             (elsewhere / "victim").string() + "=" + (system / "evil.tmp").string() + "\n" +
                             (system / ".." / ".." / "elsewhere" / "victim").string() + "=" + (system / "evil.tmp").string() + "\n" +
                             (system / "link" / "victim").string() + "=" + (system / "evil.tmp").string() + "\n" +
                             (system / "x.dll").string() + "=" + (elsewhere / "victim").string() + "\n" +
                             "relative.dll=" + (system / "evil.tmp").string() + "\n";
    put(pendingRenameFile(), text);
    PendingRenameResult result = applyPendingRenames();
    EXPECT_EQ(result.refused, 5);
    EXPECT_EQ(result.applied, 0);
    EXPECT_EQ(read(elsewhere / "victim"), "keep me");
    EXPECT_TRUE(fs::exists(system / "evil.tmp"));
    EXPECT_FALSE(fs::exists(system / "x.dll"));
    EXPECT_EQ(read(pendingRenameFile()), text) << "the file itself is left as it was";
}

TEST_F(PendingRenames, ALineWhoseCopyIsGoneIsDroppedAndNoFileIsNoWork)
{
    EXPECT_EQ(applyPendingRenames().applied, 0) << "no wininit.ini";
    const fs::path system = suiteSystemFolder();
    // The copy a.tmp is never created, so the move fails with ENOENT: it counts as failed, yet the
    // line goes.
    ASSERT_TRUE(schedulePendingRename(system / "a.dll", system / "a.tmp"));
    PendingRenameResult result = applyPendingRenames();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(read(pendingRenameFile()), "[rename]\n");
}

TEST(PendingRenamePaths, LiesInsideTable)
{
    struct Case { const char* path; bool inside; };
    // The folder itself is not inside itself, "Systemic" only shares leading letters, and the ".."
    // path normalizes to "/data/Windows/a.dll". The paths need not exist.
    for (const Case& c : {Case{"/data/System/a.dll", true}, Case{"/data/System/sub/a.dll", true},
                          Case{"/data/System", false}, Case{"/data/Systemic/a.dll", false},
                          Case{"/data/System/../Windows/a.dll", false}, Case{"data/System/a.dll", false},
                          Case{"/data/System/./a.dll", true}})
        EXPECT_EQ(liesInside(c.path, "/data/System"), c.inside) << c.path;
}

} // namespace
} // namespace plat
