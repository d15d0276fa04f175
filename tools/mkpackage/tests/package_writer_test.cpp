/*
 * Builds a small package folder in a temporary home, runs the packager on it as a command line
 * would, and reads the results back through the installer's own readers. Each test starts from the
 * same files and template; make() parses the arguments and hands them to makePackage(), and the
 * tests then look at the list, the setup file, the sidecar or the registry. Runs within one test
 * add up: they share the package folder, the current user's store and the two message streams, so
 * later steps can rest on what earlier ones left there.
 */
#include "tools/mkpackage/package_writer.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "platform/testing/temp_home.h"
#include "setup/config/install_list.h"
#include "setup/config/setup_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tools {
namespace {

namespace fs = std::filesystem;
using plat::cp949;

class SetupConfigPackage : public testing::Test {
protected:
    // Each file stands for one rule of the list: plain files, a nested one, a Korean name, a
    // folder to exclude, a shared file and a sidecar. The sizes matter too, since the first test
    // adds them up.
    void SetUp() override
    {
        package = home.path() / "games";
        put("poker/poker", "ELF....");
        put("poker/Image/board.img", std::string(100, 'i'));
        put("poker/cache/old.tmp", "x");
        put("VelkorCharacter/얼굴.spr", "spr");
        put("setup", "the installer itself");
        put("shared.dll", "dll");
        put("settings.verinfo", "[Version Info]\nFileVersion=1\n");  // sidecars are never listed
        templateFile = home.path() / "template.ini";
        // The template is UTF-8 with a Korean product name and folder, so a Setup.ini copied
        // without conversion to CP949 would fail the reads.
        std::ofstream(templateFile) << "[Main]\n"
                                       "Name=벨코르 포커\n"
                                       "Version=1.0\n"
                                       "Default Path=~/Games/벨코르\n"
                                       "[Shared File]\n"
                                       "Count=1\n"
                                       "1=1,shared.dll\n"
                                       "[Main Registry]\n"
                                       "Count=1\n"
                                       "1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                                       "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\n"
                                       "Count=3\n"
                                       "1=Name,1,벨코르 포커\n"
                                       "2=Path,1,%EXEPATH%/poker\n"
                                       "3=Version,0,100\n";
    }
    void put(const std::string& relative, const std::string& bytes)
    {
        // Makes the parent folders first, because an ofstream does not create them and would write
        // nothing without an error here.
        fs::create_directories((package / relative).parent_path());
        std::ofstream(package / relative, std::ios::binary) << bytes;
    }
    // False covers both a refused command line and a failed packaging step; a test that means only
    // the first calls parsePackageArguments() itself.
    bool make(const std::vector<std::string>& args)
    {
        auto options = parsePackageArguments(args, err);
        return options && makePackage(*options, plat::RegistryStore::currentUser(), out, err);
    }

    plat::test::TempHome home;
    fs::path package;
    fs::path templateFile;
    // Never cleared between runs, so err.str() holds the messages of every make() so far in the
    // test.
    std::ostringstream out, err;
};

TEST_F(SetupConfigPackage, TheListAndSetupFileReadBackAsWritten)
{
    ASSERT_TRUE(make({"--template", templateFile.string(), "--exclude", "setup", "--exclude", "poker/cache",
                      "--verinfo", "shared.dll=4.0.1381.4,1042,949", package.string()}))
        << err.str();

    // The list must exist before it is read: the ASSERT below stops the test instead of
    // dereferencing an empty optional.
    auto bytes = plat::readWholeFile(package / setup::installListName, 1 << 20);
    ASSERT_TRUE(bytes);
    auto list = setup::readInstallList(*bytes);
    ASSERT_TRUE(list);
    std::vector<std::string> paths;
    for (const auto& entry : list->entries) {
        EXPECT_EQ(entry.error, setup::ListEntryError::none);
        paths.push_back(entry.path);
    }
    // Paths come back in CP949 with backslashes, in byte order: 'V' (0x56) sorts before 'p'
    // (0x70), and "Image" before "poker". shared.dll is missing because the template's [Shared
    // File] section names it.
    EXPECT_EQ(paths, (std::vector<std::string>{cp949("VelkorCharacter\\얼굴.spr"), "poker\\Image\\board.img", "poker\\poker"}));
    // 3 bytes of 얼굴.spr, 100 of board.img and 7 of poker make 110; the files left out do not
    // count.
    EXPECT_EQ(list->total, 3u + 100u + 7u);

    setup::InstallState state;
    state.setupPath = package / setup::setupFileName;
    setup::readInstallSettings(state);
    EXPECT_EQ(state.productName, cp949("벨코르 포커")) << "the setup file is CP949";
    EXPECT_EQ(state.installFolder, cp949("~/Games/벨코르")) << "as written: made absolute at the folder step";

    auto sidecar = plat::readWholeFile(package / "shared.dll.verinfo", 4096);
    ASSERT_TRUE(sidecar);
    // The four version parts fill 16 bits each, the first one highest: 4, 0, 1381 (0x0565) and 4
    // give 0x0004000005650004.
    EXPECT_EQ(setup::parseVersionInfo(*sidecar), (setup::VersionInfo{0x0004000005650004ull, 1042, 949}));
}

TEST_F(SetupConfigPackage, OnlyListsTheNamedFoldersAndFiles)
{
    // Neither this file nor setup or shared.dll is under an --only path, which alone keeps them
    // out here: no template names shared.dll as shared. poker/cache lies inside a named folder, so
    // --exclude has to win over --only.
    put("launcher/Orvanta", "other program");
    ASSERT_TRUE(make({"--only", "poker", "--only", "VelkorCharacter/얼굴.spr", "--exclude", "poker/cache", package.string()}))
        << err.str();
    auto list = setup::readInstallList(*plat::readWholeFile(package / setup::installListName, 1 << 20));
    ASSERT_TRUE(list);
    std::vector<std::string> paths;
    for (const auto& entry : list->entries)
        paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<std::string>{cp949("VelkorCharacter\\얼굴.spr"), "poker\\Image\\board.img", "poker\\poker"}));
}

TEST_F(SetupConfigPackage, RegistryOptionWritesTheMainRegistryValues)
{
    ASSERT_TRUE(make({"--template", templateFile.string(), "--registry", package.string()})) << err.str();
    auto key = plat::RegKey::open(plat::RegistryStore::currentUser(), plat::RegRoot::CurrentUser,
                                  "Software\\Drosk\\Pellora\\POKER");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Name"), cp949("벨코르 포커"));
    // The home's "games" (the package's own folder) is the setup file's "Games",
    // as the installer takes a folder that exists but for case.
    EXPECT_EQ(key->readString("Path"), cp949("~/games/벨코르/poker")) << "under the home, by \"~\"";
    EXPECT_EQ(key->readDword("Version"), 100u);

    ASSERT_TRUE(make({"--registry", "--install-folder", "/opt/games", package.string()})) << err.str();
    // The key opened after the first run shows the second run's value, so it must read the store
    // anew rather than a copy taken at opening.
    EXPECT_EQ(key->readString("Path"), "/opt/games/poker") << "the package's Setup.ini again, another folder";

    // A folder no value can name is refused, and nothing is written for it.
    EXPECT_FALSE(make({"--registry", "--install-folder", "/opt/données", package.string()}));
    EXPECT_NE(err.str().find("/opt/données"), std::string::npos) << err.str();
    EXPECT_EQ(key->readString("Path"), "/opt/games/poker");
    EXPECT_FALSE(make({"--registry", "--install-folder", (home.path() / "données").string(), package.string()}))
        << "only the home's own name is left out of the values";
    EXPECT_EQ(key->readString("Path"), "/opt/games/poker");
}

TEST_F(SetupConfigPackage, BadArgumentsAndFilesAreRefused)
{
    // The first element spells out its type so that the bare braced lists after it become vectors
    // too. In order: no folder, a version without language and code page, a name outside the
    // package, five version parts, an unknown option, two folders, an option without its value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--verinfo", "a.dll=1.2", "p"}, {"--verinfo", "../a.dll=1,1,1", "p"},
          {"--verinfo", "a.dll=1.2.3.4.5,1,1", "p"}, {"--bogus", "p"}, {"p", "q"}, {"--template"}})
        EXPECT_FALSE(parsePackageArguments(args, err)) << (args.empty() ? "" : args[0]);

    EXPECT_FALSE(make({(home.path() / "missing").string()}));
    std::ofstream(templateFile) << "[Main]\nName=\xF0\x9F\x8E\xB2\n";  // no CP949 form
    EXPECT_FALSE(make({"--template", templateFile.string(), package.string()}));
    // Here a backslash is an ordinary character in a file name, but the list uses it between
    // folders, so this file would read back as "slash" in a folder "back".
    put("back\\slash", "x");
    EXPECT_FALSE(make({package.string()}));
}

} // namespace
} // namespace tools
