// The fake dialer module: the dialer's exports with a loopback connection
// to the fake portal (in its serial mode) in place of a modem. It reads
// what to do from "fake-dialer.txt" in the folder ModuleInit names, one
// setting a line:
//   progress MS|never   after DialNumber: WM_DIALER_PROGRESS (default 0)
//   connect MS|never    after the progress: the connection (default 0)
//   port-openable 0|1   GetPortOpenable's answer (default 1)
//   portal PORT         the fake portal on 127.0.0.1 (none: connected, silent)
//   split N             received runs are handed over in two calls, cut at N
//   status TEXT         a status text given once the line is up
//   hangup-silent N     the first N hang-ups report nothing (a line slow to drop)
// and records every call in "fake-dialer.log" beside it (the script's
// texts, the dial string, the counts of bytes sent and received, hang-ups;
// never the bytes of the link, which carry passwords).
// Built a second time without SerialSend and GetPortOpenable, as a module
// that lacks exports.
#include "launcher/dialup/dialer_module.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kDisconnected = 0x469;
constexpr uint32_t kProgress = 0x46B;
constexpr uint32_t kConnected = 0x4CF;
constexpr long kNever = -1;

struct Settings {
    long progressMs = 0;
    long connectMs = 0;
    bool portOpenable = true;
    int portalPort = 0;
    size_t split = 0;
    std::string status;
    int silentHangups = 0;
};

struct Module {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    uint32_t dialog = 0;
    DialerDataCallback data = nullptr;
    DialerStatusCallback status = nullptr;
    DialerPostFunction post = nullptr;
    std::string folder;
    Settings settings;
    std::thread line;
    std::atomic<int> fd{-1};

    // The line's thread ends before the module's code goes away.
    ~Module() { stopLine(); }

    void log(const std::string& line)
    {
        std::ofstream(folder + "fake-dialer.log", std::ios::app) << line << "\n";
    }

    // Waits up to ms (never: until stopped); false when stopped.
    bool pause(long ms)
    {
        std::unique_lock lock(mutex);
        if (ms == kNever) {
            wake.wait(lock, [this] { return stopping; });
            return false;
        }
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void stopLine()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // Wake the reader, let it end, then let the descriptor go.
        int f = fd.exchange(-1);
        if (f >= 0)
            ::shutdown(f, SHUT_RDWR);
        if (line.joinable() && line.get_id() != std::this_thread::get_id())
            line.join();
        if (f >= 0)
            ::close(f);
        std::lock_guard lock(mutex);
        stopping = false;
    }

    void run()
    {
        if (!pause(settings.progressMs))
            return;
        post(dialog, kProgress, 0, 0);
        if (!pause(settings.connectMs))
            return;
        if (settings.portalPort > 0) {
            int f = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(settings.portalPort));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (f < 0 || ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                if (f >= 0)
                    ::close(f);
                log("connect-failed");
                post(dialog, kDisconnected, 0, 0);
                return;
            }
            fd = f;
        }
        log("connected");
        post(dialog, kConnected, 0, 0);
        if (!settings.status.empty())
            status(settings.status.data(), static_cast<int>(settings.status.size()));
        int f = fd.load();
        if (f < 0)
            return;
        uint8_t buf[16384];
        for (;;) {
            ssize_t n = ::recv(f, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            log("received " + std::to_string(n));
            size_t cut = settings.split > 0 && settings.split < static_cast<size_t>(n) ? settings.split : 0;
            if (cut > 0) {
                data(buf, static_cast<int>(cut));
                data(buf + cut, static_cast<int>(n - static_cast<ssize_t>(cut)));
            } else {
                data(buf, static_cast<int>(n));
            }
        }
    }
};

Module& module()
{
    static Module m;
    return m;
}

Settings readSettings(const std::string& file)
{
    Settings s;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key, value;
        words >> key;
        std::getline(words >> std::ws, value);
        auto ms = [&] { return value == "never" ? kNever : std::stol(value); };
        try {
            if (key == "progress")
                s.progressMs = ms();
            else if (key == "connect")
                s.connectMs = ms();
            else if (key == "port-openable")
                s.portOpenable = value != "0";
            else if (key == "portal")
                s.portalPort = std::stoi(value);
            else if (key == "split")
                s.split = std::stoul(value);
            else if (key == "status")
                s.status = value;
            else if (key == "hangup-silent")
                s.silentHangups = std::stoi(value);
        } catch (...) {
        }
    }
    return s;
}

std::string printable(const uint8_t* bytes, size_t n)
{
    std::string out;
    char hex[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

} // namespace

extern "C" {

int ModuleInit(uint32_t dialog, DialerDataCallback data, DialerStatusCallback status, const char* launcherFolder,
               DialerPostFunction post)
{
    Module& m = module();
    m.stopLine();
    m.dialog = dialog;
    m.data = data;
    m.status = status;
    m.post = post;
    m.folder = launcherFolder ? launcherFolder : "";
    m.settings = readSettings(m.folder + "fake-dialer.txt");
    m.log("init");
    return 1;
}

int DialNumber(const char* dialString, int length)
{
    Module& m = module();
    m.stopLine();
    m.log("dial " + std::string(dialString, static_cast<size_t>(length > 0 ? length : 0)));
    m.line = std::thread([&m] { m.run(); });
    return 1;
}

int HangUp(void)
{
    Module& m = module();
    m.log("hangup");
    m.stopLine();
    if (m.settings.silentHangups > 0) {
        --m.settings.silentHangups;
        return 1;
    }
    m.post(m.dialog, kDisconnected, 0, 0);
    return 1;
}

#ifndef FAKE_DIALER_LACKS_SERIAL
int SerialSend(const uint8_t* bytes, uint16_t length)
{
    Module& m = module();
    m.log("send " + std::to_string(length));
    int f = m.fd.load();
    for (size_t at = 0; f >= 0 && at < length;) {
        ssize_t n = ::send(f, bytes + at, length - at, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        at += static_cast<size_t>(n);
    }
    return 1;
}

uint16_t GetPortOpenable(void)
{
    Module& m = module();
    m.log("port-test");
    return m.settings.portOpenable ? 1 : 0;
}
#endif

int GetConnectStatus(void) { return module().fd.load() >= 0 ? 1 : 0; }

int ModuleFinish(void)
{
    Module& m = module();
    m.log("finish");
    m.stopLine();
    return 1;
}

int DisplayWindow(int show)
{
    module().log("display " + std::to_string(show));
    return 1;
}

int AddTrigData(const uint8_t* bytes, uint16_t length)
{
    module().log("trigger " + std::to_string(length) + " " + printable(bytes, length));
    return 1;
}

int AddResponseData(const uint8_t* bytes, uint16_t length)
{
    module().log("response " + std::to_string(length) + " " + printable(bytes, length));
    return 1;
}

int RemoveTriggerData(void)
{
    module().log("remove-triggers");
    return 1;
}

} // extern "C"
