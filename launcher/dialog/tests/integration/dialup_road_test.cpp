// The whole road over a dial-up line, with the fake dialer module reaching
// the fake portal in its serial mode: dial, the line up and the hello, the
// game's information and its upgrade over the line, the login, the start
// of the fake game in the pipe form with the start bytes first and the
// game's bytes coded both ways, the hang-up after the game, and the end.
// Each stage is printed as it is reached.
#include "launcher/dialog/tests/integration/dialup_fixture.h"
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "platform/files/atomic_file.h"

#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstdio>

namespace launcher::testing {
namespace {

using namespace peer;

class DialUpRoad : public DialupFixture {
protected:
    static void stage(const char* what) { std::printf("[dial-up road] %s\n", what); }
};

TEST_F(DialUpRoad, DialUpgradeLogInPlayOverTheSerialLinkHangUpAndQuit)
{
    // Installed one version behind the portal's, which offers two files (one
    // compressed) of every byte value over the line.
    installGame(kVersion - 1);
    const std::string plain = UpgradeFixture::noise(10000, 1), packed = UpgradeFixture::noise(6000, 2);
    peer::UpgradeSetOptions set;
    set.files = {UpgradeFixture::file("a.dat", plain), UpgradeFixture::file("b.dat", packed, true)};
    peer::serveUpgradeSet(server, set);
    writeBehaviour("echo\n");
    context.settings.dialupStartHost = "127.0.0.1";
    writeDialFile("[SCRIPT_SECTION]\nMAPPING_COUNT=1\nMAP_01=127.0.0.1\n"
                  "[SCRIPT_BODY01]\nCOUNT=1\nTRIG_DATA_01=CONNECT\nRESP_DATA_01=\n");
    // Bytes of every coding range, as the portal's game traffic after the start.
    const std::vector<uint8_t> gameBytes = {0x05, 0x22, 0x41, 0x90, 0xA5};
    server.handle(CL_LOGIN, [](const RecordedPortalMessage&, PortalReplies& replies) {
        replies.send(writeLoginResult({0, 0}));
    });
    server.handle(CL_PROCEED, [gameBytes](const RecordedPortalMessage& m, PortalReplies& replies) {
        CPortalPacket p = m.packet();
        if (readByte(p, 0) != 1)
            return;
        replies.send(writeByte(SV_START_PIPE, 1));
        replies.sendRaw(gameBytes);
    });
    server.setSerialMode(true);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion}))});
    installModule("progress 0\nconnect 0\nsplit 1\nportal " + std::to_string(server.port()) + "\n");
    startDialup();
    ASSERT_TRUE(dlg->dialer.loaded());
    ASSERT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);

    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial"));
    stage("dial: the module dials 0149000");
    ASSERT_TRUE(pumpUntil([&] { return dlg->timerSet(TIMER_MODEM_UP); }));
    advance(1000);
    ASSERT_EQ(dlg->serialLinkUp.load(), 1);
    ASSERT_TRUE(serverGot(CL_HELLO));
    stage("line up: CL_HELLO reached the portal coded");

    ASSERT_TRUE(serverGot(CL_UPGRADE_START));
    ASSERT_TRUE(serverGot(CL_LOGIN, 1, 20000));
    EXPECT_EQ(plat::readWholeFile(gameFolder / "a.dat", 1 << 20).value_or(""), plain);
    EXPECT_EQ(plat::readWholeFile(gameFolder / "b.dat", 1 << 20).value_or(""), packed);
    EXPECT_EQ(countReceived(CL_UPGRADE_FTP_REQ), 0u);
    EXPECT_EQ(dlg->installedVersion, kVersion);
    stage("upgrade: two files came over the line, whole, and the version is stored");

    ASSERT_TRUE(serverGot(CL_PROCEED));
    EXPECT_EQ(dlg->PaidFlag, 1);
    stage("login: CL_LOGIN answered, CL_PROCEED sent");

    ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || !boxes.empty(); }, 10000));
    ASSERT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    ASSERT_TRUE(gameRecorded("handshake"));
    EXPECT_EQ(dlg->launchKind, 1);
    stage("game start: the fake game runs in the pipe form");
    // The portal's bytes wait behind the start bytes, 900 ms on.
    advance(899);
    EXPECT_TRUE(dlg->dialupStartPending);
    advance(1);
    EXPECT_FALSE(dlg->dialupStartPending);
    ASSERT_TRUE(gameRecorded("data 5 30600100f0"));
    ASSERT_TRUE(gameRecorded("data 5 05224190a5"));
    stage("game bytes: the start bytes first, then the portal's, decoded");
    // The game echoes what it got; the portal decodes it back at the end of its stream.
    const std::vector<uint8_t> echoed = {0x30, 0x60, 0x01, 0x00, 0xF0, 0x05, 0x22, 0x41, 0x90, 0xA5};
    ASSERT_TRUE(pumpUntil([&] {
        std::vector<uint8_t> stream = server.receivedStream();
        return stream.size() >= echoed.size() && std::equal(echoed.begin(), echoed.end(), stream.end() - 10);
    }));
    EXPECT_EQ(server.failure(), "");
    stage("echo: the game's bytes went back to the portal coded");

    // The player closes the game.
    plat::postCrossProcessMessage(dlg->gameWindow, plat::WM_CLOSE, 0, 0, context.messageFolder);
    ASSERT_TRUE(pumpUntil([&] { return dlg->hangupStarted == 1; }, 10000));
    ASSERT_TRUE(waitModuleLogged("hangup"));
    stage("hang-up: the game was closed and the line is dropped");
    advance(7000);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(moduleLogged("finish"), 1u);
    EXPECT_TRUE(gameRecorded("end: "));
    stage("quit: the module finished and the launcher ended");
}

} // namespace
} // namespace launcher::testing
