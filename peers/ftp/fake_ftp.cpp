/*
 * Runs the Python FTP server as a child process and learns its port through a file. start() ends
 * any earlier server, writes the password file, launches the script and polls until a usable port
 * appears, the process ends or the tries run out. stop() ends the process and sets the port back
 * to 0.
 */
#include "peers/ftp/fake_ftp.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace peer {

namespace fs = std::filesystem;

fs::path fakeFtpScript() { return fs::path(SUITE_SOURCE_DIR) / "peers" / "ftp" / "fake_ftp.py"; }

FakeFtp::~FakeFtp() { stop(); }

bool FakeFtp::start(const FakeFtpOptions& options)
{
    stop();
    fs::create_directories(options.workFolder);
    fs::path passwordFile = options.workFolder / "ftp-password";
    portFile_ = options.workFolder / "ftp-port";
    // A port file left by an earlier run would be read below as the new server's port.
    fs::remove(portFile_);
    {
        std::ofstream out(passwordFile, std::ios::trunc);
        out << options.password;
    }
    fs::permissions(passwordFile, fs::perms::owner_read | fs::perms::owner_write);
    plat::ProcessStart spec;
    spec.argv = {"/usr/bin/python3", fakeFtpScript().string(), "--root", options.root.string(), "--user", options.user,
                 "--password-file", passwordFile.string(), "--port-file", portFile_.string()};
    if (options.throttleBytesPerSecond > 0) {
        spec.argv.push_back("--throttle");
        spec.argv.push_back(std::to_string(options.throttleBytesPerSecond));
    }
    if (!process_.start(spec))
        return false;
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(portFile_);
        unsigned port = 0;
        // A missing or empty file fails the read and is tried again; the range check keeps the
        // cast from cutting the number.
        if (in >> port && port > 0 && port < 65536) {
            port_ = static_cast<uint16_t>(port);
            return true;
        }
        uint32_t code = 0;
        if (process_.exitCode(code) && code != plat::STILL_ACTIVE)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
    return false;
}

void FakeFtp::stop()
{
    if (process_.started()) {
        process_.terminate();
        if (!process_.waitForExit(3000))
            process_.kill();
        process_.waitForExit(3000);
        // With a fresh record, a second stop() finds nothing to end.
        process_ = plat::Process();
    }
    port_ = 0;
}

} // namespace peer
