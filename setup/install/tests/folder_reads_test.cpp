// The copy step finds each listed file's place whatever the case of the
// names on disk, and the partial file a launcher's upgrade left beside it,
// by reading the folders whole; a folder of hundreds of files read again
// for each of them makes an installation's time grow with their square.
#include "setup/install/tests/installer_fixture.h"

#include "platform/files/folder_reads.h"

#include <set>

namespace setup {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 600;

// What stands in the game folder before the run.
enum class Before {
    nothing,         // a first install
    sameNames,       // the files installed before, as the list spells them
    personsCase,     // a person's "DATA" folder: every other file spelt "N.DAT", and
                     // a launcher's partial file beside every third file's place
};

class SetupFolderReads : public test::InstallerFixture {
protected:
    static std::string listed(int i) { return "data\\" + std::to_string(i) + ".dat"; }
    static bool personsSpelling(Before before, int i) { return before == Before::personsCase && i % 2 == 0; }
    // A file's name on disk once it is installed.
    static std::string installedName(Before before, int i)
    {
        return std::to_string(i) + (personsSpelling(before, i) ? ".DAT" : ".dat");
    }

    void stage(Before before, const std::string& folder)
    {
        fs::remove_all(target);
        fs::create_directories(target);
        if (before == Before::nothing)
            return;
        fs::create_directories(target / folder);
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream(target / folder / installedName(before, i)) << "old";
            if (before == Before::personsCase && i % 3 == 0)
                std::ofstream(target / folder / (installedName(before, i) + ".part")) << "half";
        }
    }
};

TEST_F(SetupFolderReads, EachFolderIsReadOnceHoweverManyFilesItHolds)
{
    std::vector<std::string> list;
    for (int i = 0; i < kFiles; ++i) {
        put("data/" + std::to_string(i) + ".dat", "new " + std::to_string(i));
        list.push_back(listed(i));
    }
    writeList(list);
    writeSetup("");
    // The folders the copy step looks into: the package's, the game's and
    // the data folder of each.
    constexpr std::uint64_t kFoldersLookedInto = 4;

    struct Case {
        const char* what;
        Before before;
        std::string folderOnDisk;  // where the files are, before and after
    };
    for (const Case& c : {Case{"a first install", Before::nothing, "data"},
                          Case{"again, over the same names", Before::sameNames, "data"},
                          Case{"over a person's names in another case, with partial files", Before::personsCase,
                               "DATA"}}) {
        SCOPED_TRACE(c.what);
        stage(c.before, c.folderOnDisk);
        std::optional<std::uint64_t> readsAtCopy, readsAfterCopy;
        beforeStep = [&](int command) {
            if (command == STEP_COPY_FILES)
                readsAtCopy = plat::folderReadCount();
            else if (readsAtCopy && !readsAfterCopy)
                readsAfterCopy = plat::folderReadCount();
        };
        ui.reset();
        ranSteps.clear();
        EXPECT_EQ(run(STEP_COPY_FILES), 0);
        EXPECT_TRUE(report().empty());
        ASSERT_TRUE(readsAtCopy && readsAfterCopy);
        EXPECT_LE(*readsAfterCopy - *readsAtCopy, kFoldersLookedInto);

        // Every file in its place, under the person's spelling where there
        // was one; nothing doubled, no partial file left.
        std::set<std::string> inGame, inFolder, expected;
        for (const auto& entry : fs::directory_iterator(target))
            inGame.insert(entry.path().filename().string());
        EXPECT_EQ(inGame, std::set<std::string>{c.folderOnDisk});
        for (const auto& entry : fs::directory_iterator(target / c.folderOnDisk))
            inFolder.insert(entry.path().filename().string());
        for (int i = 0; i < kFiles; ++i)
            expected.insert(installedName(c.before, i));
        EXPECT_EQ(inFolder, expected);
        for (int i = 0; i < kFiles; i += 101)
            EXPECT_EQ(read(target / c.folderOnDisk / installedName(c.before, i)), "new " + std::to_string(i)) << i;
    }
}

} // namespace
} // namespace setup
