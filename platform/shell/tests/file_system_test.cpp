/*
 * Compares fileSystemSpace for an existing folder with statvfs, and with its answer for a path
 * three missing levels below.
 */
#include "platform/shell/file_system.h"

#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace plat {
namespace {

TEST(FileSystemSpace, AFolderNotYetMadeIsMeasuredOnItsNearestParent)
{
    test::TempHome home;
    auto here = fileSystemSpace(home.path());
    auto later = fileSystemSpace(home.path() / "not" / "made" / "yet");
    ASSERT_TRUE(here);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->kind, here->kind);
    struct statvfs vfs {};
    ASSERT_EQ(::statvfs(home.path().c_str(), &vfs), 0);
    // Other programs may write between the two measurements, so the free space may differ by 64
    // MiB.
    EXPECT_NEAR(static_cast<double>(here->freeBytes), static_cast<double>(vfs.f_bavail) * vfs.f_frsize, 64.0 * 1024 * 1024);
}

} // namespace
} // namespace plat
