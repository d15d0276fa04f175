#include "platform/files/paths.h"

#include "platform/encoding/cp949.h"
#include "platform/testing/temp_home.h"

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

// A name from a server or a package is code page 949; the installed file
// carries it in UTF-8, perhaps in another case.
TEST_F(PathFixture, ACp949NameFindsTheInstalledUtf8FileButForCase)
{
    fs::create_directories(dir / "Data" / u8"그림");
    std::ofstream(dir / "Data" / u8"그림" / u8"배경A.img") << "x";
    const std::string base = (dir / "game").string();
    struct Case { std::string name; fs::path found; };
    for (const Case& c : {Case{cp949("data\\그림\\배경a.IMG"), dir / "Data" / u8"그림" / u8"배경A.img"},
                          Case{cp949("Data/그림/새 파일.txt"), dir / "Data" / u8"그림" / u8"새 파일.txt"},
                          Case{cp949("없는\\곳.dat"), dir / u8"없는" / u8"곳.dat"}})
        EXPECT_EQ(diskPathOfName(dir.string(), c.name), c.found.string()) << cp949ToUtf8(c.name);
    // The folder is taken as it stands, even where it does not exist.
    EXPECT_EQ(diskPathOfName(base, cp949("한글.txt")), (fs::path(base) / u8"한글.txt").string());
}

// The function itself keeps every name inside its folder, so no caller can
// forget to: what would climb out, start elsewhere or hide a separator in a
// broken character is refused.
TEST_F(PathFixture, ANameThatWouldLeaveItsFolderIsRefused)
{
    const std::string lead("\xB0");  // starts a double-byte character
    for (const std::string& name : {std::string(".."), std::string("..\\x"), std::string("a/../../x"), std::string("a\\.."),
                                    std::string("/etc/passwd"), std::string("\\x"), std::string("C:x"), std::string("c:\\x"),
                                    std::string(""), "a" + lead + "\\..\\x", "a" + lead + "/b", "a" + lead})
        EXPECT_EQ(diskPathOfName(dir.string(), name), std::nullopt) << name;
    // A dotted name is only a name, and a trail byte equal to a letter stays in its character.
    EXPECT_EQ(diskPathOfName(dir.string(), "..a/b..c"), (dir / "..a" / "b..c").string());
    EXPECT_EQ(diskPathOfName(dir.string(), cp949("가\\나")), (dir / u8"가" / u8"나").string());
}

// A folder stored whole (the game folder in the registry) is turned into
// its disk path by the same rules: a Korean folder is found in UTF-8, an
// existing folder in another case is taken.
TEST_F(PathFixture, AStoredFolderBecomesItsDiskPath)
{
    fs::create_directories(dir / u8"게임" / "Poker");
    EXPECT_EQ(diskPathOfFolder(utf8ToCp949((dir / u8"게임" / "poker").string())), (dir / u8"게임" / "Poker").string());
    EXPECT_EQ(diskPathOfFolder(utf8ToCp949((dir / u8"게임" / "poker").string()) + "\\"), (dir / u8"게임" / "Poker").string());
    for (const std::string& folder : {std::string("game/poker"), std::string(""), std::string("/home/../etc"), std::string("C:\\Games")})
        EXPECT_EQ(diskPathOfFolder(folder), std::nullopt) << folder;
}

// A home whose name CP949 cannot spell ("josé") still names its folders in
// a value: they are kept as "~/..." and read back under the home as it is on
// disk; a folder elsewhere that CP949 cannot spell has no text at all, so
// that it is never stored as a folder that is not there.
TEST(StoredFolder, AFolderUnderTheHomeIsKeptWithoutTheHomesName)
{
    test::TempHome temp("josé");
    const fs::path home = temp.path();
    fs::create_directories(home / "게임" / "Poker");
    struct Case { fs::path disk; std::optional<std::string> text; };
    for (const Case& c : {Case{home, "~"}, Case{home / "", "~"}, Case{home / "게임" / "Poker", cp949("~/게임/Poker")},
                          Case{home / "게임" / "x" / ".." / "Poker" / "", cp949("~/게임/Poker")},
                          Case{"/srv/games/포커", cp949("/srv/games/포커")}, Case{"/", "/"},
                          Case{home.parent_path() / "josébis", std::nullopt}, Case{"/srv/josé/x", std::nullopt},
                          Case{"games/poker", std::nullopt}, Case{home / "we\\ird", std::nullopt},
                          Case{"/srv/we\\ird/x", std::nullopt}})
        EXPECT_EQ(storedFolderText(c.disk), c.text) << c.disk;

    struct Back { std::string text; std::optional<std::string> disk; };
    for (const Back& b : {Back{"~", home.string()}, Back{"~/", home.string()},
                          Back{cp949("~/게임/poker"), (home / "게임" / "Poker").string()},
                          Back{cp949("~\\게임\\poker\\"), (home / "게임" / "Poker").string()},
                          Back{"~/../etc", std::nullopt}, Back{"~root/x", std::nullopt}, Back{"~x", std::nullopt}})
        EXPECT_EQ(diskPathOfFolder(b.text), b.disk) << b.text;
}

// Where "~" would stand for every folder (a home at the root) or for no
// fixed one (a relative home), folders keep their absolute text.
TEST(StoredFolder, AHomeAtTheRootOrRelativeGivesNoTilde)
{
    test::TempHome temp;
    for (const char* home : {"/", "relative/home"}) {
        ::setenv("HOME", home, 1);
        EXPECT_EQ(storedFolderText("/srv/games"), "/srv/games") << home;
        EXPECT_EQ(diskPathOfFolder("~/games"), std::nullopt) << home;
    }
}

} // namespace
} // namespace plat
