// The user's atom table: names under numbers from 0xC000, shared through a
// file of the runtime folder.
#include "platform/atoms/global_atoms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, so its table starts without atoms from another test or
// from the user's real runtime folder.
struct GlobalAtomsTest : ::testing::Test {
    std::string folder;
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string that then holds the
        // real path.
        std::string pattern = (fs::temp_directory_path() / "atoms-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(GlobalAtomsTest, ANameGetsOneNumberAndReadsBackCutToTheBuffer)
{
    uint16_t a = globalAddAtom("GatewaySession", folder);
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(globalAddAtom("gatewaysession", folder), a) << "names match without regard to case";
    uint16_t b = globalAddAtom("Other", folder);
    EXPECT_NE(a, b);
    EXPECT_EQ(globalGetAtomName(a, 256, folder), "GatewaySession");
    // A buffer of 8 leaves 7 bytes for the name beside its terminator, which gives "Gateway".
    EXPECT_EQ(globalGetAtomName(a, 8, folder), "Gateway");
    // 0xBFFF lies just below the first string atom number, 0xC000.
    EXPECT_EQ(globalGetAtomName(0xBFFF, 256, folder), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/global-atoms").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(GlobalAtomsTest, ADeletedAtomIsGoneAndBadNamesAreRefused)
{
    uint16_t a = globalAddAtom("x", folder);
    EXPECT_TRUE(globalDeleteAtom(a, folder));
    EXPECT_FALSE(globalDeleteAtom(a, folder));
    EXPECT_EQ(globalGetAtomName(a, 64, folder), std::nullopt);
    EXPECT_EQ(globalAddAtom("", folder), 0);
    EXPECT_EQ(globalAddAtom("two\nlines", folder), 0);
    // 256 bytes is one more than the longest name taken, 255.
    EXPECT_EQ(globalAddAtom(std::string(256, 'a'), folder), 0);
}

} // namespace
} // namespace plat
