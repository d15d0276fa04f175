// Forcing a folder or a file system to the disk takes folders only: what a
// person or a program left in a folder's place (a FIFO, a file) is never
// opened, so nothing there can hold the caller, and a folder reached
// through a link, gone, or removed while a point holds it, is still forced.
#include "platform/files/disk_sync.h"

#include "platform/testing/fifo_reader.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

TEST(DiskSync, OnlyFoldersAreOpenedAndNothingInAFoldersPlaceHoldsTheCaller)
{
    test::TempHome home;
    const fs::path game = home.path() / "game";
    fs::create_directories(game / "data");
    ASSERT_EQ(::mkfifo((game / "fifo").c_str(), 0600), 0);
    std::ofstream(game / "file") << "a file";
    fs::create_directory_symlink(game / "data", game / "linked");
    const struct {
        const char* what;
        std::function<bool()> sync;
        bool synced;
    } cases[] = {
        {"a folder", [&] { return syncFolder(game / "data"); }, true},
        {"a folder reached through a link", [&] { return syncFolder(game / "linked"); }, true},
        {"a FIFO in a folder's place is no folder", [&] { return syncFolder(game / "fifo"); }, false},
        {"a file in a folder's place is no folder", [&] { return syncFolder(game / "file"); }, false},
        {"the file system of a folder", [&] { return syncFileSystemOf(game / "data"); }, true},
        {"the file system of a FIFO in a folder's place: the folder above",
         [&] { return syncFileSystemOf(game / "fifo"); }, true},
        {"the file system of a folder under a FIFO", [&] { return syncFileSystemOf(game / "fifo" / "sub"); }, true},
        {"the file system of a folder gone: the folder above",
         [&] { return syncFileSystemOf(game / "gone" / "sub"); }, true},
        {"a point held on a FIFO in a folder's place: the folder above",
         [&] { return FileSystemSyncPoint(game / "fifo").sync(); }, true},
        {"a point held on a folder removed since",
         [&] {
             fs::create_directory(game / "made");
             FileSystemSyncPoint point(game / "made");
             fs::remove(game / "made");
             return point.sync();
         },
         true},
        {"a point moved keeps its hold once the one it came from is gone",
         [&] {
             std::optional<FileSystemSyncPoint> held;
             {
                 FileSystemSyncPoint point(game / "data");
                 held.emplace(std::move(point));
             }
             return held->sync() && held->folder() == game / "data";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool synced = !c.synced;
        EXPECT_FALSE(test::fifoReadDuring(game / "fifo", [&] { synced = c.sync(); })) << "the FIFO was opened";
        EXPECT_EQ(synced, c.synced);
    }
}

} // namespace
} // namespace plat
