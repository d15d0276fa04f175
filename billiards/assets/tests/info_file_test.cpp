// The info file of mesh textures.
#include "billiards/assets/info_file.h"
#include "billiards/assets/tests/asset_folder.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

using InfoFileTest = testing::AssetFolderTest;

TEST(InfoText, SectionsCountsAndValues)
{
    const uint8_t none = infoNoTexture;
    // In the third case the letters and spaces before 12, 3 and 4 are skipped, and the closing 3
    // ends with the text. "2;3;0,1,1" fails although its values are all there, because only the
    // wall section's last value may lack its comma.
    struct Case {
        const char* text;
        InfoResult result;
        int32_t tableCount;
        std::vector<uint8_t> table;
        int32_t wallCount;
        std::vector<uint8_t> wall;
    } cases[] = {
        {"2;3;0,1,1,\r\n1;2;0,0", InfoResult::Read, 2, {0, 1, 1}, 1, {0, 0}},
        {"2;3;0,1,1,\n1;2;0,0,", InfoResult::Read, 2, {0, 1, 1}, 1, {0, 0}},
        {"table 12; 3;10,11,0,walls 4;1;3", InfoResult::Read, 12, {10, 11, 0}, 4, {3}},
        {"2;0;1;0;", InfoResult::Read, 2, {}, 1, {}},
        {"2;3;0,1", InfoResult::Incomplete, 0, {}, 0, {}},
        {"2;3;0,1,1", InfoResult::Incomplete, 0, {}, 0, {}},
        {"2;3;0,1,1,\n1;2;0", InfoResult::Incomplete, 0, {}, 0, {}},
        {"2;3", InfoResult::Incomplete, 0, {}, 0, {}},
        {"", InfoResult::Incomplete, 0, {}, 0, {}},
        {"100;1;0,1;1;0", InfoResult::Incomplete, 0, {}, 0, {}},
        {"1;100;0,1;1;0", InfoResult::Incomplete, 0, {}, 0, {}},
        // An index that names no texture, also one beyond a byte: the mesh goes untextured.
        {"2;3;0,2,300,1;2;0,1", InfoResult::Read, 2, {0, none, none}, 1, {0, none}},
    };
    for (const Case& c : cases) {
        InfoTables t;
        t.tableMeshTextures = {9, 9, 9, 9, 9, 9};  // left over: a read starts afresh
        EXPECT_EQ(parseInfoText(c.text, t), c.result) << c.text;
        // An incomplete read can leave the tables partly filled: "2;3;0,1" has already stored a
        // texture count of 2. The zeros in those cases are therefore placeholders and are not
        // compared.
        if (c.result == InfoResult::Read) {
            EXPECT_EQ(t.tableTextureCount, c.tableCount) << c.text;
            EXPECT_EQ(t.tableMeshTextures, c.table) << c.text;
            EXPECT_EQ(t.wallTextureCount, c.wallCount) << c.text;
            EXPECT_EQ(t.wallMeshTextures, c.wall) << c.text;
        }
    }
}

TEST_F(InfoFileTest, TheAssetSetPicksTheFile)
{
    // The odd case of this name checks that the lookup ignores case. The texture counts 1 and 3
    // tell which file was read.
    put("info.INF", "1;1;0,1;1;0");
    put("Info_tn.inf", "3;1;2,1;1;0");
    InfoTables t;
    ASSERT_EQ(readInfoFile(0, t), InfoResult::Read);
    EXPECT_EQ(t.tableTextureCount, 1);
    ASSERT_EQ(readInfoFile(1, t), InfoResult::Read);
    EXPECT_EQ(t.tableTextureCount, 3);
    EXPECT_EQ(t.tableMeshTextures, std::vector<uint8_t>{2});
}

TEST_F(InfoFileTest, AMissingFileIsToldApartFromAnIncompleteOne)
{
    InfoTables t;
    EXPECT_EQ(readInfoFile(0, t), InfoResult::Missing);
    // A long file is read whole (not into 100 bytes), up to the cap.
    std::string longFile = "2;3;0,1,1," + std::string(200, ' ') + "1;2;0,0";
    // 217 characters; the 200 spaces fall before the wall section's first number, where they are
    // skipped.
    put("Info.inf", longFile);
    EXPECT_EQ(readInfoFile(0, t), InfoResult::Read);
    // One byte past the cap. readInfoFile asks for up to that many bytes, so it can see that the
    // file is too long and refuse it before parsing.
    put("Info.inf", std::string(infoMaxFileSize + 1, '1'));
    EXPECT_EQ(readInfoFile(0, t), InfoResult::Incomplete);
}

} // namespace
} // namespace billiards
