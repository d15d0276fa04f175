#include "launcher/dialog/tests/integration/game_fixture.h"

#include "platform/registry/registry_profile.h"

#include <fstream>
#include <sstream>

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
    if (dlg && dlg->gameProcess.started()) {
        dlg->gameProcess.kill();
        dlg->gameProcess.waitForExit(5000);
    }
    LauncherFixture::TearDown();
}

void GameFixture::installGame(int version, const std::string& exec)
{
    plat::RegistryProfile profile(context.store, kProfileCompany, kProfileApplication);
    profile.writeString(kCode, "Name", "Billiards");
    profile.writeString(kCode, "Exec", exec);
    profile.writeString(kCode, "Path", gameFolder.string());
    profile.writeInt(kCode, "Version", static_cast<uint32_t>(version));
}

void GameFixture::writeBehaviour(const std::string& text) { std::ofstream(gameFolder / "fake-game.txt") << text; }

std::vector<std::string> GameFixture::gameRecord() const
{
    std::ifstream in(gameFolder / "fake-game.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

::testing::AssertionResult GameFixture::gameRecorded(const std::string& prefix, int ms)
{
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

bool GameFixture::startGame(const CPortalPacket& start, peer::PortalScript after, const std::string& line)
{
    peer::PortalScript script = roadTo(start);
    script.insert(script.end(), after.begin(), after.end());
    startServer(std::move(script));
    startLauncher(line);
    if (!connectToServer())
        return false;
    return pumpUntil([&] { return dlg->RelayState == 2 || dlg->ended() || !boxes.empty(); }) && dlg->RelayState == 2;
}

} // namespace launcher::testing
