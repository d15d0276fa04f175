// The account flows: a new user's registration, the user's registration
// information, the registration of a billing number (after a purpose-4
// login, and from the context menu's "IP 등록..."), the ID check while the
// registration dialog runs, and the hidden buttons that start them.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/dialog/billing_number_dialog.h"
#include "launcher/dialog/new_user_dialog.h"
#include "launcher/launch/account_checks.h"
#include "launcher/launch/string_table.h"
#include "launcher/protocol/account_messages.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QLineEdit>

#include <memory>

namespace launcher {
namespace {


// A registration dialog that is the main dialog's sub-dialog while it
// lives: received messages go to the sub-dialog dispatch while it runs.
class SubDialogScope {
public:
    SubDialogScope(CLauncherDlg& dlg, CNewUserDlg& sub) : dlg_(dlg)
    {
        dlg_.subDialog = &sub;
        dlg_.subDialogOpen = 1;
    }
    ~SubDialogScope()
    {
        dlg_.subDialogOpen = 0;
        dlg_.subDialog = nullptr;
    }
    SubDialogScope(const SubDialogScope&) = delete;
    SubDialogScope& operator=(const SubDialogScope&) = delete;

private:
    CLauncherDlg& dlg_;
};

UserInfoMessage infoOf(const CNewUserDlg& d)
{
    return {d.password, d.name, d.residentNumber, d.field60, d.field20, d.field30};
}

// The six values of the registration information into the dialog.
void presetInfo(CNewUserDlg& d, const UserInfoMessage& info)
{
    d.password = info.password;
    d.name = info.name;
    d.residentNumber = info.residentNumber;
    d.field60 = info.field60;
    d.field20 = info.field20;
    d.field30 = info.field30;
}

} // namespace

void CLauncherDlg::onControlButton(int id)
{
    // Over a dial-up line that is not up yet, the first three dial first.
    if (phoneMode == 1 && id != IDC_PAID_REGISTER && dialFirst(id))
        return;
    switch (id) {
    case IDC_START:
        sendPortalLogin(1);
        break;
    case IDC_USER_INFO:
        sendPortalLogin(3);
        break;
    case IDC_NEW_USER:
        onNewUserButton();
        break;
    case IDC_PAID_REGISTER:
        sendPortalLogin(4);
        break;
    default:
        break;
    }
}

void CLauncherDlg::onNewUserButton()
{
    if (!userIdText.empty()) {
        userIdText = plat::toCp949(userIdEdit_->text());
        passwordText = plat::toCp949(passwordEdit_->text());
    }
    const LaunchValues& launch = context.launch;
    const std::string& sponsor = context.settings.sponsorCode;
    if (userIdText.empty() && !sponsor.empty() && launch.idToken == sponsor && launch.extraToken == sponsor) {
        // The sponsor edition registers its users on the sponsor's page.
        int answer = plat::messageBox(0,
                                      plat::cp949("아직 후원사 회원 카드에 가입하지 않으셨습니다.\n"
                                                  "후원사 홈페이지에서 회원으로 가입하시겠습니까?"),
                                      plat::cp949("비등록 회원"), plat::MB_YESNO | plat::MB_ICONINFORMATION);
        if (answer == plat::IDYES) {
            plat::messageBox(0, plat::cp949("처음 이용하시는 경우에는 홈페이지에서 실행하셔야 합니다."),
                             plat::cp949("실행 방법"), plat::MB_OK | plat::MB_ICONINFORMATION);
            plat::openWebPage(context.settings.sponsorRegistrationPage);
        }
        return;
    }

    registerNewUser();
}

bool CLauncherDlg::registerNewUser()
{
    const LaunchValues& launch = context.launch;
    CNewUserDlg& dialog = registrationDialog();
    dialog.newUserMode = 1;
    if (kept.newUser) {
        // What the person typed before the connection was lost.
        NewUserMessage typed = kept.takeNewUser();
        dialog.userId = typed.userId;
        dialog.confirmation = typed.info.password;
        presetInfo(dialog, typed.info);
        wipeMessage(typed);
    } else {
        dialog.userId = userIdText;
        dialog.password = passwordText;
        dialog.confirmation = passwordText;
        dialog.name = launch.idToken;
        const std::string extra = launch.extraToken.substr(0, 14);
        dialog.residentPart1 = extra.substr(0, 6);
        dialog.residentPart2 = extra.size() > 7 ? extra.substr(extra.size() - 7) : extra;
    }
    int result;
    {
        SubDialogScope scope(*this, dialog);
        result = dialog.DoModal();
    }
    bool sent = false;
    if (result == plat::IDOK) {
        NewUserMessage m{dialog.userId, infoOf(dialog)};
        sent = sendRequest(writeNewUser(m));
        if (sent)
            enterBusyState();
        else
            kept.newUser = m;
        wipeMessage(m);
    }
    dialog.endRun();
    return sent;
}

bool CLauncherDlg::sendRequest(const CPortalPacket& packet)
{
    if (sendPacket(packet))
        return true;
    // Once the dialog has ended (the person chose to end at the lost
    // connection's question) nobody waits for the answer.
    if (!ended_)
        launcherBox(plat::cp949(kRequestNotDelivered), plat::MB_OK | plat::MB_ICONWARNING);
    return false;
}

void CLauncherDlg::onNewUserResult(CPortalPacket& p)
{
    if (readByte(p, 0) != 0) {
        launcherBox(launcherText(160), plat::MB_OK | plat::MB_ICONINFORMATION);
        if (loginPurpose == 4) {
            sendPortalLogin(4);
            return;
        }
    } else {
        launcherBox(launcherText(118), plat::MB_OK | plat::MB_ICONERROR);
    }
    enableIdleState();
}

void CLauncherDlg::onUserInfo(CPortalPacket& p)
{
    // The portal's values, unless the person's edits that a lost connection
    // kept from it are there to be offered again.
    UserInfoMessage info = kept.userInfo ? kept.takeUserInfo() : readUserInfo(p);
    CNewUserDlg& dialog = registrationDialog();
    dialog.newUserMode = 0;
    dialog.userId = userIdText;
    dialog.confirmation = info.password;
    presetInfo(dialog, info);
    wipeMessage(info);
    int result;
    {
        SubDialogScope scope(*this, dialog);
        result = dialog.DoModal();
    }
    if (result == plat::IDOK) {
        UserInfoMessage edited = infoOf(dialog);
        if (!sendRequest(writeUserInfo(CL_USER_INFO_CHANGE, edited)))
            kept.userInfo = edited;
        wipeMessage(edited);
    } else {
        sendProceed();
    }
    dialog.endRun();
}

CNewUserDlg& CLauncherDlg::registrationDialog()
{
    // Built once: its controls are many, and it may run for every
    // registration message the portal sends.
    if (!registrationDialog_)
        registrationDialog_ =
            std::make_unique<CNewUserDlg>(hwnd_, portalHost, context.settings.sponsorGameHost, this);
    else
        registrationDialog_->reuse(hwnd_, portalHost, context.settings.sponsorGameHost);
    return *registrationDialog_;
}

void CLauncherDlg::onUserInfoResult(CPortalPacket& p)
{
    if (readByte(p, 0) == 0)
        launcherBox(launcherText(129), plat::MB_OK | plat::MB_ICONERROR);
    sendProceed();
}

void CLauncherDlg::registerPaidNumber()
{
    CBillingNumberDlg dialog(this);
    if (kept.billing) {
        // The number typed before the connection was lost.
        PaidRegisterMessage typed = kept.takeBilling();
        dialog.part1 = typed.part1;
        dialog.part2 = typed.part2;
        wipeMessage(typed);
    }
    if (dialog.DoModal() == plat::IDOK) {
        // The password typed there stays here; the portal gets its fixed value.
        PaidRegisterMessage m{dialog.part1, dialog.part2, context.settings.passwordValueB};
        if (!sendRequest(writePaidRegister(m)))
            kept.billing = PaidRegisterMessage{m.part1, m.part2, {}};
        wipeMessage(m);
        return;
    }
    sendProceed();
}

void CLauncherDlg::onPaidRegisterResult(CPortalPacket& p)
{
    PaidRegisterResultMessage m = readPaidRegisterResult(p);
    const bool member = scriptNumber == 1;
    switch (m.result) {
    case 0: {
        PaidFlag = 1;
        const std::string pattern = launcherText(162);
        std::string from = formatLocalDate(m.start, pattern), to = formatLocalDate(m.end, pattern);
        launcherBox(insertTexts(launcherText(member ? 177 : 161), {from, to}), plat::MB_OK | plat::MB_ICONINFORMATION);
        break;
    }
    case 1:
        launcherBox(launcherText(164), plat::MB_OK | plat::MB_ICONERROR);
        break;
    case 2:
        launcherBox(launcherText(member ? 178 : 167), plat::MB_OK | plat::MB_ICONERROR);
        break;
    case 3:
        launcherBox(launcherText(165), plat::MB_OK | plat::MB_ICONERROR);
        break;
    case 4:
        launcherBox(launcherText(166), plat::MB_OK | plat::MB_ICONERROR);
        break;
    default:
        break;
    }
    sendProceed();
}

void CLauncherDlg::onIdCheckResult(CPortalPacket& p)
{
    uint8_t value = readByte(p, 0);
    if (subDialog)
        subDialog->showIdCheckResult(value);
}

void CLauncherDlg::registerBillingNumber()
{
    CBillingNumberDlg dialog(this);
    dialog.passwordDisabled = 1;
    if (dialog.DoModal() != plat::IDOK)
        return;
    // Stored for the current game; before the portal named one there is none.
    if (gameCode.empty())
        return;
    profile.writeString(gameCode, "Serial1", dialog.part1);
    profile.writeString(gameCode, "Serial2", dialog.part2);
}

} // namespace launcher
