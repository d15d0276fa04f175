#pragma once
// The fake download server (fake_ftp.py beside this file) started for a
// test or a tool: one account, one read-only folder, a free port on
// 127.0.0.1, optionally throttled. Ended when the record goes.
#include "platform/process/process.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace peer {

struct FakeFtpOptions {
    std::filesystem::path root;       // the folder served
    std::filesystem::path workFolder; // where the password and port files go
    std::string user = "upgrade";
    std::string password = "secret";
    uint32_t throttleBytesPerSecond = 0;  // 0: as fast as it goes
};

class FakeFtp {
public:
    FakeFtp() = default;
    ~FakeFtp();
    FakeFtp(const FakeFtp&) = delete;
    FakeFtp& operator=(const FakeFtp&) = delete;

    // Starts the server and waits (real time, up to 10 s) for its port.
    bool start(const FakeFtpOptions& options);
    uint16_t port() const { return port_; }
    void stop();

private:
    plat::Process process_;
    std::filesystem::path portFile_;
    uint16_t port_ = 0;
};

// The server's script in the source tree.
std::filesystem::path fakeFtpScript();

} // namespace peer
