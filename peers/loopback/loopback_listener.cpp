/*
 * Opens a listening socket on the loopback address and, beside it, a pipe, so that a thread can
 * poll both and be woken while no client comes. Each listen() starts afresh by closing what an
 * earlier one left open. wake() puts a byte into the pipe, and the read end stays readable for as
 * long as that byte is not read.
 */
#include "peers/loopback/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace peer {

LoopbackListener::~LoopbackListener()
{
    if (listenFd_ >= 0)
        ::close(listenFd_);
    for (int fd : wakeFds_)
        if (fd >= 0)
            ::close(fd);
}

bool LoopbackListener::listen(uint16_t port)
{
    // A listener that failed may try another port.
    if (listenFd_ >= 0)
        ::close(listenFd_);
    // Both ends go back to -1, so a failure before pipe2() leaves no old number for the destructor
    // to close again.
    for (int& fd : wakeFds_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    port_ = 0;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return false;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    socklen_t len = sizeof sa;
    // getsockname() puts the bound port into sa, which matters for port 0, where the system picks
    // one.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0)
        return false;
    port_ = ntohs(sa.sin_port);
    return true;
}

void LoopbackListener::wake()
{
    if (wakeFds_[1] >= 0) {
        char b = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFds_[1], &b, 1);
    }
}

} // namespace peer
