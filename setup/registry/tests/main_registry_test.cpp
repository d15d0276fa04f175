/*
 * Runs the installer's registry steps against a store in a temporary home folder and checks what
 * they leave there. A test writes a setup file or fills the shared state by hand, calls one step
 * with a store, then reads the values back and looks at the message boxes the recorder caught. The
 * last test works on the marks that tell one installed game from another. Loops that need an
 * untouched store make a new temporary home on each pass.
 */
#include "setup/registry/main_registry.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "setup/config/tests/setup_file_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace setup {
namespace {

using plat::cp949;
using plat::RegRoot;

class MainRegistry : public test::SetupFileFixture {
protected:
    void SetUp() override
    {
        SetupFileFixture::SetUp();
        // The first test expects this folder in place of %EXEPATH% in a value line.
        state.installFolder = "/games/Pellora";
    }
    plat::RegistryStore store() const { return plat::RegistryStore::currentUser(); }
    std::optional<plat::RegValue> value(RegRoot root, const std::string& key, const std::string& name) const
    {
        return store().queryValue(root, key, name);
    }

    // Answers Yes unless a test calls setAnswer, and keeps its boxes until clear(), so a test that
    // runs several steps has to clear it between counts.
    plat::MessageBoxRecorder boxes{plat::IDYES};
};

TEST_F(MainRegistry, WritesEveryValueTypeOfEveryKey)
{
    // Each key listed under Main Registry is also the name of a section whose lines read name,
    // type, data, with 0 for a DWORD, 1 for a string and 2 for binary. Entry 3 is blank and entry
    // 4 has no section, to show that neither stops the step.
    writeSetup("[Main Registry]\n"
               "Count=4\n"
               "1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
               "2=hkey_current_user\\Software\\Lower\n"
               "3=\n"
               "4=HKEY_LOCAL_MACHINE\\Software\\NoValues\n"
               "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\n"
               "Count=7\n"
               "1=Port,0,8080\n"
               "2=Path,1,%EXEPATH%\\poker\n"
               "3=Stamp,2,0A1b2\n"
               "4=Huge,0,99999999999\n"
               "5=Name,1,포커 게임\n"
               "6=Empty,0,\n"
               "7=,1,default\n"
               "[hkey_current_user\\Software\\Lower]\n"
               "Count=1\n"
               "1=Never,0,1\n");
    EXPECT_EQ(writeMainRegistry(state, store()), MainRegistryResult::done);

    const std::string key = "Software\\Drosk\\Pellora\\POKER";
    struct Case { const char* name; uint32_t type; std::string data; };
    // Stamp has five hex digits, 0A, 1b and a lone 2, and the odd one is dropped, which leaves two
    // bytes. Huge does not fit 32 bits and is held at 4294967295 instead of wrapping. An empty
    // number reads as 0, and an empty name addresses the key's default value.
    for (const Case& c : {Case{"Port", plat::REG_DWORD, plat::regDwordData(8080)},
                          Case{"Path", plat::REG_SZ, plat::regSzData("/games/Pellora\\poker")},
                          Case{"Stamp", plat::REG_BINARY, "\x0A\x1B"},
                          Case{"Huge", plat::REG_DWORD, plat::regDwordData(4294967295u)},
                          Case{"Name", plat::REG_SZ, plat::regSzData(cp949("포커 게임"))},
                          Case{"Empty", plat::REG_DWORD, plat::regDwordData(0)},
                          Case{"", plat::REG_SZ, plat::regSzData("default")}}) {
        auto v = value(RegRoot::CurrentUser, key, c.name);
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(v->type, c.type) << c.name;
        EXPECT_EQ(v->data, c.data) << c.name;
    }
    EXPECT_FALSE(store().keyExists(RegRoot::CurrentUser, "Software\\Lower")) << "a root in lower case matches none";
    EXPECT_TRUE(store().keyExists(RegRoot::LocalMachine, "Software\\NoValues")) << "made without values";
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(MainRegistry, AMalformedOrUnknownValueLineEndsTheStep)
{
    // In turn: an unknown type number, no comma at all, an empty type, no data field, and a type
    // that is not a number.
    for (const char* bad : {"B,5,x", "NoComma", "B,,1", "B,0", "B,A,1"}) {
        SCOPED_TRACE(bad);
        // Without a home of its own, a pass would find the A written by the pass before and could
        // not tell whether this one wrote it.
        plat::test::TempHome fresh;
        writeSetup(std::string("[Main Registry]\nCount=2\n"
                               "1=HKEY_CURRENT_USER\\Software\\First\n"
                               "2=HKEY_CURRENT_USER\\Software\\Second\n"
                               "[HKEY_CURRENT_USER\\Software\\First]\nCount=3\n"
                               "1=A,0,1\n2=") + bad + "\n3=C,0,3\n");
        EXPECT_EQ(writeMainRegistry(state, store()), MainRegistryResult::malformedLine);
        EXPECT_TRUE(value(RegRoot::CurrentUser, "Software\\First", "A")) << "written before the end stays";
        EXPECT_FALSE(value(RegRoot::CurrentUser, "Software\\First", "C"));
        EXPECT_FALSE(store().keyExists(RegRoot::CurrentUser, "Software\\Second"));
        EXPECT_TRUE(boxes.boxes().empty()) << "silently";
    }
}

TEST_F(MainRegistry, AKeyThatCannotBeMadeShowsTheBoxAndEndsTheStep)
{
    writeSetup("[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Game\n");
    std::filesystem::create_directories(home.configHome());
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // step runs and the store cannot make a folder of that name.
    std::ofstream(home.configHome() / "game-portal-suite") << "a file where the store's folder belongs";
    EXPECT_EQ(writeMainRegistry(state, store()), MainRegistryResult::keyNotCreated);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "RegCreateKeyEx Error");
    EXPECT_EQ(boxes.boxes()[0].caption, cp949("오류"));
    EXPECT_EQ(boxes.boxes()[0].flags, plat::MB_OK | plat::MB_ICONERROR);
}

TEST_F(MainRegistry, VersionWriteBackAndItsBoxForAPathNeverParsed)
{
    state.packageVersion = 120;
    state.installFolder = cp949("/games/포커");
    // The last part of the path is the value's name and the rest its key: Version in
    // Software\Game, which is why both values are read from one key below.
    state.versionKey = parseRegistryPath("HKEY_CURRENT_USER\\Software\\Game\\Version");
    state.installPathKey = parseRegistryPath("HKEY_CURRENT_USER\\Software\\Game\\Path");
    EXPECT_EQ(writeVersionRegistry(state, store()), VersionWriteResult::done);
    auto key = plat::RegKey::open(store(), RegRoot::CurrentUser, "Software\\Game");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readDword("Version"), 120u);
    EXPECT_EQ(key->readString("Path"), cp949("/games/포커"));
    EXPECT_TRUE(boxes.boxes().empty());

    state.packageVersion = 121;
    state.installPathKey = RegistryPath{};  // Install Path empty in the setup file
    EXPECT_EQ(writeVersionRegistry(state, store()), VersionWriteResult::noKey);
    EXPECT_EQ(key->readDword("Version"), 121u) << "the version is written before the path fails";
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "RegCreateKeyEx Error");

    // Both paths are now empty, so a step that went on after the first failure would show two
    // boxes.
    state.versionKey = RegistryPath{};
    boxes.clear();
    EXPECT_EQ(writeVersionRegistry(state, store()), VersionWriteResult::noKey);
    EXPECT_EQ(boxes.boxes().size(), 1u) << "stops at the first box";
}

TEST_F(MainRegistry, StartPageIsWrittenOnlyIntoAnExistingKeyAfterYes)
{
    state.startPageUrl = "http://portal.example.invalid/";
    struct Case { uint8_t flag; bool keyExists; int answer; size_t boxes; bool written; };
    // Flag 0 asks nothing; 1 and 2 both ask. The last case says yes for a key that does not exist:
    // the question is still shown, but nothing is written.
    for (const Case& c : {Case{0, true, plat::IDYES, 0, false}, Case{2, true, plat::IDYES, 1, true},
                          Case{1, true, plat::IDNO, 1, false}, Case{2, false, plat::IDYES, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "flag " << int(c.flag) << " key " << c.keyExists << " answer " << c.answer);
        plat::test::TempHome fresh;
        if (c.keyExists) {
            ASSERT_EQ(store().createKey(RegRoot::CurrentUser, startPageKey), plat::RegStatus::ok);
        }
        boxes.clear();
        boxes.setAnswer(c.answer);
        state.startPageFlag = c.flag;
        offerStartPage(state, store());
        ASSERT_EQ(boxes.boxes().size(), c.boxes);
        auto page = value(RegRoot::CurrentUser, startPageKey, startPageValue);
        EXPECT_EQ(page.has_value(), c.written);
        if (page) {
            EXPECT_EQ(plat::regText(*page), state.startPageUrl);
        }
        EXPECT_EQ(store().keyExists(RegRoot::CurrentUser, startPageKey), c.keyExists) << "never created";
        if (c.boxes) {
            EXPECT_EQ(boxes.boxes()[0].caption, cp949("시작페이지 등록"));
            EXPECT_EQ(boxes.boxes()[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
            EXPECT_NE(boxes.boxes()[0].text.find(state.startPageUrl + cp949("을 기본 페이지로")), std::string::npos);
            EXPECT_NE(boxes.boxes()[0].text.find("\n\n" + std::string(29, ' ') + cp949("기본 페이지로 등록하시겠습니까?")),
                      std::string::npos);
        }
    }
}

// What names the game a run installs: its version and folder values, and
// the keys it writes the launcher's "Path" in; a company's common key, which
// another game's setup file writes too, names neither game. Two games of
// one company whose setup files name no version value are told apart by
// the keys of their own; the same game's runs are one game.
TEST_F(MainRegistry, AGameIsMarkedByItsOwnValuesNotByAKeyGamesShare)
{
    // Writes a setup file in which the company key and the game's own key both have a line named
    // Path, but only the own key's is a string. It overwrites the shared state on each call, so
    // the marks are returned by themselves and compared afterwards.
    const auto marksOf = [&](const std::string& code, bool versionValues) {
        const std::string own = "HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\" + code;
        writeSetup("[Main Registry]\nCount=2\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\n2=" + own +
                   "\n[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora]\nCount=2\n1=CompanyName,1,Pellora\n"
                   "2=Path,0,1\n[" + own + "]\nCount=2\n1=Path,1,%EXEPATH%/" + code + "\n2=Exec,1,game\n");
        state.versionKey = versionValues ? parseRegistryPath(own + "\\Version") : RegistryPath{};
        state.installPathKey = versionValues ? parseRegistryPath(own + "\\InstallFolder") : RegistryPath{};
        // The same for both games, so the equal folders checked below are not enough to make them
        // one game.
        state.installDisk = "/games/Pellora";
        state.productName = code;
        return installedGameMarks(state);
    };
    const plat::GameMarks poker = marksOf("POKER", false), billiards = marksOf("BILLIARD", false);
    EXPECT_EQ(poker.keys, (std::vector<std::pair<RegRoot, std::string>>{
                              {RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER"}}))
        << "a Path of another type names no folder";
    EXPECT_TRUE(poker.values.empty());
    EXPECT_EQ(poker.folder, billiards.folder);
    EXPECT_FALSE(plat::sameGame(poker, billiards));
    // Only one side has version values here, so the match has to come from something else the two
    // runs share, such as the key.
    EXPECT_TRUE(plat::sameGame(poker, marksOf("POKER", true)));
    EXPECT_EQ(marksOf("POKER", true).values.size(), 2u);
    EXPECT_FALSE(plat::sameGame(marksOf("POKER", true), marksOf("BILLIARD", true)));
}

} // namespace
} // namespace setup
