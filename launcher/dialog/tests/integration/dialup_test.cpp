// The dial-up connection with the fake dialer module and the test clock:
// the dial's time-outs (60 s without progress, 30 s after it), the line up
// and the coded hello a second later, "종료" while dialling and again, a
// second dial while one runs, the hang-up after a game repeated until the
// line drops and the end that follows, a module that lacks exports or is
// not there, a port that cannot open, the dial script's hand-over, the
// outside line's prefix, the phone settings written back, and the status
// texts of the module.
#include "launcher/dialog/tests/integration/dialup_fixture.h"
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/dialog/dial_dialogs.h"
#include "launcher/dialog/modal_run.h"
#include "launcher/protocol/account_messages.h"
#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

namespace launcher::testing {
namespace {

using namespace peer;

class DialupTest : public DialupFixture {
protected:
    // A dial-up line to the fake portal (serial mode) running `script`, up
    // after the button's dial and the modem's second.
    void lineUp(PortalScript script, int button = IDC_START)
    {
        server.setSerialMode(true);
        startServer(std::move(script));
        writeDialFile("[SCRIPT_SECTION]\nMAPPING_COUNT=1\nMAP_01=127.0.0.1\n"
                      "[SCRIPT_BODY01]\nCOUNT=1\nTRIG_DATA_01=CONNECT\nRESP_DATA_01=\n");
        installModule("progress 0\nconnect 0\nportal " + std::to_string(server.port()) + "\n");
        startDialup();
        dlg->onControlButton(button);
        ASSERT_TRUE(pumpUntil([&] { return dlg->timerSet(TIMER_MODEM_UP); }));
        advance(1000);
        ASSERT_EQ(dlg->serialLinkUp.load(), 1);
    }
};

TEST_F(DialupTest, WithoutProgressTheDialIsResetAfterSixtySeconds)
{
    installModule("progress never\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial"));
    EXPECT_EQ(moduleLog().back(), "dial 0149000");
    EXPECT_EQ(dlg->dialing, 1);
    EXPECT_EQ(dlg->pendingPurpose, 1);
    EXPECT_FALSE(dlg->itemEnabled(IDC_LAN));
    advance(59999);
    EXPECT_EQ(dlg->dialing, 1);
    EXPECT_EQ(moduleLogged("hangup"), 0u);
    advance(1);
    EXPECT_EQ(dlg->dialing, 0);
    EXPECT_EQ(moduleLogged("hangup"), 1u);
    EXPECT_TRUE(dlg->itemEnabled(IDC_LAN)) << "the controls come back";
    EXPECT_FALSE(dlg->ended());
    // The module's line-down report: 500 ms on (no progress was seen), idle.
    advance(499);
    EXPECT_NE(dlg->lastStatusId, 108);
    advance(1);
    EXPECT_EQ(dlg->lastStatusId, 108);
    EXPECT_TRUE(dlg->itemEnabled(IDC_START));
}

TEST_F(DialupTest, ProgressGivesThirtySecondsFromTheLastReport)
{
    installModule("progress 0\nconnect never\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(pumpUntil([&] { return dlg->dialProgressSeen == 1; }));
    advance(29999);
    EXPECT_EQ(dlg->dialing, 1);
    advance(1);
    EXPECT_EQ(dlg->dialing, 0);
    EXPECT_EQ(dlg->dialProgressSeen, 0);
}

TEST_F(DialupTest, AConnectedLineCarriesTheCodedHelloASecondLaterAndTheAnswersComeBackDecoded)
{
    installGame();
    server.setSerialMode(true);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(CL_LOGIN)});
    // Received runs are handed over cut after their third byte, inside a coded pair.
    std::string longStatus;
    for (int i = 0; i < 150; ++i)
        longStatus += plat::cp949("가");
    installModule("progress 0\nconnect 0\nsplit 3\nportal " + std::to_string(server.port()) + "\nstatus " + longStatus +
                  "\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(pumpUntil([&] { return dlg->timerSet(TIMER_MODEM_UP); }));
    // The module's status goes to the status line, cut to 255 bytes on a character.
    ASSERT_TRUE(pumpUntil([&] { return dlg->statusText().size() == 254; })) << dlg->statusText().size();
    advance(999);
    EXPECT_EQ(dlg->serialLinkUp.load(), 0);
    EXPECT_EQ(moduleLogged("send 8"), 0u);
    advance(1);
    EXPECT_EQ(dlg->serialLinkUp.load(), 1);
    // CL_HELLO (0E 80 00 00) coded is 8 bytes; the portal decodes it back.
    ASSERT_TRUE(waitModuleLogged("send 8"));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(dlg->gameCode, kCode);
    EXPECT_GE(moduleLogged("received"), 1u);
}

TEST_F(DialupTest, CancelWhileDiallingDropsTheLineAndAgainEndsTheProgram)
{
    installModule("progress never\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial"));
    dlg->OnCancel();
    EXPECT_EQ(dlg->dialCount, 0);
    EXPECT_EQ(dlg->dialing, 0);
    EXPECT_EQ(moduleLogged("hangup"), 1u);
    EXPECT_FALSE(dlg->ended()) << "the dialog stays";
    EXPECT_TRUE(dlg->itemEnabled(IDC_PHONE));
    dlg->OnCancel();
    EXPECT_TRUE(dlg->ended());
    EXPECT_EQ(moduleLogged("finish"), 1u);
}

TEST_F(DialupTest, ADialWhileDiallingDoesNothing)
{
    installModule("progress never\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial"));
    plat::postMessage(dlg->windowHandle(), WM_DIAL, 1, 0);
    plat::postMessage(dlg->windowHandle(), WM_DIAL, 1, 0);
    pumpUntil([] { return false; }, 30);
    EXPECT_EQ(moduleLogged("dial"), 1u);
    EXPECT_EQ(dlg->dialCount, 1);
}

TEST_F(DialupTest, AfterAGameTheLineIsHungUpEveryTenSecondsUntilItDropsThenTheLauncherEnds)
{
    installModule("progress never\nhangup-silent 2\n");
    startDialup();
    ASSERT_TRUE(dlg->dialer.loaded());
    dlg->RelayState = 2;  // a game was being served
    plat::postMessage(dlg->windowHandle(), WM_PIPE_CLOSED, 0, 0);
    ASSERT_TRUE(waitModuleLogged("hangup"));
    EXPECT_EQ(dlg->hangupStarted, 1);
    EXPECT_EQ(moduleLogged("remove-triggers"), 1u);
    advance(9999);
    EXPECT_EQ(moduleLogged("hangup"), 1u) << "10 s, not the 2 s first set";
    advance(1);
    EXPECT_EQ(moduleLogged("hangup"), 2u);
    advance(10000);
    EXPECT_EQ(moduleLogged("hangup"), 3u);
    // The third reports the line down: the reset tick, then the end.
    EXPECT_FALSE(dlg->ended());
    advance(500);
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    EXPECT_EQ(moduleLogged("finish"), 1u);
    EXPECT_FALSE(dlg->timerSet(TIMER_HANGUP_REPEAT));
}

TEST_F(DialupTest, AModuleLackingExportsIsNamedByItsMask)
{
    installModule("", "Halvikdll-partial.so");
    startDialup();
    EXPECT_FALSE(dlg->dialer.loaded());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "0208");  // SerialSend 0x008, GetPortOpenable 0x200
    EXPECT_EQ(boxes[0].caption, plat::cp949("오류"));
}

TEST_F(DialupTest, WithoutAModuleDialUpStaysSilentAndTheControlsComeBack)
{
    startDialup();
    EXPECT_FALSE(dlg->dialer.loaded());
    EXPECT_TRUE(boxes.empty());
    dlg->onControlButton(IDC_START);
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(dlg->dialing, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dlg->itemEnabled(IDC_START));
}

TEST_F(DialupTest, APortThatCannotOpenIsToldAndTheSettingsButtonIsOn)
{
    installModule("port-openable 0\n");
    startDialup();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, plat::cp949("포트 선택이 잘못 됐습니다."));
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_TRUE(dlg->itemEnabled(IDC_DIAL_SETTINGS));
    EXPECT_EQ(moduleLogged("trigger"), 0u);
    EXPECT_EQ(moduleLogged("send"), 0u);
}

TEST_F(DialupTest, AfterThePortTestTheScriptAndTheModemResetGoToTheModuleInOrder)
{
    writeDialFile("[SCRIPT_SECTION]\nMAPPING_COUNT=2\nMAP_01=other.example\nMAP_02=127.0.0.1\n"
                  "[SCRIPT_BODY02]\nCOUNT=2\nTRIG_DATA_01=ID:\nTRIG_DATA_02=PW:\nRESP_DATA_01=guest\nRESP_DATA_02=\n");
    installModule("");
    startDialup();
    EXPECT_EQ(dlg->scriptNumber, 2);
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> expected = {"init",           "port-test",    "trigger 3 49443a", "trigger 3 50573a",
                                               "trigger 3 1c1c1c", "response 5 6775657374", "response 1 00",
                                               "response 0 ",    "send 4"};
    EXPECT_EQ(moduleLog(), expected);
}

TEST_F(DialupTest, ADamagedDialFileIsToldAtTheStartAndKeepsTheScriptNumber)
{
    writeDialFile("[SCRIPT_SECTION]\nMAPPING_COUNT=0\n");
    startLauncher();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, plat::cp949("Zepdial.ini 화일에 이상이 있습니다"));
    EXPECT_EQ(dlg->scriptNumber, 0);
}

TEST_F(DialupTest, AnOutsideLineIsDialledFirst)
{
    writeDialFile("[PPP_SECTION]\nSPEED=HIGH\nHIGH=0147777\nINNER=1\nINNERNUM=9\n");
    installModule("progress never\n");
    startDialup();
    dlg->onControlButton(IDC_NEW_USER);
    ASSERT_TRUE(waitModuleLogged("dial"));
    EXPECT_EQ(moduleLog().back(), "dial 9,0147777");
    EXPECT_EQ(dlg->pendingPurpose, 2);
}

TEST_F(DialupTest, ThePhoneSettingsWriteTheSpeedAndTheOutsideLineAndKeepTheOtherLines)
{
    writeDialFile("; dial-up\n[PPP_SECTION]\nSPEED=LOW\nLOW=0140000\n[SCRIPT_SECTION]\nMAPPING_COUNT=1\nMAP_01=127.0.0.1\n");
    startLauncher();
    int templateSeen = 0;
    ModalDriver previous = setModalDriver([&](QDialog& d, int templateId) {
        templateSeen = templateId;
        auto& settings = static_cast<CPhoneSettingsDlg&>(d);
        EXPECT_TRUE(settings.speedButton(0)->isChecked());
        EXPECT_FALSE(settings.innerPrefixEdit()->isEnabled());
        settings.speedButton(2)->setChecked(true);
        settings.innerLineBox()->click();
        EXPECT_TRUE(settings.innerPrefixEdit()->isEnabled());
        settings.OnOK();
    });
    dlg->onPhoneSettings();
    setModalDriver(std::move(previous));
    EXPECT_EQ(templateSeen, 132);
    std::string text = plat::readWholeFile(launcherFolder / "Zepdial.ini", 1 << 16).value_or("");
    EXPECT_NE(text.find("SPEED=HIGH56K"), std::string::npos) << text;
    EXPECT_NE(text.find("INNER=1"), std::string::npos) << text;
    EXPECT_NE(text.find("; dial-up"), std::string::npos);
    EXPECT_NE(text.find("LOW=0140000"), std::string::npos);
    // No number under the new speed: the fallback number.
    EXPECT_EQ(dlg->dialConfig.accessNumber, "0149001");
}

TEST_F(DialupTest, TheHelpListsItsLinesInThreeBlocks)
{
    CDialHelpDlg help;
    help.OnInitDialog();
    ASSERT_EQ(help.list()->count(), 23);
    int headings = 0, blanks = 0;
    for (const char* line : kDialHelpLines) {
        std::string s = line;
        headings += s.rfind("*** ", 0) == 0 && s.size() > 8 && s.compare(s.size() - 4, 4, " ***") == 0;
        blanks += s.empty();
    }
    EXPECT_EQ(headings, 3);
    EXPECT_EQ(blanks, 2);
}

TEST_F(DialupTest, WhatTheButtonAskedBeforeDiallingIsDoneOnceTheGameIsKnown)
{
    installGame();
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                                    expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 0})),
                                    expectPortal(CL_USER_INFO_REQUEST)},
                                   IDC_USER_INFO));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(dlg->pendingPurpose, 3);
    EXPECT_EQ(dlg->loginPurpose, 3);
}

// Over the line as over a socket: the registration dialog opens in the
// middle of what the module handed over, and the ID check's answer that
// comes while it is open reaches the receive area after those bytes.
TEST_F(DialupTest, OverTheLineTheAnswerToTheIdCheckWaitsForTheBytesThatCameBeforeIt)
{
    installGame();
    bool answered = false;
    DriveDialogs drive(checkTakenIdAndCancel(answered));
    const CPortalPacket information =
        writeUserInfo(SV_USER_INFO, {"pw1", "Kim", "800101-1234567", "f60", "f20", "f30"});
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                                    expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 0})),
                                    expectPortal(CL_USER_INFO_REQUEST),
                                    sendPortalRaw(joined({information, unknownMessage(5005)})),
                                    expectPortal(CL_ID_CHECK), sendPortal(writeByte(SV_ID_CHECK_RESULT, 1)),
                                    expectPortal(CL_PROCEED), sendPortal(writeByte(SV_NEW_USER_RESULT, 0))},
                                   IDC_USER_INFO));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_TRUE(answered) << "the answer was taken into the long message";
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(118) == 1; })) << "the stream is out of step after the dialog";
}

TEST_F(DialupTest, OverTheLineAnUpgradeAsksForTheFilesOnTheConnection)
{
    installGame(kVersion - 1);
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                                    expectPortal(CL_INSTALL_DECIDED), sendPortal(writeByte(SV_VERSION_VERDICT, 1)),
                                    expectPortal(CL_UPGRADE_START)}));
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(dlg->RelayState, 1);
    EXPECT_EQ(countReceived(CL_UPGRADE_FTP_REQ), 0u);
}

// An INET-form game's bytes go to the portal unchanged over the line, its
// leave block included: it is not turned into CL_GAME_LEFT.
TEST_F(DialupTest, OverTheLineAnInetGamesBytesAreRelayedUnchanged)
{
    installGame();
    writeBehaviour("leave 50\n");
    ASSERT_NO_FATAL_FAILURE(lineUp(roadTo(writeStartInet({"", 1, "10.0.0.7", 7110}))));
    ASSERT_TRUE(pumpUntil([&] { return dlg->RelayState == 2 || !boxes.empty(); }, 10000));
    ASSERT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    EXPECT_EQ(dlg->launchKind, 2);
    const std::vector<uint8_t> leave = {16, 0, 0, 0};
    EXPECT_TRUE(pumpUntil([&] {
        std::vector<uint8_t> stream = server.receivedStream();
        return stream.size() >= leave.size() && std::equal(leave.begin(), leave.end(), stream.end() - 4);
    })) << "the leave block reaches the portal as the game wrote it";
    EXPECT_EQ(countReceived(CL_GAME_LEFT), 0u);
    EXPECT_EQ(dlg->RelayState, 2);
}

// Answered No over the line: "~0" goes out and nothing more happens; the
// line and the dialog stay.
TEST_F(DialupTest, ADuplicateLoginAnsweredNoOverTheLineDoesNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO), sendPortal(writeByte(SV_DUPLICATE_LOGIN, 1))}));
    answer = plat::IDNO;
    ASSERT_TRUE(pumpUntil([&] { return !boxes.empty(); }));
    const std::vector<uint8_t> no = {'~', '0'};
    ASSERT_TRUE(pumpUntil([&] {
        std::vector<uint8_t> stream = server.receivedStream();
        return stream.size() >= 2 && std::equal(no.begin(), no.end(), stream.end() - 2);
    }));
    pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(dlg->ended());
    EXPECT_EQ(dlg->serialLinkUp.load(), 1);
    EXPECT_EQ(moduleLogged("hangup"), 0u);
    EXPECT_EQ(moduleLogged("finish"), 0u);
}

// However the launcher ends while the line is up, the line is hung up and
// the module finished, once.
TEST_F(DialupTest, TheProgramNeverEndsWithTheLineUp)
{
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO)}));
    ASSERT_TRUE(scriptDone());
    dlg.reset();
    EXPECT_EQ(moduleLogged("hangup"), 1u);
    EXPECT_EQ(moduleLogged("finish"), 1u);
}

// "종료" while dialling ends that dial's time-out: the next dial has its
// own 60 s, as the first had.
TEST_F(DialupTest, EveryDialHasItsTimeOutAfterACancelledOne)
{
    installModule("progress never\n");
    startDialup();
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial"));
    dlg->OnCancel();
    EXPECT_FALSE(dlg->timerSet(TIMER_DIAL_TIMEOUT));
    advance(120000);
    EXPECT_EQ(dlg->dialCount, 0);
    ASSERT_FALSE(dlg->ended());
    advance(500);  // the line-down report of the hang-up
    dlg->onControlButton(IDC_START);
    ASSERT_TRUE(waitModuleLogged("dial", 2));
    EXPECT_EQ(dlg->dialing, 1);
    advance(60000);
    EXPECT_EQ(dlg->dialing, 0) << "the second dial timed out";
    EXPECT_EQ(dlg->dialCount, 0);
    EXPECT_EQ(moduleLogged("hangup"), 2u);
}

// The dial-up reset in the middle of an upgrade over the line: the file
// being received is closed and removed and the upgrade's figures start
// again; the next line's upgrade runs from the beginning.
TEST_F(DialupTest, TheResetDropsTheUpgradeInProgress)
{
    installGame(kVersion - 1);
    peer::UpgradeSetOptions set;
    set.files = {UpgradeFixture::file("big.dat", UpgradeFixture::noise(20000, 4))};
    set.chunkSize = 1000;
    peer::serveUpgradeSet(server, set);
    // Stopped after the first chunk: the portal answers no acknowledgement.
    server.handle(CL_UPGRADE_ACK, [](const RecordedPortalMessage&, PortalReplies&) {});
    ASSERT_NO_FATAL_FAILURE(lineUp({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion}))}));
    ASSERT_TRUE(pumpUntil([&] { return dlg->upgrade.currentReceived > 0; }, 10000));
    ASSERT_TRUE(fs::exists(gameFolder / "big.dat.part"));
    dlg->OnCancel();
    EXPECT_FALSE(dlg->ended());
    EXPECT_EQ(dlg->upgrade.currentFile, -1);
    EXPECT_FALSE(fs::exists(gameFolder / "big.dat.part"));
    EXPECT_EQ(dlg->upgrade.currentReceived, 0u);
    EXPECT_EQ(dlg->upgrade.overallReceived, 0u);
    EXPECT_EQ(dlg->upgrade.fileCount, 0u);
    EXPECT_EQ(dlg->upgrade.filesSeen, 0);
    EXPECT_EQ(dlg->upgrade.filesDone, 0);
    EXPECT_TRUE(dlg->upgrade.doneList.empty());
}

} // namespace
} // namespace launcher::testing
