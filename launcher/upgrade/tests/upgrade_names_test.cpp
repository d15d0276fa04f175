// Upgrade file names: case changes around double-byte characters, remote
// names and their spellings, hostile server names, and the way into the
// game folder (parents made, case matched, links refused).
#include "launcher/upgrade/upgrade_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace launcher {
namespace {

namespace fs = std::filesystem;

TEST(UpgradeNames, CaseChangesLeaveDoubleByteCharactersAlone)
{
    // 0x81 0x61 is one character whose second byte looks like 'a'.
    EXPECT_EQ(upperAscii949("\x81\x61" "b.dat"), "\x81\x61" "B.DAT");
    // The trail byte 0x41 is also the letter 'A'; a plain bytewise change would make it 0x61 and
    // so another character. The literals are split where a hex escape could otherwise swallow the
    // following letter, as in 0x61 before "b".
    EXPECT_EQ(lowerAscii949("\xB0\x41" "X\\Y.DAT"), "\xB0\x41" "x\\y.dat");
    EXPECT_TRUE(equalIgnoringCase949("Data\\File.DAT", "data\\file.dat"));
    EXPECT_FALSE(equalIgnoringCase949("\x81\x61", "\x81\x41"));
}

TEST(UpgradeNames, RemoteNames)
{
    // "abcdefgh" has exactly 8 characters and stays whole, while "characters" has 10 and becomes
    // "CHARAC~1". Only the last part is shortened, and names that are not compressed keep their
    // extension.
    struct Case {
        const char* name;
        bool compressed;
        const char* remote;
    } cases[] = {
        {"characters.dat", true, "CHARAC~1._AT"},
        {"game.exe", true, "GAME._XE"},
        {"inst.exe", true, "INST._XE"},
        {"abcdefgh.ini", true, "ABCDEFGH._NI"},
        {"data\\sound.wav", true, "DATA/SOUND._AV"},
        {"sub\\background.bmp", true, "SUB/BACKGR~1._MP"},
        {"readme", true, "README._"},
        {"setup.ini", false, "SETUP.INI"},
        {"data\\x.bin", false, "DATA/X.BIN"},
        {"\x81\x61" "b.dat", false, "\x81\x61" "B.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ftpRemoteName(c.name, c.compressed), c.remote) << c.name;
}

TEST(UpgradeNames, TheThreeSpellingsOfARemotePath)
{
    // The name "CHARAC~1._AT" is the last 12 of 20 bytes, so it starts at 8 and the first spelling
    // turns to lower case from byte 9 on.
    EXPECT_EQ(ftpNameSpellings("upgrade/CHARAC~1._AT", 12),
              (std::vector<std::string>{"UPGRADE/Charac~1._at", "UPGRADE/CHARAC~1._AT", "upgrade/charac~1._at"}));
    EXPECT_EQ(ftpNameSpellings("A.B", 3), (std::vector<std::string>{"A.b", "A.B", "a.b"}));
}

TEST(UpgradeNames, HostileServerNamesAreRefused)
{
    const char* refused[] = {"", "\\a.dat", "/a.dat", "a\\", "a\\\\b", "a/./b", "..\\x", "sub/../../x", "a\\..",
                             "c:\\windows\\x.dll", "C:x", "a\001b", "tab\there", "a\x7f"};
    for (const char* name : refused)
        EXPECT_FALSE(gameFileParts(name)) << name;
    // Near misses that must pass: dots that are only part of a name, and a colon after a digit,
    // which is no drive letter.
    struct Good {
        const char* name;
        std::vector<std::string> parts;
    } good[] = {
        {"sub\\file.dat", {"sub", "file.dat"}}, {"a/b\\c", {"a", "b", "c"}}, {"..a", {"..a"}}, {"a..b", {"a..b"}},
        {"inst.exe", {"inst.exe"}}, {"1:x", {"1:x"}},
    };
    for (const Good& g : good) {
        auto parts = gameFileParts(g.name);
        ASSERT_TRUE(parts) << g.name;
        EXPECT_EQ(*parts, g.parts) << g.name;
        EXPECT_EQ(joinParts(*parts), joinParts(g.parts));
    }
}

// Gives each test an empty folder of its own, named by process id so that test processes running
// side by side do not share it.
class GameFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("game-folder-" + std::to_string(::getpid()));
        // A folder left by an earlier run that had the same process id would spoil the checks for
        // missing entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The parts are dereferenced unchecked, so a test may pass only names that gameFileParts
    // accepts.
    std::optional<std::string> prepare(const std::string& name) { return prepareGameFile(dir.string(), *gameFileParts(name)); }
    fs::path dir;
};

TEST_F(GameFolder, ParentsAreMadeAndNamesMatchButForCase)
{
    auto deep = prepare("a\\b\\c\\d.dat");
    ASSERT_TRUE(deep);
    EXPECT_EQ(*deep, (dir / "a" / "b" / "c" / "d.dat").string());
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    EXPECT_FALSE(fs::exists(*deep)) << "only the folders are made";

    fs::create_directories(dir / "Data");
    std::ofstream(dir / "Data" / "File.DAT") << "old";
    auto matched = prepare("data\\file.dat");
    ASSERT_TRUE(matched);
    EXPECT_EQ(*matched, (dir / "Data" / "File.DAT").string());
    // This can hold only where the file system tells "data" from "Data".
    EXPECT_FALSE(fs::exists(dir / "data")) << "no second folder beside the old one";
}

TEST_F(GameFolder, LinksAndWrongKindsAreRefused)
{
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "linked");
    // The link's target does not exist. A check that followed links would take the name for a
    // missing file and accept it, so this case needs the link itself to be seen.
    fs::create_symlink(dir / "elsewhere" / "x", dir / "target.dat");
    fs::create_directories(dir / "folder.dat");
    std::ofstream(dir / "plain") << "file";
    // "LINKED" differs from the link on disk only in case, so the case match must not lead around
    // the link check. "plain" is a file where a folder is needed, and "folder.dat" a folder where
    // a file is needed.
    for (const char* name : {"linked\\x.dat", "LINKED\\x.dat", "target.dat", "folder.dat", "plain\\x.dat"})
        EXPECT_FALSE(prepare(name)) << name;
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

} // namespace
} // namespace launcher
