#include "platform/files/folder_name_index.h"

#include "platform/encoding/cp949.h"
#include "platform/files/folder_reads.h"
#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// The index answers as diskPathOfName does while the work it serves makes
// and takes away names (and tells it) and a person does (and does not),
// reading each folder once. The one answer it may give otherwise is for an
// entry a person makes in another case after the folder was read.
TEST(FolderNameIndex, AnswersAsTheDiskDoesWhileTheFolderChanges)
{
    const fs::path dir = fs::temp_directory_path() / ("plat_name_index_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "DATA");
    std::ofstream(dir / "DATA" / "1.DAT") << "a person's";
    std::ofstream(dir / "DATA" / u8"그림.IMG") << "a person's";
    std::ofstream(dir / "Readme.txt") << "a person's";
    const auto make = [&](const char* name) { std::ofstream(dir / name) << "x"; };

    FolderNameIndex index;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string name;    // looked up, CP949
        fs::path found;      // under dir
        bool asTheDiskSays;  // the same answer as diskPathOfName
    };
    const Step steps[] = {
        {"a person's names in another case", [] {}, "data\\1.dat", "DATA/1.DAT", true},
        {"a Korean name in another case", [] {}, cp949("Data/그림.img"), u8"DATA/그림.IMG", true},
        {"a file the work made",
         [&] { make("DATA/2.dat"); index.madeFile(dir / "DATA" / "2.dat"); }, "data\\2.DAT", "DATA/2.dat", true},
        {"a folder the work made, empty",
         [&] { fs::create_directory(dir / "Sub"); index.madeFolder(dir / "Sub"); }, "SUB\\x.dat", "Sub/x.dat", true},
        {"a file the work took away",
         [&] { fs::remove(dir / "DATA" / "1.DAT"); index.removed(dir / "DATA" / "1.DAT"); }, "data\\1.dat",
         "DATA/1.dat", true},
        {"a file a person made, spelt as looked up", [&] { make("DATA/3.dat"); }, "data\\3.dat", "DATA/3.dat", true},
        {"a file a person took away", [&] { fs::remove(dir / "Readme.txt"); }, "README.TXT", "README.TXT", true},
        {"a file a person made in another case, after the read", [&] { make("DATA/4.DAT"); }, "data\\4.dat",
         "DATA/4.dat", false},
    };
    std::uint64_t indexReads = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::uint64_t before = folderReadCount();
        const auto found = index.diskPathOfName(dir.string(), step.name);
        indexReads += folderReadCount() - before;
        EXPECT_EQ(found, (dir / step.found).string());
        if (step.asTheDiskSays) {
            EXPECT_EQ(found, diskPathOfName(dir.string(), step.name));
        }
    }
    EXPECT_EQ(index.diskPathOfName(dir.string(), "..\\x"), std::nullopt);
    // dir and DATA, once each; the folder the work made needs no read.
    EXPECT_EQ(indexReads, 2u);
    fs::remove_all(dir);
}

} // namespace
} // namespace plat
