// The generator writes every catalogue file in the file layouts, and what it
// draws is not blank: the looks of a button differ, icons are round, boards
// show their regions.
#include "platform/assetio/asset_writers.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkassets/frame_rows.h"
#include "tools/mkassets/painting.h"
#include "tools/mkassets/pixel_convert.h"
#include "tools/mkassets/tests/generated_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace mkassets {
namespace {

using testing::generatedFolder;
using testing::le16;
using testing::le32;
using testing::readFile;

// Results are matched to the catalogue by index, so generateAssets must return one entry per asset
// in catalogue order. The count is asserted before the loop because files[i] would otherwise run
// past the end, and existence before file_size, which throws on a missing path.
TEST(Generator, WritesEveryCatalogueFileWithTheEncodedSize)
{
    const auto& g = generatedFolder();
    ASSERT_TRUE(g.result.ok());
    ASSERT_EQ(g.result.files.size(), g.catalogue.size());
    for (size_t i = 0; i < g.catalogue.size(); ++i) {
        const auto& file = g.result.files[i];
        EXPECT_EQ(file.path, assetFilePath(g.program, g.catalogue[i]));
        ASSERT_TRUE(std::filesystem::exists(file.path)) << file.path;
        EXPECT_EQ(std::filesystem::file_size(file.path), file.bytes) << file.path;
    }
}

// The program folder is games/poker, so an asset path that starts with "../" lands beside it in
// games/VelkorCharacter.
TEST(Generator, AvatarPartsLandInTheSharedFolderBesideTheProgram)
{
    const auto& g = generatedFolder();
    EXPECT_TRUE(std::filesystem::exists(g.root / "games" / "VelkorCharacter" / "mFace0012.spr"));
    EXPECT_TRUE(std::filesystem::exists(g.program / "Sprite" / "basicPopup.spr"));
    EXPECT_TRUE(std::filesystem::exists(g.program / "Image" / "lobyBoard.img"));
    EXPECT_TRUE(std::filesystem::exists(g.program / "Sound" / "ButtonOn.wav"));
}

// Header, frame count, offset table and frame headers, read at byte level.
TEST(Generator, SpriteFilesFollowTheSpriteLayout)
{
    const auto& g = generatedFolder();
    for (const char* path : {"Sprite/basicPopup.spr", "Sprite/channel.spr", "Sprite/loby.spr",
                             "../VelkorCharacter/mShirts.spr"}) {
        const Asset* a = testing::findAsset(g.catalogue, path);
        ASSERT_NE(a, nullptr) << path;
        const std::vector<uint8_t> b = readFile(assetFilePath(g.program, *a));
        // Fifty bytes is the smallest file this layout allows: 46 bytes before the offset table
        // and the table's one closing entry when there are no frames. The check keeps the reads at
        // 44 and 46 inside the buffer.
        ASSERT_GE(b.size(), 50u) << path;
        const uint32_t n = le16(b, 44);
        ASSERT_EQ(n, a->frames.size()) << path;
        // The table has one 4-byte entry more than there are frames, so two frames put the data at
        // 46 + 4 * 3 = 58.
        const size_t dataStart = 46 + 4 * (size_t(n) + 1);
        const uint32_t dataWords = le32(b, 46 + 4 * n);
        EXPECT_EQ(b.size(), dataStart + 2 * size_t(dataWords)) << path;  // the table ends at the data size
        uint32_t previous = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t offset = le32(b, 46 + 4 * i);
            // Equal offsets pass, falling ones do not: the frames' data must lie in index order.
            EXPECT_GE(offset, previous) << path;
            previous = offset;
            // Offsets count 16-bit words from the start of the data, hence the factor 2: offset 10
            // is 20 bytes past dataStart.
            const size_t at = dataStart + 2 * size_t(offset);
            // le16 returns an unsigned value; the cast brings back the sign, so 0xFFFF compares as
            // -1. That matters for the hot spots below, which may be negative.
            EXPECT_EQ(int16_t(le16(b, at)), a->frames[i].width) << path << " frame " << i;
            EXPECT_EQ(int16_t(le16(b, at + 2)), a->frames[i].height) << path << " frame " << i;
            EXPECT_EQ(int16_t(le16(b, at + 4)), a->frames[i].hotX) << path << " frame " << i;
            EXPECT_EQ(int16_t(le16(b, at + 6)), a->frames[i].hotY) << path << " frame " << i;
        }
    }
}

TEST(Generator, ImageFilesFollowTheImageLayout)
{
    const auto& g = generatedFolder();
    for (const Asset& a : g.catalogue) {
        if (a.type != AssetType::Image)
            continue;
        const std::vector<uint8_t> b = readFile(assetFilePath(g.program, a));
        ASSERT_GE(b.size(), 136u) << a.path;
        EXPECT_EQ(le32(b, 56), 0u) << a.path;  // 5-6-5
        EXPECT_EQ(le32(b, 60), 1u) << a.path;
        EXPECT_EQ(le32(b, 64), uint32_t(a.width)) << a.path;
        EXPECT_EQ(le32(b, 68), uint32_t(a.height)) << a.path;
        // Two bytes a pixel follow the 136-byte header with no row padding and nothing after them:
        // 100 x 60 pixels make 136 + 12000 = 12136 bytes.
        EXPECT_EQ(b.size(), 136 + 2 * size_t(a.width) * a.height) << a.path;
    }
}

// Zero crossings of the data measure the tone's pitch.
TEST(Generator, SoundsArePcmTonesAtTheirPitch)
{
    const auto& g = generatedFolder();
    for (const Asset& a : g.catalogue) {
        if (a.type != AssetType::Sound)
            continue;
        const std::vector<uint8_t> b = readFile(assetFilePath(g.program, a));
        ASSERT_GE(b.size(), 44u) << a.path;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le16(b, 20), 1u);       // PCM
        EXPECT_EQ(le16(b, 22), 1u);       // mono
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(le16(b, 34), 16u);
        const uint32_t bytes = le32(b, 40);
        ASSERT_EQ(b.size(), 44 + size_t(bytes)) << a.path;
        const size_t samples = bytes / 2;
        // The division drops the fraction: 10 ms at 22050 Hz is 220.5, so 220 samples are
        // expected.
        EXPECT_EQ(samples, size_t(22050) * a.toneMs / 1000) << a.path;
        int crossings = 0;
        int16_t peak = 0;
        for (size_t i = 1; i < samples; ++i) {
            int16_t s0 = int16_t(le16(b, 44 + 2 * (i - 1))), s1 = int16_t(le16(b, 44 + 2 * i));
            // Zero counts as positive, so a sample that is exactly zero cannot add a second
            // crossing to a single change of sign.
            if ((s0 < 0) != (s1 < 0))
                ++crossings;
            peak = std::max<int16_t>(peak, s1);
        }
        // A sine changes sign twice a period, so half the crossings divided by the seconds is the
        // pitch: 88 crossings in 0.1 s give 440 Hz. Crossings are whole numbers, each worth 5 Hz
        // at that length, which is why the comparison allows 5 percent.
        const double hz = crossings / 2.0 / (double(samples) / 22050.0);
        EXPECT_NEAR(hz, a.toneHz, a.toneHz * 0.05) << a.path;
        EXPECT_GT(peak, 8000) << a.path;
    }
}

// Keeps only the colours; the coverage list is dropped, so the tests that compare these vectors
// see differences of colour alone.
std::vector<uint16_t> framePixels(const FrameSpec& f)
{
    return toSpriteFrame(paintFrame(f), 0, 0).pixels;
}

TEST(Painting, TheFourButtonLooksDiffer)
{
    // The painting tests do not go through generatedFolder, whose constructor makes this call, so
    // they must make it before they paint.
    ensureGuiApplication();
    const Look looks[] = {Look::ButtonNormal, Look::ButtonHover, Look::ButtonPressed, Look::ButtonDisabled};
    std::vector<std::vector<uint16_t>> pictures;
    for (Look look : looks)
        pictures.push_back(framePixels(frame(105, 20, look, "나가기", 0x2E7D4F)));
    // Size, label and colour are the same for all four, so a difference can only come from the
    // look. Starting j at i + 1 compares each of the six pairs once.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "looks " << i << " and " << j;
}

TEST(Painting, ButtonsCoverTheirWholeRectangleAndIconsLeaveTheCornersOpen)
{
    ensureGuiApplication();
    assets::SpriteFrameImage button = toSpriteFrame(paintFrame(frame(63, 25, Look::ButtonNormal, "입장", 0x3A6EA5)), 0, 0);
    for (uint8_t c : button.covered)
        ASSERT_TRUE(c);
    // Coverage is stored row by row: 0 and 23 are the two top corners of the 24 x 24 icon, and 12
    // * 24 + 12 is its centre.
    assets::SpriteFrameImage icon = toSpriteFrame(paintFrame(frame(24, 24, Look::Icon, "i", 0x3A6EA5)), 0, 0);
    EXPECT_FALSE(icon.covered[0]);
    EXPECT_FALSE(icon.covered[23]);
    EXPECT_TRUE(icon.covered[12 * 24 + 12]);
}

TEST(Painting, LabelsAreDrawn)
{
    ensureGuiApplication();
    // The same button with and without its label: the label changes pixels.
    EXPECT_NE(framePixels(frame(105, 20, Look::ButtonNormal, "나가기", 0x2E7D4F)),
              framePixels(frame(105, 20, Look::ButtonNormal, "", 0x2E7D4F)));
}

TEST(Painting, BoardsShowTheirTracksAndFields)
{
    ensureGuiApplication();
    Asset a = board("Image/t.img", 100, 60, "", 0x1F4A2E, {track(10, 10, 25, 50), field(40, 10, 90, 22)});
    const std::vector<uint16_t> pixels = toPixels565(paintBoard(a));
    // Row 30, column 17 lies inside the track and row 16, column 80 inside the field, both away
    // from the edges, where a border could change the colour.
    EXPECT_EQ(pixels[30 * 100 + 17], assets::rgb565(28, 56, 28));
    EXPECT_EQ(pixels[16 * 100 + 80], assets::rgb565(255, 255, 255));
}

TEST(Generator, AFolderThatCannotBeMadeIsReportedPerFile)
{
    ensureGuiApplication();
    const auto blocker = std::filesystem::temp_directory_path() / ("mkassets-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "a file where the folder should be";
    std::vector<Asset> two = {tone("Sound/a.wav", 440, 10), tone("Sound/b.wav", 550, 10)};
    // The parent path is an ordinary file, so no folder can be created under it.
    GenerationResult r = generateAssets(blocker / "poker", two);
    EXPECT_FALSE(r.ok());
    // A failure still leaves one result per asset, which lets the manifest name each file that was
    // not written.
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_FALSE(r.files[0].ok);
    const std::string manifest = manifestText(two, r);
    EXPECT_NE(manifest.find("Sound/a.wav\tsound\t440 Hz 10 ms\tnot written"), std::string::npos) << manifest;
    std::filesystem::remove(blocker);
}

} // namespace
} // namespace mkassets
