#include "launcher/dialog/server_socket.h"

#include "launcher/dialog/launcher_dialog.h"
#include "platform/net/socket_codes.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>

namespace launcher {
namespace {

constexpr size_t kReceiveSlice = 4096;
constexpr int kReceiveArea = 8192;

// The host's IPv4 address: this computer for an empty name, a dotted
// address as it stands, else the name looked up (blocking).
bool lookUp(const std::string& host, uint8_t address[4])
{
    if (host.empty()) {
        const uint8_t local[4] = {127, 0, 0, 1};
        std::memcpy(address, local, 4);
        return true;
    }
    in_addr a{};
    if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
        std::memcpy(address, &a, 4);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    std::memcpy(address, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, 4);
    ::freeaddrinfo(found);
    return true;
}

} // namespace

CServerSocket::CServerSocket(CLauncherDlg& owner) : owner_(owner) {}

CServerSocket::~CServerSocket() { socket_.close(); }

bool CServerSocket::Create(int& error)
{
    if (!socket_.open(error))
        return false;
    tag_ = socket_.handle();
    return socket_.selectEvents(owner_.windowHandle(), WM_LAUNCHER_SOCKET,
                                plat::FD_READ | plat::FD_WRITE | plat::FD_CONNECT | plat::FD_CLOSE, error);
}

void CServerSocket::Connect(const std::string& host, int port)
{
    plat::SocketAddressIn address;
    address.portNetworkOrder = plat::hostToNetwork16(static_cast<uint16_t>(port));
    int error = 0;
    if (!lookUp(host, address.address) || (socket_.connect(address, error) != 0 && error != plat::WSAEWOULDBLOCK)) {
        // A name that cannot be found fails like a refused connect: the
        // next port is tried after the usual pause.
        plat::postMessage(owner_.windowHandle(), WM_SOCKET_CONNECTED, 0, static_cast<plat::LPARAM>(tag_));
    }
}

void CServerSocket::Send(const void* bytes, size_t n)
{
    auto* p = static_cast<const uint8_t*>(bytes);
    if (!waiting_.empty()) {
        waiting_.insert(waiting_.end(), p, p + n);
        return;
    }
    while (n > 0) {
        int error = 0;
        int sent = socket_.send(p, static_cast<int>(n), error);
        if (sent > 0) {
            p += sent;
            n -= static_cast<size_t>(sent);
            continue;
        }
        if (error == plat::WSAEWOULDBLOCK)
            waiting_.assign(p, p + n);  // FD_WRITE says when it can go on
        return;  // any other error: the connection is going, its close follows
    }
}

void CServerSocket::OnSend()
{
    std::vector<uint8_t> pending;
    pending.swap(waiting_);
    Send(pending.data(), pending.size());
}

void CServerSocket::Close()
{
    socket_.close();
    waiting_.clear();
    received_.clear();
}

void CServerSocket::rearmRead() { socket_.rearmRead(); }

void CServerSocket::onNotify(plat::LPARAM lParam)
{
    int event = plat::selectEvent(lParam);
    int error = plat::selectError(lParam);
    switch (event) {
    case plat::FD_READ:
        OnReceive(error);
        break;
    case plat::FD_WRITE:
        OnSend();
        break;
    case plat::FD_CONNECT:
        OnConnect(error);
        break;
    case plat::FD_CLOSE:
        OnClose(error);
        break;
    default:
        break;
    }
}

void CServerSocket::OnConnect(int error)
{
    plat::postMessage(owner_.windowHandle(), WM_SOCKET_CONNECTED, error == 0 ? 1 : 0, static_cast<plat::LPARAM>(tag_));
}

void CServerSocket::OnClose(int)
{
    lost_ = true;
    plat::postMessage(owner_.windowHandle(), WM_PIPE_CLOSED, 0, static_cast<plat::LPARAM>(tag_));
}

void CServerSocket::OnReceive(int error)
{
    if (error != 0)
        return;
    // A handler still runs (its box's loop brought this notification): the
    // bytes stay in the socket until it returns, unless the registration
    // dialog runs there and waits for its answer.
    if (owner_.receiveArea.dispatching() && owner_.subDialogOpen != 1) {
        owner_.receiveDeferred = true;
        return;
    }
    for (;;) {
        // What an earlier receive still holds goes first; a handler may
        // close or replace this connection meanwhile.
        if (!routeReceived())
            return;
        int err = 0;
        if (socket_.pendingBytes(err) <= 0)
            break;
        uint8_t area[kReceiveArea];
        int n = socket_.receive(area, kReceiveArea, err);
        if (n > 0) {
            received_.append(area, static_cast<size_t>(n));
        } else if (n < 0) {
            if (err == plat::WSAEWOULDBLOCK)
                return;
            lost_ = true;
            socket_.close();
            plat::postMessage(owner_.windowHandle(), WM_PIPE_CLOSED, 0, static_cast<plat::LPARAM>(tag_));
            return;
        }
    }
    if (owner_.receiveDeferred) {
        owner_.receiveDeferred = false;
        socket_.rearmRead();
    }
}

bool CServerSocket::routeReceived()
{
    // The router takes slices of at most 4096 bytes, each off the front
    // before it is routed: a receive inside the routing goes on from there.
    while (!received_.empty()) {
        uint8_t slice[kReceiveSlice];
        size_t n = received_.take(slice, kReceiveSlice);
        owner_.receiveRoute(slice, n);
        if (owner_.serverSocket.get() != this || !socket_.isOpen())
            return false;
    }
    return true;
}

} // namespace launcher
