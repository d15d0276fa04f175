// The set an installer takes away from the launcher's download folder: its
// own program file, its setup file, its install list, the files that list
// names and the shared files' sources, and the folders they leave empty;
// never a file reached through a link, a folder, or anything of another
// folder.
#include "platform/testing/temp_home.h"
#include "setup/config/install_list.h"
#include "setup/config/install_state.h"
#include "setup/install/download_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace setup {
namespace {

namespace fs = std::filesystem;

class DownloadSet : public testing::Test {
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

TEST_F(DownloadSet, TheSetGoesAndWhatIsNotItsStays)
{
    auto removed = removeDownloadSet(state, downloads / "inst.exe", downloads);
    EXPECT_EQ(removed.size(), 6u);
    EXPECT_EQ(left(), (std::set<std::string>{"downloads", "downloads/link", "downloads/listed-folder",
                                             "downloads/notes.txt", "elsewhere", "elsewhere/c.txt"}));
}

TEST_F(DownloadSet, AnInstallerInAnotherFolderRemovesNothing)
{
    const std::set<std::string> before = left();
    EXPECT_TRUE(removeDownloadSet(state, downloads / "inst.exe", outside).empty());
    EXPECT_TRUE(removeDownloadSet(state, downloads / "inst.exe", home.path() / "nowhere").empty());
    EXPECT_EQ(left(), before);
}

// A download folder that is a link leads to somebody's own folder: the
// launcher never fetches into one, so nothing there is a set of its.
TEST_F(DownloadSet, ADownloadFolderThatIsALinkToTheInstallersRemovesNothing)
{
    fs::create_directory_symlink(downloads, home.path() / "linked-downloads");
    const std::set<std::string> before = left();
    EXPECT_TRUE(removeDownloadSet(state, downloads / "inst.exe", home.path() / "linked-downloads").empty());
    EXPECT_EQ(left(), before);
}

TEST_F(DownloadSet, AProgramFileOutsideTheFolderIsNotTheSets)
{
    removeDownloadSet(state, outside / "c.txt", downloads);
    EXPECT_TRUE(fs::exists(outside / "c.txt"));
    EXPECT_FALSE(fs::exists(downloads / "a.txt"));
}

} // namespace
} // namespace setup
