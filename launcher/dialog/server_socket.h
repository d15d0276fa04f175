#pragma once
// CServerSocket: the launcher's connection to the portal server, a
// non-blocking stream socket whose notifications reach the main dialog.
// Connect and close become the dialog's private messages (WM_SOCKET_CONNECTED,
// WM_PIPE_CLOSED), tagged with this socket's handle so that the notices of a
// socket the dialog has since replaced are dropped; received bytes go to
// the dialog's receiveRoute in slices of at most 4096, strictly in the
// order they came (a receive inside the routing of another routes the
// bytes that one still holds first). Bytes the socket cannot take at once
// wait in order and go out as it can.
#include "launcher/protocol/receive_queue.h"
#include "platform/net/stream_socket.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

class CLauncherDlg;

class CServerSocket {
public:
    explicit CServerSocket(CLauncherDlg& owner);
    ~CServerSocket();
    CServerSocket(const CServerSocket&) = delete;
    CServerSocket& operator=(const CServerSocket&) = delete;

    // Creates the socket with its notifications to the dialog's window;
    // false with the error number.
    bool Create(int& error);
    // Connects to the host (empty: this computer; a name is looked up first,
    // which blocks) and port. The outcome always arrives as
    // WM_SOCKET_CONNECTED, a failed look-up included.
    void Connect(const std::string& host, int port);
    // Sends all the bytes: what the socket does not take now waits.
    void Send(const void* bytes, size_t n);
    void Close();
    // Asks for the read notification again (after a deferred read).
    void rearmRead();
    // The socket's handle, kept after it closes: its notices carry it.
    plat::SocketHandle handle() const { return tag_; }
    bool isOpen() const { return socket_.isOpen(); }
    // True while what is sent can reach the server: open, and neither closed
    // by the server (told, or known to the socket before its notice comes
    // out from behind unread bytes) nor given up by the owner.
    bool live() const { return socket_.isOpen() && !lost_ && !socket_.peerClosed(); }
    // The owner takes the connection as lost (its close was reported).
    void markLost() { lost_ = true; }

    // The notification of the dialog's window (event and error in lParam).
    void onNotify(plat::LPARAM lParam);

private:
    void OnReceive(int error);
    void OnConnect(int error);
    void OnClose(int error);
    void OnSend();
    // Routes what was received and not yet routed; false when the routing
    // closed or replaced this connection.
    bool routeReceived();

    CLauncherDlg& owner_;
    plat::StreamSocket socket_;
    plat::SocketHandle tag_ = plat::kNoSocket;
    bool lost_ = false;
    std::vector<uint8_t> waiting_;
    ReceiveQueue received_;
};

} // namespace launcher
