#pragma once
// The steps a fake game server runs against one client, in order: wait for a
// message, send one, split the next bytes, close, reset, pause. Tests build
// scripts with the helpers; the command-line front reads them from text.
#include "framework2d/net/message_reader.h"
#include "peers/loopback/script_step.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

// One message as the server decoded it: the whole message, header included.
struct RecordedMessage {
    uint16_t code = 0;
    std::vector<uint8_t> bytes;
    fw2d::MessageReader reader() const { return fw2d::MessageReader(bytes.data(), bytes.size()); }
};

inline uint16_t codeOf(const RecordedMessage& m) { return m.code; }

using MessageMatcher = std::function<bool(const RecordedMessage&)>;
using ScriptStep = ScriptStepOf<RecordedMessage>;
using Script = std::vector<ScriptStep>;

ScriptStep expectMessage(uint16_t code, uint32_t withinMs = 5000, MessageMatcher matches = {}, std::string what = {});
ScriptStep sendMessage(std::vector<uint8_t> plain);
ScriptStep sendRaw(std::vector<uint8_t> wire);
ScriptStep splitNextAt(size_t offset);
ScriptStep closeConnection();
ScriptStep resetConnection();
ScriptStep pauseFor(uint32_t ms);
ScriptStep expectClientClose(uint32_t withinMs = 5000);

// A message: header with its length and code, then the payload.
std::vector<uint8_t> buildMessage(uint16_t code, const std::vector<uint8_t>& payload = {});
// A message of a fixed length, zero-filled, with the writer to fill it.
std::vector<uint8_t> buildMessage(uint16_t code, uint16_t length,
                                  const std::function<void(fw2d::MessageWriter&)>& fill);

// Reads a script from text, one step a line ('#' starts a comment):
//   expect CODE [within MS] [at OFFSET HEX...] [stamp]
//   send CODE [HEX...]          sendraw HEX...
//   split OFFSET   close   reset   pause MS   expect-close [within MS]
// Numbers are decimal or 0x hex; HEX is bytes written as pairs of hex digits.
// `stamp` asks for the client stamp value of the settings at offset 6.
bool parseScript(std::string_view text, uint32_t clientStamp, Script& out, std::string& error);

} // namespace peer
