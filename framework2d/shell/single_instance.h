#pragma once
// One 2D client at a time across the four games: a lock file held while a
// client runs (released by the system when the process ends, even after a
// crash) and a local socket beside it, through which a second client wakes
// the first. Both live in $XDG_RUNTIME_DIR (or a private folder under /tmp
// when it is not set).
#include <string>

namespace fw2d {

class SingleInstance {
public:
    // Takes the lock in `folder` ("" = the runtime folder). acquired() tells
    // whether this process is the one instance.
    explicit SingleInstance(const std::string& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool acquired() const { return lockFd_ >= 0; }
    // Another client holds the lock: tells it to come to the front.
    void wakeRunningInstance() const;
    // The one instance: true when a later client knocked since the last call.
    bool takeWakeRequest();

    static std::string runtimeFolder();

private:
    std::string folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

} // namespace fw2d
