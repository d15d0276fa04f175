/*
 * Gives a launcher test its game: a folder with the fake game, the game's registry values, and
 * portal scripts that lead up to its start. SetUp links the fake game into gameFolder, and a test
 * then either writes the profile directly or runs the real installer, which points gameFolder at
 * the installed folder. The behaviour file and the record are both looked up in gameFolder, so a
 * behaviour has to be written after that install. startGame joins the parts but installs nothing
 * itself.
 */
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/dialog/new_user_dialog.h"
#include "platform/registry/registry_profile.h"
#include "platform/testing/run_program.h"

#include <QPushButton>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace launcher::testing {

void GameFixture::SetUp()
{
    LauncherFixture::SetUp();
    gameFolder = root / "games" / kCode;
    fs::create_directories(gameFolder);
    fs::create_symlink(fs::path(SUITE_BUILD_DIR) / "peers/fake-game", gameFolder / "fake-game");
}

void GameFixture::TearDown()
{
    // A test may have reset the dialog already, hence the null check. The game is stopped while
    // the dialog that holds its process still exists, before the base takes the rest down.
    if (dlg && dlg->gameProcess.started()) {
        dlg->gameProcess.kill();
        dlg->gameProcess.waitForExit(5000);
    }
    LauncherFixture::TearDown();
}

// Stores the value of gameFolder at the time of the call. A version of kVersion - 1, here 2
// against the portal's 3, leaves the game one behind.
void GameFixture::installGame(int version, const std::string& exec)
{
    plat::RegistryProfile profile(context.store, kProfileCompany, kProfileApplication);
    profile.writeString(kCode, "Name", "Billiards");
    profile.writeString(kCode, "Exec", exec);
    profile.writeString(kCode, "Path", gameFolder.string());
    profile.writeInt(kCode, "Version", static_cast<uint32_t>(version));
}

void GameFixture::installWithSetup(const std::string& code, int version, const std::map<std::string, std::string>& files,
                                   const std::string& folder)
{
    const fs::path package = root / "package";
    // A fatal assertion leaves only the function it stands in; without this wrapper the installer
    // would run on a half-made package.
    ASSERT_NO_FATAL_FAILURE(makeSetupPackage(package, code, version, files, folder));
    ::setenv("SUITE_AUTO_ANSWER", "yes", 1);
    // The installer inherits the variable, which is cleared before the assertion below can leave
    // the function, so later tests don't see it.
    int installed = plat::test::runProgram(package / "setup", {}, root);
    ::unsetenv("SUITE_AUTO_ANSWER");
    ASSERT_EQ(installed, 0);
    // The fake game records beside itself, in the installed folder.
    gameFolder = home / fs::path(std::u8string(folder.begin(), folder.end())) / gameSubfolder;
    ASSERT_TRUE(fs::exists(gameFolder / "fake-game"));
}

// Needs a package folder without a setup program in it, since copy_file throws when the target
// exists.
void GameFixture::makeSetupPackage(const fs::path& package, const std::string& code, int version,
                                   const std::map<std::string, std::string>& files, const std::string& folder,
                                   const std::string& more, bool withProgram)
{
    const fs::path game = package / gameSubfolder;
    fs::create_directories(game);
    fs::copy_file(fs::path(SUITE_BUILD_DIR) / "games" / "setup", package / "setup");
    if (withProgram) {
        fs::copy_file(fs::path(SUITE_BUILD_DIR) / "peers" / "fake-game", game / "fake-game");
        ::chmod((game / "fake-game").c_str(), 0755);
    }
    for (const auto& [name, bytes] : files) {
        const fs::path path = game / fs::path(std::u8string(name.begin(), name.end()));
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before mkpackage runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
    const std::string v = std::to_string(version);
    const std::string key = "HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\" + code;
    const fs::path setupFile = package.parent_path() / (package.filename().string() + ".ini");
    // `more` follows the game's registry section directly, so text without a section heading of
    // its own would fall into that section, whose Count stays 4.
    std::ofstream(setupFile)
        << "[Main]\nName=" << gameName << "\nVersion=1.0\nDefault Path=~/" << folder << "\nChange Path=1\n"
           "[Start Page]\nFlag=0\n"
           "[Version]\nMode=0\nVersion Path="
        << key << "\\Version\nInstall Path=" << key << "\\InstallFolder\nValue=" << v
        << "\n[Main Registry]\nCount=1\n1=" << key << "\n[" << key
        << "]\nCount=4\n1=Name,1," << gameName << "\n2=Exec,1,fake-game\n3=Path,1,%EXEPATH%/" << gameSubfolder
        << "\n4=Version,0," << v << "\n"
        << more;
    ASSERT_EQ(plat::test::runProgram(fs::path(SUITE_BUILD_DIR) / "tools" / "mkpackage",
                                     {"--template", setupFile.string(), "--exclude", "setup", package.string()}),
              0);
}

void GameFixture::writeBehaviour(const std::string& text) { std::ofstream(gameFolder / "fake-game.txt") << text; }

std::vector<std::string> GameFixture::gameRecord() const
{
    // Before the game has written anything the stream fails to open and the result is empty, which
    // lets gameRecorded poll early.
    std::ifstream in(gameFolder / "fake-game.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

::testing::AssertionResult GameFixture::gameRecorded(const std::string& prefix, int ms)
{
    // Rereads the whole record on each try, so a matching line from earlier in the test satisfies
    // the wait at once.
    bool found = pumpUntil(
        [&] {
            for (const std::string& line : gameRecord())
                if (line.rfind(prefix, 0) == 0)
                    return true;
            return false;
        },
        ms);
    if (found)
        return ::testing::AssertionSuccess();
    std::string record;
    for (const std::string& line : gameRecord())
        record += "\n  " + line;
    return ::testing::AssertionFailure() << "no \"" << prefix << "\" in the game's record:" << record;
}

peer::PortalScript GameFixture::roadTo(const CPortalPacket& start, uint8_t paidFlag)
{
    using namespace peer;
    return {expectPortal(CL_HELLO),
            sendPortal(writeGameInfo({"Cue", paidFlag, kCode, kVersion})),
            expectPortal(CL_LOGIN),
            sendPortal(writeLoginResult({0, 0})),
            expectPortal(CL_PROCEED),
            sendPortal(start)};
}

CPortalPacket GameFixture::unknownMessage(size_t total)
{
    CPortalPacket p;
    p.packetBegin(0x9999);
    // `total` must be at least the header's size, or the unsigned subtraction wraps to a huge
    // length.
    const std::vector<uint8_t> payload(total - kPortalHeaderSize, 0xA5);
    p.packetPutBytes(payload.data(), payload.size());
    return p;
}

ModalDriver GameFixture::checkTakenIdAndCancel(bool& answered)
{
    // The driver keeps a reference to `answered`, which therefore has to outlive it.
    return [this, &answered](QDialog& d, int) {
        auto& dialog = static_cast<CNewUserDlg&>(d);
        dialog.button(CNewUserDlg::IDC_ID_CHECK)->click();
        answered = pumpUntil([&] { return boxesWith(179) == 1; }, 3000);
        dialog.reject();
    };
}

std::vector<uint8_t> GameFixture::joined(std::initializer_list<CPortalPacket> messages)
{
    std::vector<uint8_t> all;
    for (const CPortalPacket& m : messages) {
        // Kept in a local so that both iterators come from the same vector.
        const std::vector<uint8_t> b = peer::bytesOf(m);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

bool GameFixture::startGame(const CPortalPacket& start, peer::PortalScript after, const std::string& line)
{
    peer::PortalScript script = roadTo(start);
    script.insert(script.end(), after.begin(), after.end());
    startServer(std::move(script));
    startLauncher(line);
    if (!connectToServer())
        return false;
    // A message box or the launcher's end also stops the wait, so a failed start returns early;
    // the last check turns those cases into false.
    return pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || !boxes.empty(); }) && dlg->RelayState == 2;
}

} // namespace launcher::testing
