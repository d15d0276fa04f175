// The billiards placeholder set, read back with the client's own readers:
// every file the client names is there, at the size its coordinates imply.
#include "billiards/assets/info_file.h"
#include "billiards/assets/pvk_image.h"
#include "billiards/assets/tdf_model.h"
#include "billiards/assets/wave_file.h"
#include "platform/files/paths.h"
#include "platform/picture/bmp_decode.h"
#include "tools/mkassets/asset_generator.h"
#include "tools/mkbilliards/billiards_catalogue.h"
#include "tools/mkbilliards/billiards_generator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace mkbilliards {
namespace {

// Generates the set once for the whole suite and runs each test from inside the generated folder,
// because the tests hand bare file names to the client's readers. The folder and the list of
// written files are static: Google Test makes a new fixture object for each test, so only static
// members carry over from the suite's set-up.
class PlaceholderSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mkassets::ensureGuiApplication();
        // The process id keeps two test processes running at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("mkbilliards_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left; a stale file could
        // otherwise satisfy the existence checks.
        std::filesystem::remove_all(folder_);
        written_ = generateBilliardsAssets(folder_);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    // The working directory belongs to the whole process, so the earlier one is kept here and put
    // back after each test. That also means the process has left the folder by the time the
    // suite's tear-down removes it.
    void SetUp() override
    {
        earlier_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override { std::filesystem::current_path(earlier_); }

    static std::filesystem::path folder_;
    static std::vector<WrittenFile> written_;
    std::filesystem::path earlier_;
};

std::filesystem::path PlaceholderSetTest::folder_;
std::vector<WrittenFile> PlaceholderSetTest::written_;

TEST_F(PlaceholderSetTest, EveryFileTheClientNamesIsWritten)
{
    // The names as the client spells them (the folder lookup ignores case).
    std::vector<std::string> named = {
        "waitmain.pvk", "killuser.pvk", "3dhelp.pvk", "timer.pvk", "hitball.pvk", "ulistbg.pvk", "3d.pvk",
        "power.pvk", "playbg.pvk", "groom.pvk", "visitlevel.pvk", "waitnum.pvk", "scroll.pvk", "waitbtn.pvk",
        "gamebtn.pvk", "playbtn.pvk", "msgbox.pvk", "msgbox2.pvk", "msgboxbt.pvk", "notice.pvk", "title.pvk",
        "title_tn.pvk", "titlebtn.pvk", "rec.pvk", "intro.pvk", "help.pvk", "help2.pvk", "helpfp.pvk", "help1.pvk",
        "helpb.pvk", "newroom.pvk", "newroombt.pvk", "passwdbg.pvk", "passwdbt.pvk", "rinfobg.pvk", "rinfobtn.pvk",
        "infobg.pvk", "infobg2.pvk", "infoNum.pvk", "infobtn.pvk", "BkUser.pvk", "gwindow1.pvk", "gwindow2.pvk",
        "number.pvk", "gtime.pvk", "Hitpoint.bmp", "chalk.bmp", "combo.bmp", "shadow.bmp", "ball17.bmp",
        "carom.tdf", "wall.tdf", "wall_tn.tdf", "Info.inf", "Info_tn.inf", "smap00.bmp", "smap04.bmp", "BG01.bmp",
        "BG01_tn.bmp", "shot.wav", "balls.wav", "quest.wav", "ppzoom1.wav", "ppzoom2.wav", "click.wav",
        "mainBGM.wav", "3mainBGM.wav", "4mainBGM.wav", "GameStart.wav", "lose.wav", "Otball.wav", "Clickg.wav",
        "Clickw.wav", "MyTurn.wav", "balls2.wav", "quest2.wav", "timer.wav", "mnyget1.wav", "mnyget2.wav",
        "mnybet.wav", "levelup.wav", "leveldown.wav", "nshot.wav", "nshot2.wav", "3cusion.wav", "rotate.wav",
        "3rotate.wav", "win.wav", "pocketin.wav"};
    // Two series with different numbering: i = 0 adds ball1.bmp and 00.bmp, i = 9 adds ball10.bmp
    // and 09.bmp, and i = 15 adds ball16.bmp and 15.bmp. The zero is added only below 10, to keep
    // two digits.
    for (int i = 0; i < 16; ++i) {
        named.push_back("ball" + std::to_string(i + 1) + ".bmp");
        named.push_back(std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
    }
    for (int i = 0; i < 10; ++i) {
        named.push_back("Cue0" + std::to_string(i) + ".bmp");
    }
    // The flags cover only files the generator attempted. A name it never tried to write shows up
    // in the second loop, which looks for the file itself.
    for (const WrittenFile& f : written_) {
        EXPECT_TRUE(f.ok) << f.name;
    }
    for (const std::string& name : named) {
        EXPECT_TRUE(plat::fileExists(name)) << name;
    }
}

TEST_F(PlaceholderSetTest, EveryPictureLoadsAtItsSize)
{
    // This compares each file with its own catalogue entry, so it cannot notice an entry whose
    // size is wrong. The fixed sizes further down are there for that.
    for (const PictureSpec& spec : billiardsPictures()) {
        plat::Picture p;
        ASSERT_EQ(billiards::loadPvkImage(spec.file, p), billiards::PvkLoaded) << spec.file;
        EXPECT_EQ(p.width(), spec.width) << spec.file;
        EXPECT_EQ(p.height(), spec.height) << spec.file;
    }
    // Sizes the client's coordinates imply, spot-checked.
    struct Size {
        const char* file;
        int w, h;
    } sizes[] = {{"waitmain.pvk", 800, 600},  {"msgbox2.pvk", 67, 145},   {"msgboxbt.pvk", 132, 86},
                 {"waitbtn.pvk", 222, 454},   {"gamebtn.pvk", 183, 450},  {"playbtn.pvk", 111, 176},
                 {"titlebtn.pvk", 75, 110},   {"title.pvk", 816, 44},     {"groom.pvk", 972, 50},
                 {"waitnum.pvk", 110, 30},    {"scroll.pvk", 34, 298},    {"power.pvk", 80, 490},
                 {"help2.pvk", 1095, 377},    {"helpb.pvk", 160, 72},     {"newroombt.pvk", 126, 156},
                 {"BkUser.pvk", 93, 146},     {"number.pvk", 170, 53},    {"gtime.pvk", 42, 84},
                 {"infobg2.pvk", 282, 363},   {"playbg.pvk", 286, 30}};
    // ASSERT ends the test at the first picture that does not load, since its size would mean
    // nothing; a wrong size is only noted and the loop goes on.
    for (const Size& s : sizes) {
        plat::Picture p;
        ASSERT_EQ(billiards::loadPvkImage(s.file, p), billiards::PvkLoaded) << s.file;
        EXPECT_EQ(p.width(), s.w) << s.file;
        EXPECT_EQ(p.height(), s.h) << s.file;
    }
}

TEST_F(PlaceholderSetTest, MaskedPicturesPairAnImageOnBlackWithItsMask)
{
    // The lock of a password room: image at (19, 13), mask at (57, 13).
    plat::Picture p;
    ASSERT_EQ(billiards::loadPvkImage("waitnum.pvk", p), billiards::PvkLoaded);
    int shape = 0;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 19; ++x) {
            // The image and its mask are 19 x 17 areas of the same picture, 38 pixels apart. The
            // last row read is 13 + 16 = 29, the bottom row of the 30-pixel-high picture.
            const uint32_t image = p.view().at(19 + x, 13 + y), mask = p.view().at(57 + x, 13 + y);
            EXPECT_TRUE(mask == 0x000000 || mask == 0xFFFFFF);
            // White in the mask means outside the shape, and there the image has to be black.
            // Black mask pixels are counted as the shape, whatever colour the image has.
            if (mask == 0xFFFFFF) {
                EXPECT_EQ(image, 0x000000u) << x << "," << y;
            } else {
                ++shape;
            }
        }
    }
    // An entirely white mask over a black image would pass every check in the loop; asking for
    // more than 50 of the 323 pixels rules out an empty shape.
    EXPECT_GT(shape, 50);
}

TEST_F(PlaceholderSetTest, BallPicturesAreDiscsOnTheBlackColourKey)
{
    for (const char* name : {"00.bmp", "01.bmp", "02.bmp", "09.bmp", "15.bmp"}) {
        // Read and decoded directly as BMP, unlike the .pvk pictures; resolvePath turns the name
        // into the path that the standard stream opens.
        std::ifstream in(plat::resolvePath(name), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plat::Picture p;
        ASSERT_TRUE(plat::decodeBmp(bytes.data(), bytes.size(), p)) << name;
        // Two pixels away from the disc must hold exactly the key colour, and one inside it must
        // not: a disc pixel of pure black would count as background.
        EXPECT_EQ(p.view().at(0, 0), 0x000000u) << name;
        EXPECT_EQ(p.view().at(91, 91), 0x000000u) << name;
        EXPECT_NE(p.view().at(46, 20), 0x000000u) << name;
    }
}

TEST_F(PlaceholderSetTest, ModelsMatchTheInfoFilesAndFaceOutwards)
{
    billiards::InfoTables info;
    ASSERT_EQ(billiards::readInfoFile(0, info), billiards::InfoResult::Read);
    billiards::InfoTables infoTn;
    ASSERT_EQ(billiards::readInfoFile(1, infoTn), billiards::InfoResult::Read);
    // The expected mesh counts come from the info files just read, not from constants, so a mesh
    // added to a model without its texture entry, or the reverse, fails here.
    struct Model {
        const char* file;
        std::size_t meshes;
    } models[] = {{"carom.tdf", info.tableMeshTextures.size()},
                  {"wall.tdf", info.wallMeshTextures.size()},
                  {"wall_tn.tdf", infoTn.wallMeshTextures.size()}};
    for (const Model& m : models) {
        billiards::TdfModel model;
        ASSERT_EQ(billiards::tdfLoad(m.file, model), 1) << m.file;
        ASSERT_EQ(model.meshes.size(), m.meshes) << m.file;
        EXPECT_EQ(model.renderCount, m.meshes) << m.file;
        for (const billiards::TdfMesh& mesh : model.meshes) {
            // Faces index vertices and texture coordinates with the same numbers, so the two lists
            // must be equally long.
            EXPECT_EQ(mesh.texCoords.size(), mesh.vertices.size()) << m.file;
            for (const billiards::TdfFace& f : mesh.faces) {
                const billiards::TdfVertex& a = mesh.vertices[f.v[0]];
                const billiards::TdfVertex& b = mesh.vertices[f.v[1]];
                const billiards::TdfVertex& c = mesh.vertices[f.v[2]];
                const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
                const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
                // The cross product (b - a) x (c - a), which must point to the same side as the
                // normal stored with vertex a. For a = (0,0,0), b = (0,0,1), c = (1,0,1) and
                // normal (0,1,0) it is (0,1,0), and the dot product is 1. Swapping b and c gives
                // -1. The strict comparison also refuses triangles without area, whose product is
                // 0.
                const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                ASSERT_GT(nx * a.nx + ny * a.ny + nz * a.nz, 0.0f) << m.file;
            }
        }
    }
    // Five is the number of meshes that tableMeshes() builds.
    EXPECT_GE(info.tableTextureCount, 5);
}

TEST_F(PlaceholderSetTest, EverySoundLoads)
{
    for (const SoundSpec& s : billiardsSounds()) {
        uint32_t size = 0;
        billiards::WaveFormatEx format;
        std::vector<uint8_t> data;
        ASSERT_EQ(billiards::waveLoad(s.file, size, format, data), billiards::WaveOk) << s.file;
        // Loading is not enough: the format must also be one the platform layer can play, and the
        // sound must hold at least one byte of data.
        EXPECT_TRUE(plat::isPlayablePcm(format.format)) << s.file;
        EXPECT_GT(size, 0u) << s.file;
    }
}

} // namespace
} // namespace mkbilliards
