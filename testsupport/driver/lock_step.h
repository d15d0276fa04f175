#pragma once
// A headless client and a server-side world (the demo server's) in lock step
// on the client's test clock: a tick of the client, then the server answers
// what the client sent in it and runs the world's step at the client's time,
// and the client reads the answers before its next tick. Nothing waits for
// real time, so a loaded machine changes nothing; every wait is counted in
// ticks of the client.
#include "peers/gameserver/game_server.h"
#include "testsupport/driver/client_driver.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace fw2d {

class LockStep {
public:
    // The world's clock, read on the server's thread: the client's time as
    // of the last step.
    std::function<uint32_t()> clock()
    {
        return [this] { return now_.load(); };
    }
    // Sets the world's time to the client's (before the client starts).
    void follow(ClientDriver& d) { now_ = d.clock().now(); }

    // Steps until `done` holds (checked after each step), at most maxTicks.
    // False when it never held or the client has gone.
    bool run(ClientDriver& d, const std::function<void(peer::Replies&)>& serverStep,
             const std::function<bool()>& done, int maxTicks)
    {
        for (int i = 0; i < maxTicks; ++i) {
            d.tick();
            follow(d);
            if (!d.server().call(serverStep))
                return false;
            d.pump();
            if (done())
                return true;
        }
        return false;
    }

private:
    std::atomic<uint32_t> now_{0};
};

} // namespace fw2d
