// The set an installer takes away from the launcher's download folder: its
// own program file, its setup file, its install list, the files that list
// names and the shared files' sources, and the folders they leave empty,
// each as the run found it at its start; never a file reached through a
// link, a folder, anything of another folder, or a file that came since
// under the same name.
#include "platform/files/atomic_file.h"
#include "platform/testing/temp_home.h"
#include "setup/config/install_list.h"
#include "setup/config/install_state.h"
#include "setup/install/download_set.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace setup {
namespace {

namespace fs = std::filesystem;

class SetupDownloadSet : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(downloads / "sub");
        fs::create_directories(downloads / "listed-folder");
        fs::create_directories(outside);
        write(downloads / "inst.exe", "installer");
        write(downloads / "Setup.ini", "[Shared File]\nCount=1\n1=0,shared.dll\n");
        write(downloads / "shared.dll", "shared");
        write(downloads / "a.txt", "a");
        write(downloads / "sub/b.txt", "b");
        write(outside / "c.txt", "not the set's");
        fs::create_directory_symlink(outside, downloads / "link");
        write(downloads / "notes.txt", "the user's");
        // The list's own name in another case, as a download may spell it.
        write(downloads / "torvane.ilx",
              encodeInstallList(3, {"a.txt", "SUB\\b.txt", "link\\c.txt", "listed-folder", "missing.txt"}));
        state.installerFolder = downloads;
        state.setupPath = downloads / "Setup.ini";
    }
    static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    static std::string read(const fs::path& file) { return plat::readWholeFile(file, 1 << 20).value_or("<missing>"); }
    std::set<std::string> left() const
    {
        std::set<std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            tree.insert(entry.path().lexically_relative(home.path()).string());
        return tree;
    }

    plat::test::TempHome home;
    fs::path downloads = home.path() / "downloads";
    fs::path outside = home.path() / "elsewhere";
    InstallState state;
};

TEST_F(SetupDownloadSet, TheSetGoesAndWhatIsNotItsStays)
{
    auto removed = DownloadSet::found(state, downloads / "inst.exe", downloads).takeAway();
    EXPECT_EQ(removed.size(), 6u);
    EXPECT_EQ(left(), (std::set<std::string>{"downloads", "downloads/link", "downloads/listed-folder",
                                             "downloads/notes.txt", "elsewhere", "elsewhere/c.txt"}));
}

TEST_F(SetupDownloadSet, AnInstallerInAnotherFolderRemovesNothing)
{
    const std::set<std::string> before = left();
    EXPECT_TRUE(DownloadSet::found(state, downloads / "inst.exe", outside).takeAway().empty());
    EXPECT_TRUE(DownloadSet::found(state, downloads / "inst.exe", home.path() / "nowhere").takeAway().empty());
    EXPECT_EQ(left(), before);
}

// A download folder that is a link leads to somebody's own folder: the
// launcher never fetches into one, so nothing there is a set of its.
TEST_F(SetupDownloadSet, ADownloadFolderThatIsALinkToTheInstallersRemovesNothing)
{
    fs::create_directory_symlink(downloads, home.path() / "linked-downloads");
    const std::set<std::string> before = left();
    EXPECT_TRUE(
        DownloadSet::found(state, downloads / "inst.exe", home.path() / "linked-downloads").takeAway().empty());
    EXPECT_EQ(left(), before);
}

TEST_F(SetupDownloadSet, AProgramFileOutsideTheFolderIsNotTheSets)
{
    DownloadSet::found(state, outside / "c.txt", downloads).takeAway();
    EXPECT_TRUE(fs::exists(outside / "c.txt"));
    EXPECT_FALSE(fs::exists(downloads / "a.txt"));
}

// Once the run has let go of its lock the launcher may fetch the next set
// into the folder under the same names: a file that is no longer the one
// the run found at its start is not the run's to take, whatever its name.
TEST_F(SetupDownloadSet, AFileThatCameSinceUnderTheSameNameStays)
{
    const struct {
        const char* what;
        void (*change)(const fs::path& file);
    } changes[] = {
        {"fetched again: written anew and renamed over it",
         [](const fs::path& f) {
             const fs::path part = f.string() + ".part";
             write(part, "the next set's");
             fs::rename(part, f);
         }},
        {"removed and written again", [](const fs::path& f) { fs::remove(f); write(f, "the next set's"); }},
        {"rewritten where it lies", [](const fs::path& f) { std::ofstream(f, std::ios::app) << " and more"; }},
        {"the same size, written later",
         [](const fs::path& f) {
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5));
         }},
        {"a folder in its place", [](const fs::path& f) { fs::remove(f); fs::create_directory(f); }},
        {"a link in its place", [](const fs::path& f) { fs::remove(f); fs::create_symlink("elsewhere", f); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        fs::remove_all(downloads);
        SetUp();
        DownloadSet set = DownloadSet::found(state, downloads / "inst.exe", downloads);
        ASSERT_EQ(set.files().size(), 6u);
        for (const char* name : {"torvane.ilx", "sub/b.txt"})
            c.change(downloads / name);
        set.takeAway();
        EXPECT_TRUE(fs::exists(fs::symlink_status(downloads / "torvane.ilx")));
        EXPECT_TRUE(fs::exists(fs::symlink_status(downloads / "sub/b.txt")));
        for (const char* gone : {"inst.exe", "Setup.ini", "a.txt", "shared.dll"})
            EXPECT_FALSE(fs::exists(downloads / gone)) << gone;
    }
}

// The files of the programs the run is still to start at the end stay; a
// second clean-up (the program's end, after the run settled) takes nothing,
// not even what came since under the set's names.
TEST_F(SetupDownloadSet, KeptFilesStayAndTheSetGoesOnce)
{
    DownloadSet set = DownloadSet::found(state, downloads / "inst.exe", downloads);
    auto removed = set.takeAway({downloads / "sub" / ".." / "a.txt"});
    EXPECT_EQ(removed.size(), 5u);
    EXPECT_EQ(read(downloads / "a.txt"), "a");
    write(downloads / "Setup.ini", "the next set's");
    EXPECT_TRUE(set.takeAway().empty());
    EXPECT_EQ(read(downloads / "a.txt"), "a");
    EXPECT_EQ(read(downloads / "Setup.ini"), "the next set's");
}

// The download folder moved away and made again since the start is another
// folder: nothing in it is the set's.
TEST_F(SetupDownloadSet, ADownloadFolderMadeAgainIsNotTheSets)
{
    DownloadSet set = DownloadSet::found(state, downloads / "inst.exe", downloads);
    fs::rename(downloads, home.path() / "moved");
    fs::create_directories(downloads / "sub");
    for (const char* name : {"inst.exe", "Setup.ini", "a.txt", "sub/b.txt"})
        write(downloads / name, "another folder's");
    EXPECT_TRUE(set.takeAway().empty());
    EXPECT_EQ(read(downloads / "a.txt"), "another folder's");
}

} // namespace
} // namespace setup
