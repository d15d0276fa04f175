/*
 * Feeds small setup texts to createShortcuts and checks the .desktop entries it leaves, the
 * failures it reports, and the boxes and wait notice it shows. Each test writes its text first and
 * then calls make(), which builds a new installer whose report collects the failures. The target
 * folder's name holds quotes, spaces and a percent sign, and the desktop's is Korean, so escaping
 * and encoding are tested along the way.
 */
#include "platform/compiler/false_alarms.h"
#include "setup/install/shortcuts.h"
#include "setup/install/tests/installer_fixture.h"

#include <sys/wait.h>

namespace setup {
namespace {

namespace fs = std::filesystem;

// Appends the tool's output to said and returns its exit code, or -1 if the pipe did not open or
// the command did not exit normally. The single quotes carry spaces through the shell; the path
// itself must hold no single quote.
int validate(const fs::path& file, std::string& said)
{
    std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        said += buffer;
    // pclose gives a wait status, not an exit code. If the tool is not installed the shell exits
    // with 127, so the check fails rather than passing unnoticed.
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SetupShortcuts : public test::InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        target = home.path() / "My \"Games\" 100%";
        fs::create_directories(home.configHome());
        // This names the desktop folder the tests look in, so it must be written before make()
        // runs.
        std::ofstream(home.configHome() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/바탕 화면\"\n";
        desktop = home.path() / "바탕 화면";
        group = home.dataHome() / "applications" / "Pellora" / "Velkor 포커";
    }
    void make()
    {
        // Replacing the installer gives a second make() in the same test an empty report.
        installer.emplace(state, ui, services);
        createShortcuts(state, services.registry, const_cast<InstallReport&>(installer->report()),
                        [this](bool shown) { ui.showShortcutWait(shown); });
    }

    fs::path group;
};

TEST_F(SetupShortcuts, TheFourTypesAsDesktopEntries)
{
    writeSetup("[Main]\nDefault Path=" + target.string() + "\n"
               "[Program]\nCount=4\nFolder Name=Pellora\\Velkor 포커\n"
               "1=0,포커,2,카드 게임,poker\\poker,-host 127.0.0.1 \"a b\",poker,poker\\icon.png\n"
               "2=1,포커 바로가기,1,,poker\\poker,,,\n"
               "3=2,홈페이지,,,http://portal.example.invalid/?a=1&b=%20,,,poker\\icon.png\n"
               "4=3,홈페이지,0,,http://portal.example.invalid/,,,\n");
    make();
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(ui.waitShown, (std::vector<bool>{true, false}));

    // Path and Icon hold the folder as it is, but Exec escapes it twice: a quote becomes \" inside
    // the quoted argument, then that backslash is doubled for the string value, and % becomes %%.
    const std::string base = target.string();
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    const std::string quoted = "\"" + home.path().string() + "/My \\\\\"Games\\\\\" 100%%";
    SUITE_GCC_FALSE_ALARM_END
    struct Case { fs::path file; std::string text; };
    // Types 0 and 2 go to the group, 1 and 3 to the desktop. The third field sets ShowCommand: 2
    // gives 3, 1 gives 6, 0 or empty gives 1. In the second entry the empty working folder falls
    // back to the target folder, and the empty comment and icon leave their lines out.
    const Case cases[] = {
        {group / "포커.desktop",
         "[Desktop Entry]\nType=Application\nVersion=1.0\nName=포커\nComment=카드 게임\n"
         "Exec=" + quoted + "/poker/poker\" -host 127.0.0.1 \"a b\"\nPath=" + base + "/poker\nTerminal=false\n"
         "Icon=" + base + "/poker/icon.png\nX-GamePortal-ShowCommand=3\n"},
        {desktop / "포커 바로가기.desktop",
         "[Desktop Entry]\nType=Application\nVersion=1.0\nName=포커 바로가기\n"
         "Exec=" + quoted + "/poker/poker\"\nPath=" + base + "\nTerminal=false\nX-GamePortal-ShowCommand=6\n"},
        {group / "홈페이지.desktop",
         "[Desktop Entry]\nType=Link\nVersion=1.0\nName=홈페이지\nURL=http://portal.example.invalid/?a=1&b=%20\n"
         "Icon=" + base + "/poker/icon.png\nX-GamePortal-ShowCommand=1\n"},
        {desktop / "홈페이지.desktop",
         "[Desktop Entry]\nType=Link\nVersion=1.0\nName=홈페이지\nURL=http://portal.example.invalid/\n"
         "X-GamePortal-ShowCommand=1\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.file), c.text) << c.file;
        std::string said;
        EXPECT_EQ(validate(c.file, said), 0) << c.file << ": " << said;
    }
}

TEST_F(SetupShortcuts, AMissingFolderNameMakesNoShortcut)
{
    // Type 1 goes to the desktop and not to the group, yet it too is refused when the folder name
    // is missing.
    writeSetup("[Program]\nCount=1\n1=1,A,0,,a,,,\n");
    make();
    EXPECT_EQ(boxes.captions(), std::vector<std::string>{"설치 오류"});
    EXPECT_EQ(boxes.textOf(0), "프로그램 그룹 폴더 이름이 없습니다.");
    EXPECT_FALSE(fs::exists(desktop / "A.desktop"));
    EXPECT_EQ(report().failures().size(), 1u);
    EXPECT_TRUE(report().onlyShortcuts());
    EXPECT_EQ(ui.waitShown, (std::vector<bool>{true, false}));
}

TEST_F(SetupShortcuts, AMalformedLineEndsTheListAndAPathOutsideIsRefused)
{
    writeSetup("[Program]\nCount=5\nFolder Name=Pellora\n"
               "1=1,Out,0,,..\\..\\bin\\sh,,,\n"
               "2=1,Slash/Name,0,,a,,,\n"
               "3=1,Good,0,,a,,,\n"
               "4=1,Bad,9,,a,,,\n"
               "5=1,Never,0,,a,,,\n");
    make();
    EXPECT_TRUE(fs::exists(desktop / "Good.desktop"));
    EXPECT_FALSE(fs::exists(desktop / "Never.desktop"));
    EXPECT_FALSE(fs::exists(desktop / "Out.desktop"));
    ASSERT_EQ(report().failures().size(), 3u);
    EXPECT_EQ(report().failures()[2].name, "[Program] 4-5");

    writeSetup("[Program]\nCount=1\nFolder Name=..\\..\\escape\n1=1,A,0,,a,,,\n");
    make();
    EXPECT_FALSE(fs::exists(home.dataHome() / "escape"));
}

TEST_F(SetupShortcuts, AnInternetShortcutReplacesALinkOfTheSameName)
{
    // Programs and links both end in .desktop, so the two entries claim the same file and the
    // later one must win.
    writeSetup("[Program]\nCount=1\nFolder Name=Pellora\n1=1,Home,0,,home.sh,,,\n");
    make();
    ASSERT_NE(read(desktop / "Home.desktop").find("Type=Application"), std::string::npos);
    writeSetup("[Program]\nCount=1\nFolder Name=Pellora\n1=3,Home,0,,http://portal.example.invalid/,,,\n");
    make();
    EXPECT_NE(read(desktop / "Home.desktop").find("Type=Link"), std::string::npos);
}

// A program group folder made earlier under another case is the group: the
// folders are taken as they are, and the shortcuts go where they were
// taken, as their targets go to the installed files whatever the list's case.
TEST_F(SetupShortcuts, AGroupFolderInAnotherCaseTakesTheShortcuts)
{
    const fs::path existing = home.dataHome() / "applications" / "PELLORA";
    fs::create_directories(existing);
    fs::create_directories(target / "poker");
    // The program has to exist on disk, since Poker\POKER can take its real case only from there.
    std::ofstream(target / "poker" / "poker") << "program";
    writeSetup("[Program]\nCount=1\nFolder Name=Pellora\\Velkor 포커\n1=0,포커,0,,Poker\\POKER,,,\n");
    make();
    // The message is evaluated only when the check fails, so at(0) is not reached on an empty
    // list.
    EXPECT_TRUE(report().empty()) << plat::cp949ToUtf8(report().failures().at(0).reason);
    const std::string entry = read(existing / "Velkor 포커" / "포커.desktop");
    EXPECT_NE(entry.find("/poker/poker\"\n"), std::string::npos) << entry;
    EXPECT_FALSE(fs::exists(home.dataHome() / "applications" / "Pellora"));
}

} // namespace
} // namespace setup
