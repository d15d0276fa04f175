#pragma once
// The billiards client's main frame: the frameless 800 x 600 window
// "Tovacue", the launch line and the pipe handshake with the launcher, the
// connection to the game server with its reassembly and dispatch, and the
// display states (window, full screen, minimised). The view is the frame's
// only child: the messages the frame does not take go to its procedure.
#include "billiards/frame/billiards_settings.h"
#include "billiards/frame/block_assembler.h"
#include "billiards/frame/launch_line.h"
#include "billiards/handlers/game_handlers.h"
#include "billiards/services/view_services.h"
#include "platform/net/stream_socket.h"
#include "platform/window/display_mode.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class CrossProcessReceiver;
}

namespace billiards {

class CMainFrame;

// The connection to the game server: a stream socket whose notifications
// reach the frame's window; receive and close go to the frame.
class CGameSocket {
public:
    explicit CGameSocket(CMainFrame& owner) : owner_(owner) {}
    ~CGameSocket() { socket.close(); }
    CGameSocket(const CGameSocket&) = delete;
    CGameSocket& operator=(const CGameSocket&) = delete;

    void OnReceive(int error);
    void OnClose(int error);

    plat::StreamSocket socket;

private:
    CMainFrame& owner_;
};

class CMainFrame final : public FrameServices, public HandlerFrame {
public:
    // The socket's notifications to the frame's window.
    static constexpr plat::UINT kSocketMessage = plat::WM_USER + 1;
    // The launcher's WM_CLOSE as it reaches the frame: the launcher ends the
    // game (it lost the portal), unlike the player's close, which may ask.
    static constexpr plat::UINT kLauncherClose = plat::WM_USER + 2;
    // The frame's timer that ends the program when the server does not
    // answer CM_QUIT within 5 seconds.
    static constexpr uintptr_t kQuitAnswerTimer = 0xB1;

    CMainFrame(LaunchLine line, BilliardsSettings settings);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The view that receives the frame's other messages and serves the
    // handlers; set before create().
    void setView(ViewServices* view, plat::WndProc viewProc);
    // How the program ends (the message loop's quit unless a test says).
    void setQuit(std::function<void(int32_t)> quit) { quit_ = std::move(quit); }
    // How long a CM_QUIT waits for its answer (5000 ms unless a test says).
    void setQuitAnswerMs(uint32_t ms) { quitAnswerMs_ = ms; }
    // Makes the window (OnCreate runs inside: the handshake). 0 when the
    // window could not be made at all.
    plat::HWND create();
    // Destroys the window (OnDestroy: the launcher is told once).
    void destroy();

    // The window procedure and its handlers.
    plat::LRESULT windowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    int OnCreate();
    void OnMove(int x, int y);
    void OnDestroy();
    void OnSysCommand(uint32_t command, plat::LPARAM lParam);
    void OnNcLButtonDblClk(int hitTest, plat::LPARAM point);
    // 1 done, 0 failed (its message box shown).
    int32_t frameSetDisplayMode(int32_t fullScreen);
    void frameReceiveMessage();
    // Code 0 gives 0, any other code 1 (with no view yet nothing is handled).
    int32_t frameDispatchMessage(const GameBlock& block);

    // FrameServices
    const std::string& frameUserId() const override { return line_.userId; }
    const std::string& frameServerHost() const override { return line_.serverHost; }
    int32_t frameServerPort() const override { return line_.serverPort; }
    int32_t frameHandshakeDone() const override { return handshakeDone_; }
    int32_t frameDisplayState() const override { return displayState_; }
    uint32_t frameWindow() const override { return hwnd_; }
    bool frameConnected() const override { return socket_ != nullptr; }
    int32_t frameConnect(const std::string& host, int32_t port) override;
    void frameSendMessage(const GameBlock& block) override;
    void frameDisconnect() override;
    void frameAwaitQuitAnswer() override;
    void frameAddChatLine(uint32_t colour, const std::string& text) override;

    // HandlerFrame
    const std::string& frameClientVersion() const override { return clientVersion_; }
    void framePostSysCommand(uint32_t command) override;
    void frameQuit(int32_t exitCode) override;

    const LaunchLine& launchLine() const { return line_; }
    uint32_t launcherWindow() const { return launcherWindow_; }
    GameHandlers* handlers() { return handlers_.get(); }

private:
    // Minimise, maximise and restore: the display state they lead to.
    void changeDisplayState(uint32_t command);
    void flushSends();
    void onSocketNotice(plat::WPARAM socketHandle, plat::LPARAM notice);
    void showMessage(const char* utf8Text);
    // The end of a quit that the server did not answer or answered by closing.
    void endAfterQuit();

    const std::string clientVersion_ = "1.01.400";
    std::function<void(int32_t)> quit_;
    uint32_t quitAnswerMs_ = 5000;
    bool quitAwaited_ = false;
    LaunchLine line_;
    BilliardsSettings settings_;
    ViewServices* view_ = nullptr;
    plat::WndProc viewProc_;
    std::unique_ptr<GameHandlers> handlers_;
    plat::HWND hwnd_ = 0;

    // The connection.
    GameBlock sendBuffer_{};
    std::unique_ptr<CGameSocket> socket_;
    std::unique_ptr<CGameSocket> retired_;  // closed inside a dispatch, deleted after it
    BlockAssembler received_;
    std::deque<uint8_t> unsent_;  // bytes the socket had no room for yet
    bool receiving_ = false;
    bool connecting_ = false;
    bool connectDone_ = false;
    int connectError_ = 0;
    bool closeWhileConnecting_ = false;

    // The launch.
    int32_t displayState_ = 1;
    int32_t handshakeDone_ = 0;
    uint32_t launcherWindow_ = 0;
    bool launcherTold_ = false;
    std::unique_ptr<plat::CrossProcessReceiver> launcherMessages_;

    // Full screen.
    plat::DisplayMode savedMode_;
    int savedX_ = 0, savedY_ = 0;
};

} // namespace billiards
