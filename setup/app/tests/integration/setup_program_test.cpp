// The setup program itself, run headless on a package in a temporary HOME:
// boxes are answered by SUITE_AUTO_ANSWER, the window paints offscreen.
#include "setup/app/tests/integration/setup_program_fixture.h"

#include "platform/files/atomic_file.h"
#include "platform/process/process.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/registry_profile.h"
#include "platform/shell/pending_renames.h"
#include "platform/testing/run_program.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace setup {
namespace {

namespace fs = std::filesystem;
using test::SetupEndedFromOutside;
using test::SetupProgram;

// Runs the whole path once: mkpackage lists the files under the package folder, the installer runs
// with its boxes answered by the "yes" that SetUp leaves in SUITE_AUTO_ANSWER, and the checks then
// read the results back from disk and from the registry store. The installer runs as its own
// process, so nothing is shared with it but the temporary HOME and the environment.
TEST_F(SetupProgram, InstallsThePackageEndToEnd)
{
    put("poker/poker", "program");
    ::chmod((package / "poker/poker").c_str(), 0755);
    put("VelkorCharacter/body.spr", "avatar");
    const fs::path target = home.path() / "Games" / "Pellora";
    // The second field of a registry line picks the value's type: 1 stores text, 0 a number, so
    // "4=Version,0,100" is read back below with getInt as 100. InstallFolder is not among these
    // four lines; it comes from the Install Path key of the [Version] section.
    ASSERT_EQ(mkpackage("[Main]\nName=Velkor 포커\nVersion=1.0\nDefault Path=~/Games/Pellora\nChange Path=1\n"
                        "[Start Page]\nFlag=0\n"
                        "[Version]\nMode=0\nVersion Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\Version\n"
                        "Install Path=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\\InstallFolder\nValue=100\n"
                        "[Title]\nCount=1\n1=굴림,40,255255255,1,Velkor 포커\n"
                        "[Color]\nDefault Color=1\n1=0,3,\n"
                        "[Main Registry]\nCount=1\n1=HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER\n"
                        "[HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER]\nCount=4\n"
                        "1=Name,1,Velkor 포커\n2=Exec,1,poker\n3=Path,1,%EXEPATH%/poker\n4=Version,0,100\n"
                        "[Program]\nCount=2\nFolder Name=Pellora\n"
                        "1=0,Velkor 포커,0,포커 게임,poker\\poker,,poker,\n"
                        "2=3,Pellora,0,,http://portal.example.invalid/,,,\n"),
              0);
    EXPECT_EQ(runSetup(), 0);

    EXPECT_EQ(read(target / "poker/poker"), "program");
    EXPECT_EQ(read(target / "VelkorCharacter/body.spr"), "avatar");
    // The game section, read as the launcher reads its profile.
    plat::RegistryProfile launcherProfile(plat::RegistryStore::currentUser(), "Drosk", "Pellora");
    // The template is written in UTF-8 but the profile gives the name back in code page 949, so
    // the expected text is converted before the comparison.
    EXPECT_EQ(launcherProfile.getString("POKER", "Name", ""), plat::cp949("Velkor 포커"));
    EXPECT_EQ(launcherProfile.getString("POKER", "Exec", ""), "poker");
    // %EXEPATH% becomes the install path with its tilde kept: "%EXEPATH%/poker" is stored as
    // "~/Games/Pellora/poker", not as an absolute path.
    EXPECT_EQ(launcherProfile.getString("POKER", "Path", ""), "~/Games/Pellora/poker");
    EXPECT_EQ(launcherProfile.getInt("POKER", "Version", 0), 100u);
    EXPECT_EQ(launcherProfile.getString("POKER", "InstallFolder", ""), "~/Games/Pellora");
    // Unlike the registry values, the menu entry must hold the absolute path, and the backslash of
    // "poker\poker" has become a slash. The entry lies in a subfolder named after Folder Name.
    EXPECT_NE(read(home.dataHome() / "applications/Pellora/Velkor 포커.desktop").find("Exec=" + (target / "poker/poker").string()),
              std::string::npos);
    EXPECT_NE(read(home.path() / "Desktop/Pellora.desktop").find("Type=Link"), std::string::npos);
    EXPECT_TRUE(fs::exists(home.path() / "shots/setup-window.png"));
}

// The package of the demo run ends with the completion box, so that a person
// at the screen sees that it worked; a headless run answers it and keeps a
// picture of it beside the window's.
TEST_F(SetupProgram, TheDemoPackageEndsWithTheCompletionBox)
{
    put("poker/poker", "program");
    std::string demo = read(fs::path(SUITE_SOURCE_DIR) / "setup/package/poker-setup.ini");
    ASSERT_EQ(mkpackage(demo), 0);
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(read(home.path() / "Games/Pellora/poker/poker"), "program");
    EXPECT_TRUE(fs::exists(home.path() / "shots/setup-window.png"));
    // file_size throws when the file is missing, so this line fails for an absent picture as well
    // as for an empty one.
    EXPECT_GT(fs::file_size(home.path() / "shots/setup-complete.png"), 0u);
}

// The demo package installs the game's files and nothing else that lies in
// the build's games folder, and none of its menu or desktop entries starts
// the client without the login the portal hands it (it would only say that
// arguments are missing and end).
TEST_F(SetupProgram, TheDemoPackageInstallsTheGameOnlyAndNoEntryStartsItBare)
{
    const std::vector<std::string> game = {"poker/poker", "poker/2d-client.ini", "poker/Sprite/loby.spr",
                                           "poker/Image/lobyBoard.img", "poker/Sound/Button.wav",
                                           "VelkorCharacter/fAcc0001.spr"};
    for (const std::string& f : game)
        put(f, f);
    for (const char* stray : {"poker/capture0001.zcf", "poker/mkassets.stamp", "poker/mkassets-manifest.txt"})
        put(stray, "not the game's");
    // Each line that is neither empty nor a "#" comment becomes two arguments, "--only" and the
    // line itself; the fixture puts them before the package folder, which has to come last.
    std::vector<std::string> only;
    std::istringstream list(read(fs::path(SUITE_SOURCE_DIR) / "setup/package/poker-files.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line.front() != '#')
            only.insert(only.end(), {"--only", line});
    ASSERT_EQ(mkpackage(read(fs::path(SUITE_SOURCE_DIR) / "setup/package/poker-setup.ini"), only), 0);
    EXPECT_EQ(runSetup(), 0);

    const fs::path target = home.path() / "Games" / "Pellora";
    std::vector<std::string> installed;
    for (const auto& e : fs::recursive_directory_iterator(target))
        if (e.is_regular_file())
            installed.push_back(fs::relative(e.path(), target).string());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    // Equality catches a missing game file and a stray one alike.
    std::sort(installed.begin(), installed.end());
    std::vector<std::string> want = game;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(installed, want);

    // Counted because the loop below would also pass if it found no entry at all.
    int entries = 0;
    for (const fs::path& folder : {home.dataHome() / "applications", home.path() / "Desktop"})
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().extension() == ".desktop") {
                ++entries;
                EXPECT_EQ(read(e.path()).find((target / "poker/poker").string()), std::string::npos) << e.path();
            }
    EXPECT_GT(entries, 0);
}

// The fixture's automatic answer closes the error box, so the run ends by itself. Its -1 is seen
// here as 255, since an exit status keeps only the low eight bits.
TEST_F(SetupProgram, AFailedEntryEndsWithMinusOne)
{
    put("good.txt", "good");
    ASSERT_EQ(mkpackage("[Main]\nDefault Path=~/Games/Pellora\nChange Path=0\n[Start Page]\nFlag=0\n"), 0);
    fs::remove(package / "good.txt");  // listed, but gone
    EXPECT_EQ(runSetup(), 255);
}

// The first argument of schedulePendingRename is the file to be replaced, the second the copy that
// waits for it. The first pair lies in the system folder and must be carried out, turning "old"
// into "new"; the second aims at a file outside that folder, which must keep its bytes.
TEST_F(SetupProgram, ReplacementsLeftWaitingAreMadeAtTheStart)
{
    const fs::path system = plat::suiteSystemFolder(), outside = home.path() / "outside";
    fs::create_directories(system);
    std::ofstream(system / "a.dll") << "old";
    std::ofstream(system / "a.dll.tmp") << "new";
    std::ofstream(outside) << "keep";
    ASSERT_TRUE(plat::schedulePendingRename(system / "a.dll", system / "a.dll.tmp"));
    ASSERT_TRUE(plat::schedulePendingRename(outside, system / "a.dll.tmp"));
    // A package that stops at its version check.
    ASSERT_EQ(mkpackage("[Start Page]\nFlag=0\n[Version]\nMode=1\n"
                        "Version Path=HKEY_CURRENT_USER\\Software\\Nothing\\Version\n"),
              0);
    // This package installs nothing, so the new content of a.dll can only come from the work done
    // at the start.
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(read(system / "a.dll"), "new");
    EXPECT_EQ(read(outside), "keep");
}

// The fixture has stored Version 50 and left the boxes unanswered, so the kill lands after Version
// became 100 and Exec and Path were added. A killed process cannot clean up; the journal it leaves
// is what the next start works from.
TEST_F(SetupEndedFromOutside, AKilledRunIsPutBackByTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startUntilTheValuesAreWritten());
    setup.kill();
    // The killed process has to be gone before the next installer starts, because an installer
    // that finds another one running ends without doing its work.
    ASSERT_TRUE(setup.waitForExit(10000));
    ASSERT_TRUE(value("Exec")) << "nothing could put it back yet";

    // This also sets SUITE_AUTO_ANSWER again, so the second run does not wait at a box. It calls
    // the base SetUp only, so Version 50 is not written anew and must come from the restore.
    ASSERT_NO_FATAL_FAILURE(startAnInstallerThatStopsAtOnce());
    expectTheValuesAsBefore();
}

// Here no second installer runs before the checks: the signalled process itself must restore
// Version to 50, remove Exec and Path and leave no journal, all before it exits.
TEST_F(SetupEndedFromOutside, SigtermPutsTheValuesBackAsCancelDoes)
{
    ASSERT_NO_FATAL_FAILURE(startUntilTheValuesAreWritten());
    setup.terminate();
    ASSERT_TRUE(setup.waitForExit(10000));
    uint32_t code = 0;
    ASSERT_TRUE(setup.exitCode(code));
    EXPECT_EQ(code, 255u) << "the exit code of a cancelled installation";
    expectTheValuesAsBefore();
}

} // namespace
} // namespace setup
