// The automatic login of the launch: CL_LOGIN with the launch values, the
// server's verdict, the go-ahead (CL_PROCEED), the blacklist notice and the
// duplicate-login question.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

namespace launcher {

void CLauncherDlg::sendPortalLogin(int purpose)
{
    loginPurpose = purpose;
    userIdText = context.launch.loginId;
    passwordText = context.launch.passwordValue;
    if (userIdText.empty() || passwordText.empty()) {
        launcherBox(launcherText(107), plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    LoginMessage login;
    login.loginId = userIdText;
    login.passwordValue = passwordText;
    login.serial1 = profile.getString(gameCode, "Serial1", "");
    login.serial2 = profile.getString(gameCode, "Serial2", "");
    if (sendRequest(writeLogin(login)))
        enterBusyState();
}

void CLauncherDlg::sendProceed()
{
    // The go-ahead asks the portal to start the game: not for a game an
    // installer is writing now.
    if (!installValuesAsJudged())
        return;
    sendRequest(writeByte(CL_PROCEED, 1));
}

void CLauncherDlg::onLoginResult(CPortalPacket& p)
{
    LoginResultMessage result = readLoginResult(p);
    if (result.status == 1) {
        plat::messageBox(0,
                         plat::cp949("데이터베이스 서버와의 연결이 끊어졌습니다.\n잠시후 다시 연결해 주십시요"),
                         plat::cp949("연결 오류"), plat::MB_OK | plat::MB_ICONINFORMATION);
        endSession();
        return;
    }
    if (result.status == 2) {
        launcherBox(launcherText(119), plat::MB_OK | plat::MB_ICONERROR);
        enableIdleState();
        return;
    }
    switch (result.accountState) {
    case 0:
        if (PaidFlag == 1)
            launcherBox(launcherText(163), plat::MB_OK | plat::MB_ICONWARNING);
        PaidFlag = 1;
        break;
    case 3:
        launcherBox(launcherText(120), plat::MB_OK | plat::MB_ICONERROR);
        enableIdleState();
        break;
    case 4:
        launcherBox(launcherText(121), plat::MB_OK | plat::MB_ICONERROR);
        enableIdleState();
        break;
    default:
        break;
    }
    afterLogin();
}

void CLauncherDlg::afterLogin()
{
    showStatusId(122);
    if (loginPurpose == 3) {
        sendRequest(writeEmpty(CL_USER_INFO_REQUEST));
        return;
    }
    if (loginPurpose != 4 || PaidFlag == 1) {
        sendProceed();
        return;
    }
    registerPaidNumber();
}

void CLauncherDlg::onBlacklist(CPortalPacket& p)
{
    BlacklistMessage m = readBlacklist(p);
    if (m.kind != 3)
        return;
    // The server's name fills a place of the text; it is never a format.
    launcherBox(insertTexts(launcherText(172), {m.name, context.settings.serviceCentrePhone}), plat::MB_OK | plat::MB_ICONERROR);
    enableIdleState();
}

void CLauncherDlg::onDuplicateLogin(CPortalPacket& p)
{
    switch (readByte(p, 2)) {
    case 0:
        plat::postMessage(hwnd_, WM_SEND_HELLO, 0, 0);
        break;
    case 1:
        if (launcherBox(plat::cp949("귀하의 아이디로 다른 사용자가 사용하고 있습니다.\n"
                                    "다른 사용자의 접속을 끊고 접속하시겠습니까?"),
                        plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES) {
            rawSend(kDuplicateAnswerYes, 2);
            plat::postMessage(hwnd_, WM_SEND_HELLO, 0, 0);
        } else {
            rawSend(kDuplicateAnswerNo, 2);
            // Over a dial-up line nothing more: the line and the dialog stay.
            if (phoneMode == 1)
                break;
            if (serverSocket)
                serverSocket->Close();
            endDialog(1);
        }
        break;
    default:
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
        break;
    }
}

} // namespace launcher
