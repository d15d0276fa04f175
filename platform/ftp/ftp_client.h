#pragma once
// A client of an FTP server for programs with one thread and a window:
// every wait for the server is cut into slices of at most 10 ms, and
// between slices the caller's pump runs (it repaints, takes the user's
// clicks and may cancel). The account's user and password are handed to
// the transfer library as options: they are never part of an address, a
// log line or an error text. Transfers are passive and binary.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

struct FtpAccount {
    std::string host;  // a name or an IPv4 address, nothing else
    uint16_t port = 21;
    std::string user;
    std::string password;
};

enum class FtpResult {
    Ok,
    NotFound,   // the server says there is no such file
    Failed,     // no connection, refused, broken off, or the sink refused
    Cancelled,  // the pump asked to stop
};

// Runs between slices of waiting; returns false to cancel.
using FtpPump = std::function<bool()>;
// Takes the next bytes of a download (at most 1024 at a time); returns
// false to stop (for instance when they could not be written).
using FtpSink = std::function<bool(const uint8_t* bytes, size_t n)>;

class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in. False when the host is not a plain host name, the server
    // cannot be reached or it refuses the account (or the pump cancelled).
    bool connect(const FtpAccount& account, const FtpPump& pump = {});
    bool connected() const;
    // The size of a remote file; `path` is relative to the login folder
    // unless it starts with "/", its parts separated by "/".
    FtpResult size(const std::string& path, uint64_t& bytes, const FtpPump& pump = {});
    // Fetches a remote file in blocks of at most 1024 bytes.
    FtpResult download(const std::string& path, const FtpSink& sink, const FtpPump& pump = {});
    // Logs out and forgets the account.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The address of a remote path on the host, every byte of the path but
// "/" and the unreserved characters percent-encoded. Empty when the host
// is not a plain host name or the path holds a control character.
std::string ftpAddress(const std::string& host, uint16_t port, const std::string& path);

} // namespace plat
