#pragma once
// Runs a fake server's script, step after step, on the connection its
// server gives it (a ScriptLink), and tells the server the first failure in
// words a test can print. The server keeps what is its own: how it cuts
// messages, which handlers answer the messages the script does not await,
// and where a connection comes from.
#include "peers/loopback/script_step.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace peer {

template <class Message>
class ScriptLink {
public:
    using Step = ScriptStepOf<Message>;
    virtual ~ScriptLink() = default;

    // A message for the script that has come already (handlers answer the
    // others first); `awaited` is the code the script waits for.
    virtual std::optional<Message> take(uint16_t awaited) = 0;
    // `n` raw bytes that have come already, ahead of any message.
    virtual std::optional<std::vector<uint8_t>> takeRaw(size_t n) = 0;
    // Waits up to `ms` for more; false when nothing more can come, with
    // what ended the wait in `why` (" (the client closed)"), or nothing.
    virtual bool awaitMore(int ms, std::string& why) = 0;
    // Reads for up to `ms`, keeping what comes for later steps; false when
    // nothing could be read (the runner then waits a little).
    virtual bool idle(int ms) = 0;
    // Reads for up to `ms` while the client should close, answering what
    // comes; false when nothing more can come.
    virtual bool drain(int ms) = 0;
    virtual bool closedByPeer() const = 0;

    virtual void sendStep(const Step& step) = 0;
    virtual void splitNext(size_t offset) = 0;
    virtual void closeWrite() = 0;
    virtual void reset() = 0;

    // The server's side.
    virtual bool stopping() const = 0;
    virtual bool failed() const = 0;
    virtual void fail(const std::string& why) = 0;

    // The time in ms that the steps' limits and pauses count on (it may
    // wrap): the real clock, unless the server follows a test's clock.
    virtual uint32_t nowMs() const
    {
        using namespace std::chrono;
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

// How failures name the peer ("the client") and write a code (its digits).
struct ScriptWords {
    std::string peer;
    int codeDigits = 2;

    std::string code(uint16_t c) const
    {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%0*X", codeDigits, static_cast<unsigned>(c));
        return buf;
    }
};

template <class Message>
void runScript(const std::vector<ScriptStepOf<Message>>& script, ScriptLink<Message>& link, const ScriptWords& words)
{
    using Step = ScriptStepOf<Message>;
    for (const Step& step : script) {
        if (link.failed() || link.stopping())
            return;
        const uint32_t startedAt = link.nowMs();
        auto msLeft = [&] {
            const uint32_t passed = link.nowMs() - startedAt;
            return passed < step.withinMs ? static_cast<int>(step.withinMs - passed) : 0;
        };
        const std::string within = " within " + std::to_string(step.withinMs) + " ms";
        // Waits for more until the deadline; false (and failed) when none can come.
        auto awaitMore = [&](const std::string& awaited) {
            std::string why;
            if (msLeft() > 0 && link.awaitMore(msLeft(), why))
                return true;
            link.fail("no " + awaited + within + why);
            return false;
        };
        switch (step.kind) {
        case Step::Kind::Expect:
            while (!link.failed() && !link.stopping()) {
                if (std::optional<Message> m = link.take(step.code)) {
                    if (codeOf(*m) != step.code)
                        link.fail("expected " + words.code(step.code) + ", " + words.peer + " sent " +
                                  words.code(codeOf(*m)));
                    else if (step.matches && !step.matches(*m))
                        link.fail(words.code(step.code) + " does not carry " +
                                  (step.what.empty() ? "what was asked" : step.what));
                    break;
                }
                if (!awaitMore(words.code(step.code)))
                    break;
            }
            break;
        case Step::Kind::ExpectRaw:
            while (!link.failed() && !link.stopping()) {
                if (std::optional<std::vector<uint8_t>> raw = link.takeRaw(step.bytes.size())) {
                    if (*raw != step.bytes)
                        link.fail(words.peer + "'s raw bytes differ from those awaited");
                    break;
                }
                if (!awaitMore("raw bytes"))
                    break;
            }
            break;
        case Step::Kind::Send:
            link.sendStep(step);
            break;
        case Step::Kind::SplitNext:
            link.splitNext(step.offset);
            break;
        case Step::Kind::Close:
            link.closeWrite();
            break;
        case Step::Kind::Reset:
            link.reset();
            break;
        case Step::Kind::Pause:
            while (msLeft() > 0 && !link.stopping())
                if (!link.idle(msLeft()))
                    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, msLeft())));
            break;
        case Step::Kind::ExpectClose:
            while (!link.closedByPeer() && msLeft() > 0 && !link.stopping())
                if (!link.drain(msLeft()))
                    break;
            if (!link.closedByPeer())
                link.fail(words.peer + " did not close" + within);
            break;
        }
    }
}

} // namespace peer
