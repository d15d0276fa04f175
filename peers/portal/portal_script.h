#pragma once
// The steps a fake portal server runs against the launcher, in order: wait
// for a message or for raw bytes (a gateway greeting, a duplicate-login
// answer), send a message or raw bytes, split the next bytes, close, pause.
// Tests build scripts with the helpers; the command-line front reads them
// from text.
#include "launcher/protocol/portal_packet.h"
#include "peers/loopback/script_step.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// One message as the server took it from the stream, header included.
struct RecordedPortalMessage {
    uint16_t id = 0;
    std::vector<uint8_t> bytes;
    int connection = 0;  // 0 for the first connection, then 1, 2, ...
    launcher::CPortalPacket packet() const { return launcher::CPortalPacket(bytes.data(), bytes.size()); }
};

inline uint16_t codeOf(const RecordedPortalMessage& m) { return m.id; }

using PortalMatcher = std::function<bool(const RecordedPortalMessage&)>;
// A step's `code` is the message id it awaits.
using PortalStep = ScriptStepOf<RecordedPortalMessage>;
using PortalScript = std::vector<PortalStep>;

PortalStep expectPortal(uint16_t id, uint32_t withinMs = 5000, PortalMatcher matches = {}, std::string what = {});
PortalStep expectPortalRaw(std::vector<uint8_t> bytes, uint32_t withinMs = 5000);
PortalStep sendPortal(const launcher::CPortalPacket& message);
PortalStep sendPortalRaw(std::vector<uint8_t> bytes);
PortalStep splitPortalAt(size_t offset);
PortalStep closePortal();
PortalStep pausePortal(uint32_t ms);
PortalStep expectPortalClose(uint32_t withinMs = 5000);

std::vector<uint8_t> bytesOf(const launcher::CPortalPacket& message);

// Reads a script from text, one step a line ('#' starts a comment):
//   expect ID [within MS]        expect-raw HEX...     expect-close [within MS]
//   send ID [HEX...]             sendraw HEX...
//   split OFFSET   close   pause MS
// ID is a number (decimal or 0x hex) or a catalogue name ("CL_HELLO"); HEX
// is bytes written as pairs of hex digits, or a "quoted text".
bool parsePortalScript(std::string_view text, PortalScript& out, std::string& error);

} // namespace peer
