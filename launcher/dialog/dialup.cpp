// The dial-up connection: the dialer module's loading and start, the two
// radio buttons, dialling with its time-outs, the module's messages and
// the four dial-up timers, the reset that returns to idle, "종료" while
// dialling, and the hang-up after a game.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_text.h"

#include <QPushButton>
#include <QRadioButton>

namespace launcher {
namespace {

using plat::qt;

constexpr char kModemReset[] = "atz\r";

} // namespace

std::filesystem::path CLauncherDlg::dialFile() const
{
    return std::filesystem::path(context.launcherFolder) / kDialFile;
}

void CLauncherDlg::connectDialupControls()
{
    connect(lanRadio_, &QRadioButton::clicked, this, [this] { onLanRadio(); });
    connect(phoneRadio_, &QRadioButton::clicked, this, [this] { onPhoneRadio(); });
    connect(static_cast<QPushButton*>(item(IDC_DIAL_SETTINGS)), &QPushButton::clicked, this, [this] { onPhoneSettings(); });
    connect(static_cast<QPushButton*>(item(IDC_DIAL_STATUS)), &QPushButton::clicked, this, [this] {
        if (dialer.loaded())
            dialer.calls().displayWindow(1);
    });
    connect(static_cast<QPushButton*>(item(IDC_HELP)), &QPushButton::clicked, this, [this] { onDialHelp(); });
}

bool CLauncherDlg::loadDialer()
{
    uint32_t missing = 0;
    DialerModule::Load result = dialer.load(context.launcherFolder, context.settings.dialerModule, missing);
    if (result == DialerModule::Load::incomplete)
        plat::messageBox(0, dialerMaskText(missing), plat::cp949("오류"), plat::MB_OK);
    return result == DialerModule::Load::loaded;
}

// The launcher never ends with the line up: the line is hung up, and the
// module finished and released, whichever way it ends.
void CLauncherDlg::finishDialer()
{
    if (dialer.loaded()) {
        if (serialLinkUp.load() == 1 || dialing == 1)
            dialer.calls().hangUp();
        dialer.calls().moduleFinish();
    }
    serialLinkUp = 0;
    dialing = 0;
    unloadDialer();
}

void CLauncherDlg::unloadDialer()
{
    // Callbacks that come while the module goes find no dialog.
    detachSerialLink();
    dialer.unload();
}

// The port test: the script and the modem's reset when the port opens.
void CLauncherDlg::portTest(bool enableSettingsOnFailure)
{
    if (dialer.calls().getPortOpenable() != 0) {
        loadDialScript();
        dialer.calls().serialSend(reinterpret_cast<const uint8_t*>(kModemReset), 4);
        return;
    }
    plat::messageBox(0, plat::cp949("포트 선택이 잘못 됐습니다."), "", plat::MB_OK);
    if (enableSettingsOnFailure)
        enableItems({IDC_DIAL_SETTINGS}, true);
}

void CLauncherDlg::ensureDialer()
{
    if (dialer.loaded())
        return;
    serialLinkUp = 0;
    if (!loadDialer())
        return;
    dialerInit();
    portTest(false);
}

void CLauncherDlg::onPhoneRadio()
{
    phoneMode = 1;
    phoneRadio_->setChecked(true);
    // The LAN connection and its connect loop end here.
    killTimer(TIMER_CONNECT);
    if (serverSocket)
        serverSocket->Close();
    enterBusyState();
    enableItems({IDC_START, IDC_DIAL_SETTINGS, IDC_DIAL_STATUS, IDC_NEW_USER, IDC_USER_INFO}, true);
    setWindowTitle("<-| |->");
    writeDeviceType(dialFile(), true);
    if (dialer.loaded())
        return;
    if (!loadDialer())
        return;
    dialerInit();
    portTest(true);
}

void CLauncherDlg::onLanRadio()
{
    enableItems({IDC_DIAL_SETTINGS, IDC_DIAL_STATUS}, false);
    phoneMode = 0;
    lanRadio_->setChecked(true);
    setWindowTitle("<-| |->");
    writeDeviceType(dialFile(), false);
    if (dialer.loaded()) {
        dialer.calls().moduleFinish();
        unloadDialer();
    }
    requestConnect();
}

bool CLauncherDlg::dialFirst(int button)
{
    if (serialLinkUp.load() != 0)
        return false;
    switch (button) {
    case IDC_START:
        setWindowTitle(qt(scriptNumber == 1 || scriptNumber == 4 || scriptNumber == 5 || scriptNumber == 6
                              ? "본 서비스는 시간당 600원(분당10원)의 부가요금 서비스입니다..."
                              : "본 서비스는 분당20원의 부가요금 서비스입니다..."));
        pendingPurpose = 1;
        break;
    case IDC_USER_INFO:
        pendingPurpose = 3;
        break;
    case IDC_NEW_USER:
        pendingPurpose = 2;
        break;
    default:
        return false;
    }
    enterBusyState();
    plat::postMessage(hwnd_, WM_DIAL, 1, 0);
    return true;
}

int CLauncherDlg::onDial(plat::WPARAM wParam)
{
    if (dialing == 1 || wParam == 0)
        return 0;
    ensureDialer();
    if (!dialer.loaded()) {
        // No module: nothing to dial with; the controls come back.
        enableIdleState();
        return 0;
    }
    std::string dialString = dialConfig.innerLine == 1 ? dialConfig.innerPrefix + "," : std::string();
    dialString += dialConfig.accessNumber;
    enableItems({IDC_LAN, IDC_PHONE, IDC_DIAL_SETTINGS}, false);
    enterBusyState();
    dialer.calls().dialNumber(dialString.c_str(), static_cast<int>(dialString.size()));
    dialCount += 1;
    dialing = 1;
    dialProgressSeen = 0;
    setTimer(TIMER_DIAL_TIMEOUT, 60000);
    return 1;
}

void CLauncherDlg::dialupReset(bool timedOut)
{
    if (timedOut)
        killTimer(TIMER_DIAL_TIMEOUT);
    if (dialer.loaded())
        dialer.calls().hangUp();
    serialLinkUp = 0;
    dialing = 0;
    receiveArea.clear();
    connectCount = 0;
    portCount = 1;
    RelayState = 0;
    loginPurpose = 0;
    closing = 0;
    resetUpgrade();
    serialDecoder.reset();
    serialReceived_.clear();
    dialProgressSeen = 0;
    enableItems({IDC_START}, false);
    enableItems({IDC_LAN, IDC_PHONE, IDC_DIAL_SETTINGS, IDC_DIAL_STATUS}, true);
}

bool CLauncherDlg::dialupMessage(plat::UINT msg, plat::WPARAM wParam)
{
    switch (msg) {
    case WM_DIAL:
        onDial(wParam);
        return true;
    case WM_DIALER_PROGRESS:
        setTimer(TIMER_DIAL_TIMEOUT, 30000);
        dialProgressSeen = 1;
        return true;
    case WM_DIALER_STATE:
        setTimer(TIMER_DIAL_TIMEOUT, 30000);
        return true;
    case WM_DIALER_CONNECTED:
        killTimer(TIMER_DIAL_TIMEOUT);
        setTimer(TIMER_MODEM_UP, 1000);
        return true;
    case WM_DIALER_DISCONNECTED:
        setTimer(TIMER_DIAL_RESET, dialProgressSeen == 1 ? 7000 : 500);
        return true;
    case WM_HANGUP:
        if (dialer.loaded())
            dialer.calls().hangUp();
        if (wParam == 1)
            setTimer(TIMER_HANGUP_REPEAT, 10000);
        return true;
    case WM_DIALER_QUIT:
        endDialog(1);  // the module is finished there
        return true;
    case WM_SERIAL_DATA:
        onSerialData();
        return true;
    case WM_SERIAL_STATUS:
        onSerialStatus();
        return true;
    default:
        return false;
    }
}

bool CLauncherDlg::dialupTimer(uintptr_t id)
{
    switch (id) {
    case TIMER_MODEM_UP:
        killTimer(TIMER_MODEM_UP);
        serialLinkUp = 1;
        sendPacket(writeEmpty(CL_HELLO));
        enableIdleState();
        return true;
    case TIMER_DIAL_RESET:
        killTimer(TIMER_DIAL_RESET);
        setWindowTitle("<-| |->");
        enterBusyState();
        enableItems({IDC_START, IDC_NEW_USER, IDC_USER_INFO, IDC_USER_ID, IDC_PASSWORD}, true);
        dialing = 0;
        dialProgressSeen = 0;
        // The line is down: nothing more goes out on it, and a coded pair
        // cut by the drop is not carried over.
        serialLinkUp = 0;
        serialDecoder.reset();
        serialReceived_.clear();
        showStatusId(152);
        if (hangupStarted == 1) {
            killTimer(TIMER_HANGUP_REPEAT);
            plat::postMessage(hwnd_, WM_DIALER_QUIT, 0, 0);
            return true;
        }
        showStatusId(108);
        return true;
    case TIMER_DIAL_TIMEOUT:
        // A dial still counted times out; with none the timer just stops.
        if (dialCount <= 0) {
            killTimer(TIMER_DIAL_TIMEOUT);
            return true;
        }
        dialCount -= 1;
        dialupReset(true);
        return true;
    case TIMER_HANGUP_REPEAT:
        plat::postMessage(hwnd_, WM_HANGUP, 0, 0);
        return true;
    case TIMER_DIALUP_START:
        killTimer(TIMER_DIALUP_START);
        dialupStartBytes();
        return true;
    default:
        return false;
    }
}

void CLauncherDlg::dialupCancel()
{
    showStatusId(152);
    if (dialCount > 0) {
        // The line is dropped, and the dial's time-out with it (the next
        // dial starts its own); the user may dial again or leave.
        dialCount -= 1;
        killTimer(TIMER_DIAL_TIMEOUT);
        dialupReset(false);
        return;
    }
    if (dialer.loaded() && serialLinkUp.load() == 1) {
        dialer.calls().removeTriggerData();
        dialer.calls().hangUp();
    }
    serialLinkUp = 0;
    dialing = 0;
    if (RelayState == 2 && gameWindow != 0)
        plat::postCrossProcessMessage(gameWindow, plat::WM_CLOSE, 0, 0, context.messageFolder);
    endDialog(2);  // the module is finished there
}

void CLauncherDlg::dialupGameEnded()
{
    if (hangupStarted == 1)
        return;
    hangupStarted = 1;
    serialLinkUp = 0;
    dialing = 0;
    if (gameWindow != 0)
        plat::postCrossProcessMessage(gameWindow, WM_PIPE_CLOSED, 0, 0, context.messageFolder);
    if (dialer.loaded())
        dialer.calls().removeTriggerData();
    plat::postMessage(hwnd_, WM_HANGUP, 1, 0);
    setTimer(TIMER_HANGUP_REPEAT, 2000);
}

} // namespace launcher
