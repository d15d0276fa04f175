// The dialog made new in place: after a session with a connection, timers,
// changed controls and messages on their way, a restarted dialog stands as
// a newly made one, hears nothing meant for its old handles, and runs a new
// session.
#include "launcher/dialog/tests/integration/launcher_fixture.h"

#include "launcher/protocol/portal_messages.h"
#include "platform/crossprocess/cross_process.h"
#include "platform/window/messages.h"

#include <QCoreApplication>

namespace launcher::testing {
namespace {

using namespace peer;

// What tells one dialog from another to its user and to its handlers.
struct DialogState {
    std::string status;
    int lastStatusId;
    std::vector<bool> enabled;
    std::string title;
    bool visible;
    bool ended;
    int progress;
    std::string text1000;
    std::string text1001;
    std::string userId;
    std::string portalHost;
    int basePort;
    int phoneMode;
    int relayState;
    int connectCount;
    int closing;
    bool socket;
    std::vector<bool> timers;
    std::string gameCode;
    uint16_t currentVersion;

    bool operator==(const DialogState&) const = default;
};

DialogState stateOf(const CLauncherDlg& d)
{
    DialogState s{d.statusText(), d.lastStatusId, {}, d.windowTitle().toStdString(), d.isVisible(), d.ended(),
                  d.progressPos(), d.itemText(IDC_ITEM_1000), d.itemText(IDC_ITEM_1001), d.userIdText,
                  d.portalHost, d.basePort, d.phoneMode, d.RelayState, d.connectCount, d.closing,
                  d.serverSocket != nullptr, {}, d.gameCode, d.currentVersion};
    for (int id : {IDC_USER_ID, IDC_PASSWORD, IDC_SAVE_PASSWORD, IDC_START, IDC_NEW_USER, IDC_USER_INFO,
                   IDC_PAID_REGISTER, IDC_LAN, IDC_PHONE, IDC_DIAL_SETTINGS, IDC_DIAL_STATUS, IDC_STATUS})
        s.enabled.push_back(d.itemEnabled(id));
    for (uintptr_t id : {TIMER_CONNECT, TIMER_GATEWAY_WATCH, TIMER_GAME_WATCH, TIMER_MODEM_UP, TIMER_DIALUP_START})
        s.timers.push_back(d.timerSet(id));
    return s;
}

using RestartTest = LauncherFixture;

TEST_F(RestartTest, ARestartedDialogStandsAsANewOneAndRunsANewSession)
{
    startServer({expectPortal(CL_HELLO), sendPortal(writeByte(SV_DUPLICATE_LOGIN, 0)), expectPortal(CL_HELLO),
                 expectPortal(CL_HELLO)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(serverGot(CL_HELLO, 2));
    dlg->setItemText(IDC_ITEM_1000, "12 KB");
    dlg->setProgressPos(40);
    dlg->enableIdleState();
    dlg->setTimer(TIMER_GAME_WATCH, 1000);
    dlg->requestConnect();
    const DialogState newlyMade = stateOf(CLauncherDlg(context));
    ASSERT_NE(stateOf(*dlg), newlyMade);

    // A message on its way to the old window procedure, one to the old
    // cross-process handle.
    const plat::HWND oldHandle = dlg->windowHandle();
    const uint32_t oldCrossProcess = dlg->crossProcessHandle();
    ASSERT_TRUE(plat::postMessage(oldHandle, WM_PIPE_CLOSED, 0, 0));
    plat::postCrossProcessMessage(oldCrossProcess, WM_PIPE_CLOSED, 0, 0, context.messageFolder);

    dlg->restart();
    pumpUntil([] { return false; }, 50);
    EXPECT_TRUE(boxes.empty()) << "a message for the old handles reached the dialog";
    EXPECT_NE(dlg->windowHandle(), oldHandle);
    EXPECT_NE(dlg->crossProcessHandle(), oldCrossProcess);
    EXPECT_EQ(dlg->relayQueued(), 0u);
    EXPECT_EQ(dlg->relayDropped(), 0u);

    EXPECT_EQ(stateOf(*dlg), newlyMade);

    // The new session connects and says hello again.
    dlg->OnInitDialog();
    ASSERT_TRUE(connectToServer());
    EXPECT_TRUE(pumpUntil([&] { return dlg->lastStatusId == 105; }));
    EXPECT_EQ(dlg->connectCount, 1);
}

} // namespace
} // namespace launcher::testing
