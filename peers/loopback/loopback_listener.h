#pragma once
// What every fake server's thread waits on: a listening socket on
// 127.0.0.1 and a pipe through which stop() wakes the thread.
#include <cstdint>

namespace peer {

class LoopbackListener {
public:
    LoopbackListener() = default;
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // Listens on 127.0.0.1 (port 0: a free one); false when it cannot.
    bool listen(uint16_t port);
    uint16_t port() const { return port_; }
    int listenFd() const { return listenFd_; }
    // Becomes readable once wake() was called.
    int wakeFd() const { return wakeFds_[0]; }
    void wake();

private:
    int listenFd_ = -1;
    uint16_t port_ = 0;
    int wakeFds_[2] = {-1, -1};
};

} // namespace peer
