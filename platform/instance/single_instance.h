#pragma once
// One running copy of a program per user: a lock file held while it runs
// (released by the system when the process ends, even after a crash) and a
// local socket beside it, through which a later copy knocks. Both are named
// after the program's instance name and live in the runtime folder, so that
// programs with different names (the 2D clients, the launcher) run side by
// side. A socket file left by a crashed holder never stops the next one:
// the lock decides, and its new holder replaces the socket.
//
// A knock carries a topic (a short text); the knocker may wait for the
// holder's answer, one byte, which the holder sends when it has dealt with
// the knock. Only knocks from this user's programs are taken.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// A knock taken by the holder: its topic and the connection to answer on.
class Knock {
public:
    Knock(int fd, std::string topic) : fd_(fd), topic_(std::move(topic)) {}
    // Closes the connection; a knocker still waiting then hears no answer.
    ~Knock();
    Knock(Knock&& other) noexcept;
    Knock& operator=(Knock&&) = delete;
    Knock(const Knock&) = delete;

    const std::string& topic() const { return topic_; }
    // Sends the one byte the knocker waits for and closes the connection.
    void answer();

private:
    int fd_;
    std::string topic_;
};

class SingleInstance {
public:
    // Takes the lock "<name>.lock" in `folder` (empty: the runtime folder)
    // and, when it is ours, listens on "<name>.sock".
    explicit SingleInstance(std::string name, std::string folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the one copy.
    bool acquired() const { return lockFd_ >= 0; }

    // A later copy: knocks at the holder with the topic. With waitForAnswer
    // it waits until the holder answers or closes the connection; true when
    // the holder took the knock (and answered, when waited for). False when
    // no holder listens (it is starting or has gone).
    bool knock(std::string_view topic, bool waitForAnswer) const;

    // The holder: the listening descriptor, for an event loop to watch
    // (-1 when not listening).
    int listenDescriptor() const { return listenFd_; }
    // The holder: the next waiting knock of this user's programs (others are
    // closed unread), or nothing. Reads the topic, waiting briefly for it.
    std::optional<Knock> takeKnock();
    // The holder: true when at least one knock came since the last call;
    // every waiting knock is taken and answered.
    bool takeWakeRequest();

private:
    std::string name_;
    std::string folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

} // namespace plat
