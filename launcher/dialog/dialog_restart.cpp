// The dialog made new again in place: what the session holds let go, every
// record back to its first value, the controls as built, the profile read
// again. A long run that drives one dialog through many sessions (the
// fuzzing of its handlers) costs a fraction of making a dialog each time.
#include "launcher/dialog/launcher_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace launcher {

void CLauncherDlg::restart()
{
    releaseSession();
    // New handles: what was posted to the old window procedure or sent to
    // the old cross-process handle is dropped, as after a dialog's end (the
    // new cross-process handle is made when first asked for).
    plat::unregisterWindowProc(hwnd_);
    openMessageEnds();
    freshRecords();
    freshControls();
    readStartProfile();
}

void CLauncherDlg::releaseSession()
{
    timerPoll_->stop();
    timers_ = plat::TimerSchedule();
    serverSocket.reset();
    retiredSockets_.clear();
    closeLauncherPipes();
    finishDialer();
    closeReceiveFile(false);
    ftpClose();
    // A game still running goes on running; one that has ended is reaped.
    gameProcess = plat::Process();
    upgrade.program = plat::Process();
}

void CLauncherDlg::freshRecords()
{
    portalHost.clear();
    basePort = 4110;
    portCount = 1;
    gatewayGreeting.clear();
    gatewayMode = 0;
    gatewayWindow = 0;
    userIdText.clear();
    passwordText.clear();
    savePassword = 0;
    phoneMode = 0;
    subDialogOpen = 0;
    receiveArea.clear();
    RelayState = 0;
    gameWindow = 0;
    connectCount = 0;
    loginPurpose = 0;
    PaidFlag = 0;
    closing = 0;
    launchKind = 0;
    lastStatusId = 0;
    focusedItem = 0;

    gameCode.clear();
    currentVersion = 0;
    gameName.clear();
    gameExec.clear();
    companyTel.clear();
    companyName.clear();
    gamePath.clear();
    installedVersion = 0;
    freshInstall = 0;
    gameTitle.clear();

    subDialog = nullptr;
    kept.forget();
    serialLinkUp = 0;
    dialing = 0;
    dialProgressSeen = 0;
    dialCount = 0;
    pendingPurpose = 0;
    hangupStarted = 0;
    dialConfig = DialConfig();
    scriptNumber = 0;
    serialDecoder.reset();
    serialReceived_.clear();
    dialupStartPending = false;
    serialDelivering_ = false;

    upgrade.restart();
    upgrade.instemulPathTaken = false;
    upgrade.ftpHost.clear();
    upgrade.ftpBasePath.clear();
    upgrade.ftpUser.clear();
    upgrade.ftpPassword.clear();

    receiveDeferred = false;
    procDepth_ = 0;
    ended_ = false;
    shotIds_.clear();
    relayDropped_ = 0;
}

void CLauncherDlg::freshControls()
{
    hide();
    setWindowState(Qt::WindowNoState);
    setResult(0);
    setWindowTitle("<-| |->");
    status_->clear();
    progress_->reset();
    text1001_->clear();
    text1000_->clear();
    passwordEdit_->clear();
    savePasswordBox_->setChecked(false);
    // Neither radio button is checked in a new dialog; a checked one of an
    // exclusive pair cannot be unchecked while the pair is exclusive.
    for (QRadioButton* radio : {lanRadio_, phoneRadio_}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    closeButton_->setEnabled(true);
    for (const auto& [id, w] : items_)
        w->setEnabled(true);
    disableLoginItems();
}

} // namespace launcher
