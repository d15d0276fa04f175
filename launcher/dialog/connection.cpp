// The connection to the portal server: the connect loop over the ports,
// the greeting and the hello, the routing of received bytes into the
// reassembly, a lost connection, the end of the session and of the dialog.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/new_user_dialog.h"
#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <csignal>
#include <cerrno>

namespace launcher {
namespace {

// How often the timers are looked at (real time); their periods run on the
// layer's clock.
constexpr int kTimerPollMs = 10;

} // namespace

// The reassembly's two kinds: the main dispatch, with the switch to the relay,
// and the registration dialog's, which takes only the ID check's answer.
class CLauncherDlg::MainSink final : public PortalReceiveArea::Sink {
public:
    explicit MainSink(CLauncherDlg& d) : d_(d) {}
    void dispatch(CPortalPacket& message) override { d_.dispatchPortalMessage(message); }
    bool relayStarted() override { return d_.RelayState == 2; }

private:
    CLauncherDlg& d_;
};

class CLauncherDlg::SubDialogSink final : public PortalReceiveArea::Sink {
public:
    explicit SubDialogSink(CLauncherDlg& d) : d_(d) {}
    void dispatch(CPortalPacket& message) override { d_.preDispatchPortalMessage(message); }
    bool relayStarted() override { return false; }

private:
    CLauncherDlg& d_;
};

bool CLauncherDlg::OnInitDialog()
{
    portalHost = context.target.portalHost;
    basePort = context.target.basePort;
    portCount = context.target.portCount < 1 ? 1 : context.target.portCount;
    gatewayGreeting = context.target.gatewayGreeting;
    gatewayMode = context.target.gatewayMode;
    gatewayWindow = context.target.gatewayWindow;

    phoneMode = 0;
    enableItems({IDC_DIAL_SETTINGS, IDC_DIAL_STATUS}, false);
    lanRadio_->setChecked(true);
    phoneRadio_->setChecked(false);
    timerPoll_->start(kTimerPollMs);
    if (gatewayMode == 1)
        setTimer(TIMER_GATEWAY_WATCH, 5000);
    readDialConfig();
    plat::postMessage(hwnd_, WM_REQUEST_CONNECT, 0, 0);
    return true;
}

plat::LRESULT CLauncherDlg::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // Once the dialog has ended, nothing more happens in it.
    if (ended_)
        return 0;
    ++procDepth_;
    plat::LRESULT result = 0;
    // Notices of a socket that has since been replaced are dropped.
    auto fromCurrentSocket = [&] {
        return lParam == 0 || (serverSocket && static_cast<plat::SocketHandle>(lParam) == serverSocket->handle());
    };
    switch (msg) {
    case WM_LAUNCHER_SOCKET:
        if (serverSocket && static_cast<plat::SocketHandle>(wParam) == serverSocket->handle())
            serverSocket->onNotify(lParam);
        break;
    case WM_SOCKET_CONNECTED:
        if (fromCurrentSocket())
            onSocketConnected(wParam);
        break;
    case WM_PIPE_CLOSED:
        // From here on nothing goes into the lost connection, whether a
        // dialog runs or not; a new connection is a new socket.
        if (fromCurrentSocket() && phoneMode != 1 && serverSocket)
            serverSocket->markLost();
        // A connection lost while one of the small dialogs runs is told
        // once it has ended: the question would stand under the dialog,
        // and a new connection's messages would go to the dialog's dispatch.
        if (dialogRunning()) {
            // Meanwhile an ID check that waits for its answer stops waiting.
            if (fromCurrentSocket() && phoneMode != 1 && subDialog)
                subDialog->connectionLost();
            postAfterDialogs(hwnd_, msg, wParam, lParam);
        } else if (fromCurrentSocket()) {
            onPipeClosed();
        }
        break;
    case WM_GATEWAY_LOST:
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
        break;
    case WM_SEND_HELLO:
        sendPacket(writeEmpty(CL_HELLO));
        break;
    case WM_CONNECT_NOW:
        // Over a dial-up line the module's link is the connection.
        if (phoneMode != 1)
            connectServer();
        break;
    case WM_REQUEST_CONNECT:
        requestConnect();
        break;
    case WM_SEND_PACKET:
        // 0 when it did not go: the sender then waits for no answer.
        if (auto* packet = reinterpret_cast<const CPortalPacket*>(wParam))
            result = rawSend(packet->packetHeaderPtr(), packet->packetTotalSize()) ? 1 : 0;
        break;
    case plat::WM_TIMER:
        // A tick queued before its timer was killed or set anew is stale.
        if (timers_.settingOf(wParam) == static_cast<uint32_t>(lParam))
            launcherOnTimer(wParam);
        break;
    default:
        dialupMessage(msg, wParam);
        break;
    }
    if (--procDepth_ == 0)
        retiredSockets_.clear();
    return result;
}

void CLauncherDlg::setTimer(uintptr_t id, uint32_t periodMs) { timers_.set(id, periodMs, plat::timeGetTime()); }

void CLauncherDlg::killTimer(uintptr_t id) { timers_.kill(id); }

void CLauncherDlg::pollTimers()
{
    for (uintptr_t id : timers_.takeDue(plat::timeGetTime()))
        plat::postMessage(hwnd_, plat::WM_TIMER, id, static_cast<plat::LPARAM>(timers_.settingOf(id)));
}

void CLauncherDlg::launcherOnTimer(uintptr_t id)
{
    switch (id) {
    case TIMER_CONNECT:
        killTimer(TIMER_CONNECT);
        plat::postMessage(hwnd_, WM_CONNECT_NOW, 0, 0);
        break;
    case TIMER_GATEWAY_WATCH:
        gatewayWatch();
        break;
    case TIMER_GAME_WATCH:
        gameWatch();
        break;
    default:
        dialupTimer(id);
        break;
    }
}

void CLauncherDlg::gatewayWatch()
{
    // The gateway program is a process here: gone (or never there) means lost.
    bool alive = gatewayWindow > 0 && gatewayWindow <= 0x7FFFFFFF &&
                 (::kill(static_cast<pid_t>(gatewayWindow), 0) == 0 || errno == EPERM);
    if (!alive) {
        killTimer(TIMER_GATEWAY_WATCH);
        plat::postMessage(hwnd_, WM_GATEWAY_LOST, 0, 0);
    }
}

void CLauncherDlg::requestConnect() { setTimer(TIMER_CONNECT, 300); }

void CLauncherDlg::connectServer()
{
    if (serverSocket) {
        serverSocket->Close();
        retiredSockets_.push_back(std::move(serverSocket));
    }
    receiveArea.clear();
    serverSocket = std::make_unique<CServerSocket>(*this);
    int port = basePort + connectCount % portCount;
    connectCount += 1;
    showStatusId(104);
    int error = 0;
    if (!serverSocket->Create(error)) {
        plat::messageBox(0, launcherText(103), plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONERROR);
        endSession();
        return;
    }
    serverSocket->Connect(portalHost, port);
}

void CLauncherDlg::onSocketConnected(plat::WPARAM wParam)
{
    if (wParam == 0) {
        requestConnect();  // the next port, 300 ms on
        return;
    }
    if (!gatewayGreeting.empty())
        rawSend(gatewayGreeting.data(), gatewayGreeting.size());
    showStatusId(105);
    sendPacket(writeEmpty(CL_HELLO));
}

bool CLauncherDlg::sendPacket(const CPortalPacket& packet)
{
    return rawSend(packet.packetHeaderPtr(), packet.packetTotalSize());
}

bool CLauncherDlg::connectionUp() const
{
    if (phoneMode == 1)
        return serialLinkUp.load() == 1 && dialer.loaded();
    return serverSocket && serverSocket->live();
}

bool CLauncherDlg::rawSend(const void* bytes, size_t n)
{
    if (!connectionUp())
        return false;
    if (phoneMode == 1)
        serialSend(bytes, n);
    else
        serverSocket->Send(bytes, n);
    return true;
}

int CLauncherDlg::receiveRoute(const uint8_t* bytes, size_t n)
{
    int result = 1;
    if (subDialogOpen == 1)
        result = reassemble(bytes, n, true);
    else if (RelayState == 0 || RelayState == 1)
        result = reassemble(bytes, n, false);
    else if (RelayState == 2)
        result = pipeWrite(bytes, n);
    if (result == 0)
        plat::postMessage(hwnd_, WM_PIPE_CLOSED, 0, 0);
    return result;
}

int CLauncherDlg::reassemble(const uint8_t* bytes, size_t n, bool subDialog)
{
    MainSink main(*this);
    SubDialogSink sub(*this);
    std::vector<uint8_t> rest;
    // The registration dialog waits for the server's answers: they reach it
    // while it is open, even when it runs inside a dispatch (SV_USER_INFO).
    PortalReceiveArea::Outcome outcome =
        subDialog ? receiveArea.feed(bytes, n, sub, rest, PortalReceiveArea::Nested::dispatch)
                  : receiveArea.feed(bytes, n, main, rest);
    if (outcome == PortalReceiveArea::Outcome::oversized) {
        // No message can be that long: the stream is broken.
        if (serverSocket)
            serverSocket->Close();
        return 0;
    }
    if (!rest.empty())
        return pipeWrite(rest.data(), rest.size());
    return 1;
}

void CLauncherDlg::onPipeClosed()
{
    killTimer(TIMER_GAME_WATCH);
    if (RelayState == 2) {
        if (phoneMode == 1) {
            dialupGameEnded();
            return;
        }
        if (gameWindow != 0)
            plat::postCrossProcessMessage(gameWindow, WM_PIPE_CLOSED, 0, 0, context.messageFolder);
        endSession();
        return;
    }
    if (closing == 1)
        return;
    upgradeConnectionLost();
    int answer = plat::messageBox(0, launcherText(150), plat::cp949("Orvanta"),
                                  plat::MB_RETRYCANCEL | plat::MB_ICONWARNING);
    if (answer == plat::IDCANCEL)
        endSession();
    else
        requestConnect();
}

void CLauncherDlg::endSession()
{
    savePassword = savePasswordBox_->isChecked() ? 1 : 0;
    upgradeOnEndSession();
    if (RelayState == 0) {
        sendPacket(writeByte(CL_PROCEED, 0));
    } else if (RelayState == 1) {
        if (!upgrade.stopTold)
            plat::messageBox(0, launcherText(112), plat::cp949("Orvanta"), plat::MB_OK | plat::MB_ICONERROR);
        sendPacket(writeEmpty(CL_UPGRADE_STOP));
    }
    // Over a dial-up line the line and the dialog stay; its own end follows.
    if (phoneMode == 1)
        return;
    if (serverSocket)
        serverSocket->Close();
    endDialog(1);
}

void CLauncherDlg::OnCancel()
{
    killTimer(TIMER_GAME_WATCH);
    if (phoneMode == 1) {
        dialupCancel();
        return;
    }
    if (closing == 0) {
        showStatusId(152);
        closing = 1;
        if (RelayState == 2 && gameWindow != 0)
            plat::postCrossProcessMessage(gameWindow, plat::WM_CLOSE, 0, 0, context.messageFolder);
        endSession();
    } else {
        endDialog(2);
    }
}

void CLauncherDlg::reject() { OnCancel(); }

void CLauncherDlg::endDialog(int result)
{
    if (ended_)
        return;
    ended_ = true;
    timerPoll_->stop();
    finishDialer();
    done(result);
}

} // namespace launcher
