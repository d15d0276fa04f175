/*
 * Runs the program's main window and its one server connection. The window procedure takes
 * creation, moves, closes, display commands and socket notices, and passes other messages on to
 * the view's procedure. Creation performs the launcher handshake. Received bytes go from a read
 * notice through the block assembler to the handlers, while blocks to send wait in a queue that is
 * flushed at once and again on write notices. Closing a connected session sends a quit first and
 * ends on the server's close or on a timer, whichever comes first.
 */
#include "billiards/frame/main_frame.h"

#include "billiards/frame/pipe_handshake.h"
#include "billiards/senders/view_senders.h"
#include "billiards/services/program_caption.h"
#include "platform/crossprocess/cross_process.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/net/socket_codes.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

#include <QEventLoop>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace billiards {

namespace {

// Both the window's client size and the full-screen mode that is asked for; they must agree for
// the window at 0,0 to fill the screen.
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
// Bytes waiting for the socket before the connection counts as stuck.
constexpr size_t kUnsentLimit = 1u << 20;

// The IPv4 address of a host name or dotted address; false when none.
bool resolveHost(const std::string& host, uint16_t port, plat::SocketAddressIn& out)
{
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    // The hints allow IPv4 only, so the first result can be read as a sockaddr_in. Its address is
    // already in network order and is copied byte for byte.
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(out.address, &in->sin_addr.s_addr, 4);
    out.portNetworkOrder = plat::hostToNetwork16(port);
    freeaddrinfo(found);
    return true;
}

} // namespace

void CGameSocket::OnReceive(int) { owner_.frameReceiveMessage(); }
void CGameSocket::OnClose(int) { owner_.frameDisconnect(); }

CMainFrame::CMainFrame(LaunchLine line, BilliardsSettings settings)
    : line_(std::move(line)), settings_(std::move(settings))
{
}

CMainFrame::~CMainFrame()
{
    // The window goes first, because its procedure holds a pointer to this object.
    destroy();
    socket_.reset();
}

void CMainFrame::setView(ViewServices* view, plat::WndProc viewProc)
{
    // The handlers are built for one view, so a new view gets new ones and a null view leaves
    // none.
    view_ = view;
    viewProc_ = std::move(viewProc);
    handlers_ = view_ ? std::make_unique<GameHandlers>(*view_, *this) : nullptr;
}

int32_t CMainFrame::frameDispatchMessage(const GameBlock& block)
{
    if (handlers_)
        return handlers_->frameDispatchMessage(block);
    return blockCode(block) == 0 ? 0 : 1;
}

plat::HWND CMainFrame::create()
{
    plat::WindowSpec spec;
    spec.className = "CMainFrame";
    spec.title = kProgramCaption;
    spec.clientWidth = kFrameWidth;
    spec.clientHeight = kFrameHeight;
    spec.frameless = true;
    // The window calls back through this pointer, so the frame must stay at the same address for
    // as long as the window lives.
    spec.proc = [this](plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) { return windowProc(h, m, w, l); };
    return plat::createWindow(spec);
}

void CMainFrame::destroy()
{
    if (hwnd_ && plat::isWindow(hwnd_))
        plat::destroyWindow(hwnd_);
}

plat::LRESULT CMainFrame::windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    switch (msg) {
    case plat::WM_CREATE:
        // Stored before OnCreate runs, since the handshake and the message posted on its failure
        // already need the handle.
        hwnd_ = hwnd;
        return OnCreate();
    case plat::WM_MOVE:
        OnMove(plat::xFromLParam(lParam), plat::yFromLParam(lParam));
        return 0;
    case plat::WM_DESTROY:
        OnDestroy();
        return 0;
    case plat::WM_SYSCOMMAND:
        OnSysCommand(static_cast<uint32_t>(wParam), lParam);
        return 0;
    case plat::WM_NCLBUTTONDBLCLK:
        OnNcLButtonDblClk(static_cast<int>(wParam), lParam);
        return 0;
    case plat::WM_CLOSE:
    case kLauncherClose:
        if (connecting_) {
            // Asked to close while the connection is being made: the wait
            // ends, and the close is taken again once it has.
            closeWhileConnecting_ = true;
            return 0;
        }
        if (handshakeDone_) {
            // The desktop's close (the window manager's close button, Alt+F4)
            // is the player's, as the caption's close box is: it follows
            // the same rule, so a game is never left without a word. The
            // launcher's close ends the game as the frame's close command.
            if (msg == plat::WM_CLOSE && view_)
                view_->titleBarClose();
            else
                OnSysCommand(plat::SC_CLOSE, 0);
            return 0;
        }
        // Without a finished handshake there is no game to leave, so the window goes and the
        // program ends with 0.
        plat::destroyWindow(hwnd);
        frameQuit(0);
        return 0;
    case plat::WM_TIMER:
        if (wParam == kQuitAnswerTimer) {
            // The server never answered CM_QUIT.
            endAfterQuit();
            return 0;
        }
        // Other timers are not the frame's and go on to the view's procedure below.
        break;
    case kSocketMessage:
        onSocketNotice(wParam, lParam);
        return 0;
    case plat::WM_PIPE_DATA:
    case plat::WM_PIPE_CLOSED:
        // The pipe messages end here and do not reach the view.
        return plat::defWindowProc(hwnd, msg, wParam, lParam);
    default:
        break;
    }
    if (viewProc_)
        return viewProc_(hwnd, msg, wParam, lParam);
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

int CMainFrame::OnCreate()
{
    // The launcher's messages to this program reach it through this handle,
    // which the handshake gives the launcher.
    launcherMessages_ = std::make_unique<plat::CrossProcessReceiver>(
        [this](const plat::CrossProcessMessage& m) {
            // The launcher's WM_CLOSE is renamed on the way in, so that windowProc can tell it
            // from a close by the player. A message that comes after the window is gone is
            // dropped.
            if (hwnd_)
                plat::postMessage(hwnd_, m.msg == plat::WM_CLOSE ? kLauncherClose : m.msg, m.wParam, m.lParam);
        });
    const uint32_t own = launcherMessages_->handle() ? launcherMessages_->handle() : hwnd_;
    HandshakeResult r = gamePipeHandshake(line_.readPipe, line_.writePipe, own, settings_.handshakeTimeoutMs);
    if (r.outcome == HandshakeOutcome::Done) {
        launcherWindow_ = r.launcherWindow;
        handshakeDone_ = 1;
        return 0;
    }
    // The two texts differ only in their ending: one exclamation mark for a failed write, two for
    // every other outcome.
    plat::messageBox(0,
                     plat::cp949(r.outcome == HandshakeOutcome::WriteFailed ? "메뉴에서 실행시켜 주십시요!"
                                                                            : "메뉴에서 실행시켜 주십시요!!"),
                     kProgramCaption, plat::MB_OK);
    // Posted, so that creation finishes first. As this path leaves handshakeDone_ unset,
    // windowProc then takes the branch that destroys the window and quits.
    plat::postMessage(hwnd_, plat::WM_CLOSE, 0, 0);
    return 0;
}

void CMainFrame::OnMove(int, int)
{
    if (view_) {
        view_->d3dOnMove();
        view_->viewFrameMoved();
    }
}

void CMainFrame::OnDestroy()
{
    plat::killTimer(hwnd_, kQuitAnswerTimer);
    // The launcher is told once, and only if the launch line named a write pipe and the handshake
    // gave the launcher's window.
    if (line_.writePipe != 0 && launcherWindow_ != 0 && !launcherTold_) {
        launcherTold_ = true;
        plat::postCrossProcessMessage(launcherWindow_, plat::WM_PIPE_CLOSED, 0, 0);
    }
    // Cleared last, as the timer above needs the handle. From here on the functions that test
    // hwnd_ leave the window alone.
    hwnd_ = 0;
}

void CMainFrame::framePostSysCommand(uint32_t command)
{
    if (hwnd_)
        plat::postMessage(hwnd_, plat::WM_SYSCOMMAND, command, 0);
}

void CMainFrame::frameQuit(int32_t exitCode)
{
    // A quit_ function, when set, takes the place of the message loop's quit.
    if (quit_)
        quit_(exitCode);
    else
        plat::postQuitMessage(exitCode);
}

void CMainFrame::showMessage(const char* utf8Text)
{
    plat::messageBox(hwnd_, plat::cp949(utf8Text), kProgramCaption, plat::MB_OK);
}

// ---- display states ----

void CMainFrame::OnSysCommand(uint32_t command, plat::LPARAM)
{
    // The low four bits of a system command can carry extra data, so they are masked off: 0xF032
    // counts as 0xF030.
    switch (command & 0xFFF0u) {
    case plat::SC_MINIMIZE:
    case plat::SC_MAXIMIZE:
    case plat::SC_RESTORE:
        changeDisplayState(command & 0xFFF0u);
        // The caption's buttons show the state the window is in, whether the
        // caption, the desktop (its full screen, a task bar) or a failed
        // display change decided it.
        if (view_)
            view_->titleBarFollowDisplay(displayState_ == 2 || displayState_ == 3);
        break;
    case plat::SC_CLOSE:
        // The desktop gets its own mode back first; a window that is no
        // longer full screen says so, so that maximising works again.
        if (displayState_ == 2 && frameSetDisplayMode(0))
            displayState_ = 1;
        if (frameConnected()) {
            if (view_)
                view_->viewSenders().viewSendQuit();
            // The end is put off: endAfterQuit later does the shutdown and the exit with 1 that
            // the other branch does at once.
            frameAwaitQuitAnswer();
        } else {
            if (view_)
                view_->viewShutdown();
            frameQuit(1);
        }
        break;
    default:
        break;
    }
}

void CMainFrame::changeDisplayState(uint32_t command)
{
    // displayState_ is 0 when minimised from the normal window, 1 when normal, 2 when full screen
    // and 3 when minimised from full screen. Minimising and restoring full screen thus goes 2, 3,
    // 2. A minimise in state 0 or 3 and a restore in state 1 change nothing.
    switch (command) {
    case plat::SC_MINIMIZE:
        if (displayState_ == 1) {
            plat::showWindow(hwnd_, plat::SW_MINIMIZE);
            displayState_ = 0;
        } else if (displayState_ == 2) {
            // The desktop gets its mode back before the window goes down:
            // leaving full screen shows the window normal again.
            const int32_t left = frameSetDisplayMode(0);
            plat::showWindow(hwnd_, plat::SW_MINIMIZE);
            // If the desktop's mode did not come back, the state stays 2, so a later restore tries
            // again to leave full screen.
            displayState_ = left ? 3 : 2;
        }
        break;
    case plat::SC_MAXIMIZE:
        // A second pass in full screen would save the full-screen mode and position as the ones to
        // return to.
        if (displayState_ != 2) {
            // Where the window stands shown normal, even when the desktop
            // has filled the screen with it already.
            plat::getNormalClientOrigin(hwnd_, &savedX_, &savedY_);
            if (frameSetDisplayMode(1))
                displayState_ = 2;
        }
        break;
    case plat::SC_RESTORE:
        if (displayState_ == 0) {
            plat::showWindow(hwnd_, plat::SW_RESTORE);
            displayState_ = 1;
        } else if (displayState_ == 2) {
            if (frameSetDisplayMode(0)) {
                // The saved place may lie outside an 800 by 600 screen, so the move waits until
                // the former mode is back.
                plat::moveWindow(hwnd_, savedX_, savedY_);
                plat::showWindow(hwnd_, plat::SW_RESTORE);
                displayState_ = 1;
            }
        } else if (displayState_ == 3) {
            plat::showWindow(hwnd_, plat::SW_RESTORE);
            // This saves the desktop's mode afresh but not the window's position, so a later
            // restore still uses the place stored at the maximise.
            displayState_ = frameSetDisplayMode(1) ? 2 : 3;
        }
        break;
    default:
        break;
    }
}

void CMainFrame::OnNcLButtonDblClk(int hitTest, plat::LPARAM)
{
    if (hitTest != plat::HTCAPTION)
        return;
    OnSysCommand(displayState_ == 2 ? plat::SC_RESTORE : plat::SC_MAXIMIZE, 0);
}

// Releases the view's 3D, changes the mode and starts the 3D again. It returns 0 when the change
// fails with one of the codes below or the new mode gets no 3D; the callers then keep
// displayState_ as it was, so the state follows the mode.
int32_t CMainFrame::frameSetDisplayMode(int32_t fullScreen)
{
    if (view_)
        view_->d3dCleanup();
    plat::DisplayMode mode;
    plat::DisplayMode back;
    if (fullScreen) {
        // Must be read before the change, as leaving full screen has no other record of the
        // desktop's mode. The refresh rate is carried over: a desktop at 75 Hz gives 800 by 600 at
        // 16 bits and 75 Hz.
        savedMode_ = plat::currentDisplayMode();
        mode = {kFrameWidth, kFrameHeight, 16, savedMode_.frequency};
        back = savedMode_;
        plat::moveWindow(hwnd_, 0, 0);
    } else {
        mode = savedMode_;
        back = {kFrameWidth, kFrameHeight, 16, savedMode_.frequency};
    }
    const int result = plat::changeDisplayMode(hwnd_, mode);
    const char* failure = nullptr;
    switch (result) {
    case plat::DISP_CHANGE_SUCCESSFUL:
        // With no view there is no 3D to start, and the changed mode alone counts as success.
        if (!view_ || view_->d3dRestart())
            return 1;
        // No 3D in the new mode: back to the mode before, with its 3D.
        plat::changeDisplayMode(hwnd_, back);
        view_->d3dRestart();
        return 0;
    case plat::DISP_CHANGE_RESTART:
        failure = "화면색상 변경 실패\n리부팅이 필요하므로 변경하지 않습니다.";
        break;
    case plat::DISP_CHANGE_BADFLAGS:
        failure = "잘못된 플래그";
        break;
    case plat::DISP_CHANGE_NOTUPDATED:
        failure = "레지스트리 등록실패";
        break;
    case plat::DISP_CHANGE_BADMODE:
        failure = "화면모드 지원안됨";
        break;
    case plat::DISP_CHANGE_FAILED:
        failure = "화면조정 실패";
        break;
    default:
        return 1;
    }
    showMessage(failure);
    // The mode did not change: the table comes back as it was.
    if (view_)
        view_->d3dRestart();
    return 0;
}

// ---- the connection ----

int32_t CMainFrame::frameConnect(const std::string& host, int32_t port)
{
    // A second connect opens nothing and still returns 1, since a connection exists.
    if (socket_) {
        showMessage("접속되어있음");
        return 1;
    }
    auto s = std::make_unique<CGameSocket>(*this);
    int error = 0;
    // Events are selected before connecting, so that the outcome of a connect that cannot finish
    // at once arrives as an FD_CONNECT notice.
    if (!s->socket.open(error) ||
        !s->socket.selectEvents(hwnd_, kSocketMessage,
                                plat::FD_READ | plat::FD_WRITE | plat::FD_OOB | plat::FD_ACCEPT | plat::FD_CONNECT |
                                    plat::FD_CLOSE,
                                error)) {
        showMessage("생성실패");
        return 0;
    }
    s->socket.setBufferSizes(65536, 65536, error);

    plat::SocketAddressIn address;
    bool connected = false;
    // The range is tested before the cast, which would turn 65536 into port 0. A port of 0, as the
    // launch line gives for a bad word, fails here without a lookup.
    if (port > 0 && port <= 65535 && resolveHost(host, static_cast<uint16_t>(port), address)) {
        int r = s->socket.connect(address, error);
        if (r == 0) {
            connected = true;
        } else if (error == plat::WSAEWOULDBLOCK) {
            // Wait for the outcome as a modal box waits: the window's
            // messages keep flowing, and a close ends the wait.
            socket_ = std::move(s);
            connecting_ = true;
            connectDone_ = false;
            closeWhileConnecting_ = false;
            QEventLoop wait;
            // A disconnect during the wait empties socket_, which ends the loop too.
            while (!connectDone_ && !closeWhileConnecting_ && socket_)
                wait.processEvents(QEventLoop::WaitForMoreEvents);
            connecting_ = false;
            // Taken out again, so that every failure below leaves socket_ empty and a later
            // connect can start afresh.
            s = std::move(socket_);
            // connectError_ counts only once connectDone_ is set, and s is null if the socket was
            // dropped during the wait.
            connected = connectDone_ && connectError_ == 0 && s;
            if (closeWhileConnecting_) {
                s.reset();
                // With connecting_ clear, windowProc no longer defers the close. It goes out as
                // kLauncherClose whoever asked, so after a handshake it runs the frame's close
                // command and not the caption's close box.
                plat::postMessage(hwnd_, kLauncherClose, 0, 0);
                return 0;
            }
        }
    }
    if (!connected) {
        s.reset();
        showMessage("접속실패");
        return 0;
    }
    socket_ = std::move(s);
    return 1;
}

void CMainFrame::onSocketNotice(plat::WPARAM socketHandle, plat::LPARAM notice)
{
    CGameSocket* s = socket_.get();
    // Notices come through the message queue, so one can arrive after its socket was closed or
    // replaced; the handle test drops it.
    if (!s || s->socket.handle() != socketHandle)
        return;
    const int error = plat::selectError(notice);
    switch (plat::selectEvent(notice)) {
    case plat::FD_CONNECT:
        connectDone_ = true;
        connectError_ = error;
        break;
    case plat::FD_READ:
        s->OnReceive(error);
        break;
    case plat::FD_WRITE:
        flushSends();
        break;
    case plat::FD_CLOSE:
        // This can destroy the object s points to, so nothing after it may use s.
        s->OnClose(error);
        // The server's close is its answer to a quit: nothing is left to wait for.
        if (quitAwaited_)
            endAfterQuit();
        break;
    default:
        break;
    }
}

void CMainFrame::frameAwaitQuitAnswer()
{
    // The wait is bounded by a window timer, so without a window none is started.
    if (!hwnd_)
        return;
    quitAwaited_ = true;
    plat::setTimer(hwnd_, kQuitAnswerTimer, quitAnswerMs_, plat::TimerKind::SingleShot);
}

void CMainFrame::endAfterQuit()
{
    // The server's close and the timer both lead here. Clearing the flag and the timer first keeps
    // the other one from ending the program a second time. After a server close the socket is
    // already gone, and frameDisconnect returns at once.
    quitAwaited_ = false;
    if (hwnd_)
        plat::killTimer(hwnd_, kQuitAnswerTimer);
    frameDisconnect();
    if (view_)
        view_->viewShutdown();
    frameQuit(1);
}

void CMainFrame::frameSendMessage(const GameBlock& block)
{
    // Blocks offered before the connection is made are dropped, not kept for later.
    if (!socket_ || connecting_)
        return;
    sendBuffer_.fill(0);
    sendBuffer_ = block;
    // The limit of 1048576 bytes is room for 2048 blocks of 512. A block that would pass it ends
    // the connection, so a server that stops reading cannot make the queue grow without end.
    if (unsent_.size() + kGameMessageSize > kUnsentLimit) {
        frameDisconnect();
        return;
    }
    unsent_.insert(unsent_.end(), sendBuffer_.begin(), sendBuffer_.end());
    flushSends();
}

void CMainFrame::flushSends()
{
    uint8_t chunk[4096];
    // socket_ is tested on each round because a failed send disconnects, which empties both it and
    // the queue.
    while (socket_ && !unsent_.empty()) {
        const size_t n = std::min(unsent_.size(), sizeof chunk);
        std::copy(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(n), chunk);
        int error = 0;
        int sent = socket_->socket.send(chunk, static_cast<int>(n), error);
        if (sent < 0) {
            if (error != plat::WSAEWOULDBLOCK)
                frameDisconnect();
            return;  // the write notification brings the rest
        }
        // Only what the socket accepted leaves the queue: if it takes 1000 of 4096 bytes, the next
        // round starts at the 1001st.
        unsent_.erase(unsent_.begin(), unsent_.begin() + sent);
    }
}

void CMainFrame::frameReceiveMessage()
{
    // A handler can let further messages in while it runs. A read notice that arrives then is
    // turned away, so that a later block is not dispatched inside an earlier one.
    if (!socket_ || receiving_)
        return;
    receiving_ = true;
    uint8_t chunk[8192];
    int error = 0;
    // Asks for no more than the assembler can hold, so that bytes taken from the socket also fit.
    // No room at all ends the connection.
    const size_t want = std::min(sizeof chunk, received_.room());
    int n = want ? socket_->socket.receive(chunk, static_cast<int>(want), error) : 0;
    if (want == 0 || (n > 0 && !received_.append(chunk, static_cast<size_t>(n)))) {
        frameDisconnect();
    } else if (n < 0 && error != plat::WSAEWOULDBLOCK) {
        frameDisconnect();
    } else {
        // A read of 1300 bytes into an empty assembler gives two blocks and leaves 276 bytes for
        // the next read. A read that would block also comes here and finds no new block.
        GameBlock block;
        // A handler may disconnect: the rest of this read is then dropped.
        while (socket_ && received_.next(block))
            frameDispatchMessage(block);
    }
    receiving_ = false;
    retired_.reset();
}

void CMainFrame::frameDisconnect()
{
    if (!socket_)
        return;
    socket_->socket.close();
    // During a read, CGameSocket::OnReceive is still running on this object further up the call
    // chain. The socket is therefore parked in retired_ and freed when frameReceiveMessage is
    // done, while socket_ is empty at once and stops the dispatch loop.
    if (receiving_)
        retired_ = std::move(socket_);
    else
        socket_.reset();
    // Part of a block left from this connection would shift every block of the next one, and
    // unsent blocks would go to the wrong session.
    received_.clear();
    unsent_.clear();
    if (view_) {
        // Shown whichever side closed the connection, with a time-out of 4000 ms counted from now.
        view_->msgBoxShow(290, 210, 265, 117, 1, plat::cp949("서버 접속 해제"), "msgbox2.pvk");
        view_->msgBoxSetTimeout(4000, plat::timeGetTime());
    }
}

void CMainFrame::frameAddChatLine(uint32_t colour, const std::string& text)
{
    // Without a view there is no chat log, and the line is dropped.
    if (view_)
        view_->chatLogAddLine(colour, text);
}

} // namespace billiards
