// The launcher's portal stream over arbitrary bytes: the input chooses the
// sizes of the chunks (as the socket's slices would cut them), the receive
// area reassembles them, and every message is dispatched to readers of
// every payload record, as the handlers read them; a message may also
// start the relay, after which the rest comes back whole.
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/receive_area.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct ReadingSink final : launcher::PortalReceiveArea::Sink {
    unsigned sum = 0;
    bool relay = false;
    void dispatch(launcher::CPortalPacket& m) override
    {
        launcher::CPortalPacket copy(m);
        sum += launcher::readGameInfo(copy).currentVersion;
        copy.resetPositions();
        sum += launcher::readStartInet(copy).port;
        copy.resetPositions();
        sum += launcher::readBlacklist(copy).name.size();
        copy.resetPositions();
        sum += launcher::readLogin(copy).serial2.size();
        copy.resetPositions();
        sum += launcher::readLoginResult(copy).status + launcher::readByte(copy, 2);
        if (m.messageId() == launcher::SV_START_PIPE)
            relay = true;
    }
    bool relayStarted() override { return relay; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    launcher::PortalReceiveArea area;
    ReadingSink sink;
    std::vector<uint8_t> rest;
    size_t at = 0;
    while (at < size) {
        // One byte picks the next chunk's size (1 to 4096 in steps).
        size_t chunk = 1 + static_cast<size_t>(data[at++]) * 17;
        chunk = chunk < size - at ? chunk : size - at;
        if (area.feed(data + at, chunk, sink, rest) == launcher::PortalReceiveArea::Outcome::oversized)
            break;
        at += chunk;
        if (sink.relay)
            break;
    }
    return 0;
}
