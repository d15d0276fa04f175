#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

struct PathFixture : ::testing::Test {
    fs::path previous = fs::current_path();
    fs::path dir = fs::temp_directory_path() / ("plat_paths_" + std::to_string(::getpid()));
    void SetUp() override
    {
        fs::create_directories(dir / "Image");
        fs::create_directories(dir / "sprite");
        std::ofstream(dir / "Image" / "pokerLobyboard.img") << "x";
        std::ofstream(dir / "sprite" / "Loby.spr") << "y";
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

TEST_F(PathFixture, ResolvesBackslashesAndCaseOfEveryComponent)
{
    struct Case { const char* asked; const char* found; };
    for (Case c : {Case{"Image\\pokerLobyBoard.img", "Image/pokerLobyboard.img"},
                   Case{"IMAGE\\POKERLOBYBOARD.IMG", "Image/pokerLobyboard.img"},
                   Case{"Sprite\\loby.spr", "sprite/Loby.spr"},
                   Case{".\\Sprite\\LOBY.spr", "./sprite/Loby.spr"},
                   Case{"Sprite\\new.txt", "sprite/new.txt"},
                   Case{"Missing\\File.txt", "Missing/File.txt"}})
        EXPECT_EQ(resolvePath(c.asked), c.found) << c.asked;
    EXPECT_TRUE(fileExists("image\\POKERlobyboard.IMG"));
    EXPECT_FALSE(fileExists("Image"));
    std::FILE* f = openFile("SPRITE\\loby.SPR", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'y');
    std::fclose(f);
}

TEST_F(PathFixture, ParentFolderAndAbsolutePathsResolve)
{
    fs::create_directories(dir / "VelkorCharacter");
    fs::create_directories(dir / "game");
    std::ofstream(dir / "VelkorCharacter" / "Face.spr") << "z";
    fs::current_path(dir / "game");
    EXPECT_TRUE(fileExists("..\\VelkorCharacter\\face.spr"));
    EXPECT_TRUE(fileExists((dir / "velkorcharacter" / "FACE.SPR").string()));
}

} // namespace
} // namespace plat
