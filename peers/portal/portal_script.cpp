/*
 * Builds the steps of a portal script, either one by one through the small functions or from text
 * with one step to a line. parsePortalScript() takes a line's first word, makes the step with its
 * defaults and lets parseId(), parseBytes() and parseWithin() fill in the rest. The first line it
 * cannot read ends the parse; the steps before it are already in `out`.
 */
#include "peers/portal/portal_script.h"

#include "launcher/protocol/portal_catalogue.h"
#include "peers/loopback/script_text.h"

#include <sstream>

namespace peer {

PortalStep expectPortal(uint16_t id, uint32_t withinMs, PortalMatcher matches, std::string what)
{
    return PortalStep::expect(id, withinMs, std::move(matches), std::move(what));
}

PortalStep expectPortalRaw(std::vector<uint8_t> bytes, uint32_t withinMs)
{
    return PortalStep::expectRaw(std::move(bytes), withinMs);
}

// The message travels as plain bytes, header included, so both kinds of send end up as the same
// step.
PortalStep sendPortal(const launcher::CPortalPacket& message) { return sendPortalRaw(bytesOf(message)); }
PortalStep sendPortalRaw(std::vector<uint8_t> bytes) { return PortalStep::send(std::move(bytes)); }
PortalStep splitPortalAt(size_t offset) { return PortalStep::splitAt(offset); }
PortalStep closePortal() { return PortalStep::of(PortalStep::Kind::Close); }
PortalStep pausePortal(uint32_t ms) { return PortalStep::of(PortalStep::Kind::Pause, ms); }
PortalStep expectPortalClose(uint32_t withinMs) { return PortalStep::of(PortalStep::Kind::ExpectClose, withinMs); }

std::vector<uint8_t> bytesOf(const launcher::CPortalPacket& message)
{
    return {message.packetHeaderPtr(), message.packetHeaderPtr() + message.packetTotalSize()};
}

namespace {

bool parseId(const std::string& word, uint16_t& id)
{
    uint32_t n = 0;
    // Any 16-bit number is taken as it is, even one without a name in the catalogue. A larger one
    // falls through to the names, matches none and fails.
    if (parseNumber(word, n) && n <= 0xFFFF) {
        id = static_cast<uint16_t>(n);
        return true;
    }
    // The catalogue goes from ID to name, so a name is found by trying each ID in this range in
    // both directions; the lowest ID that bears it wins.
    for (unsigned v = 0x8000; v <= 0x83FF; ++v)
        for (auto dir : {launcher::PortalDirection::toServer, launcher::PortalDirection::toLauncher})
            if (word == launcher::portalMessageName(static_cast<uint16_t>(v), dir)) {
                id = static_cast<uint16_t>(v);
                return true;
            }
    return false;
}

// The rest of a line as bytes: hex pairs, or one "quoted text".
bool parseBytes(std::istringstream& in, std::vector<uint8_t>& out)
{
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    // Nothing after the command is no error: `out` stays empty, and a command that needs bytes
    // checks for that itself.
    if (start == std::string::npos)
        return true;
    rest = rest.substr(start);
    if (rest.front() == '"') {
        // The last quote closes the text, so quotes inside it are kept and whatever follows it is
        // dropped. If the last quote is also the first, at position 0, the text was never closed.
        size_t close = rest.rfind('"');
        if (close == 0)
            return false;
        out.assign(rest.begin() + 1, rest.begin() + static_cast<long>(close));
        return true;
    }
    std::istringstream hex(rest);
    // Spaces may stand between pairs but not within one: "0A 1b" and "0A1b" both give 10 and 27,
    // while "0A1 b" fails.
    for (std::string pairs; hex >> pairs;)
        if (!parseHexPairs(pairs, out))
            return false;
    return true;
}

bool parseWithin(std::istringstream& in, uint32_t& ms)
{
    std::string word;
    // With nothing left on the line, `ms` keeps the default that the step was made with.
    if (!(in >> word))
        return true;
    return word == "within" && (in >> word) && parseNumber(word, ms);
}

} // namespace

bool parsePortalScript(std::string_view text, PortalScript& out, std::string& error)
{
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // A line with a quote anywhere keeps its '#', since that may belong to the quoted text.
        if (size_t hash = line.find('#'); hash != std::string::npos && line.find('"') == std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string op;
        // Empty lines and lines with only a comment are passed over after being counted, so the
        // number in an error matches the text.
        if (!(in >> op))
            continue;
        bool ok = true;
        PortalStep step;
        std::string word;
        uint32_t n = 0;
        if (op == "expect") {
            // The 0 only holds the place until parseId() writes the real code into the step.
            step = expectPortal(0);
            ok = (in >> word) && parseId(word, step.code) && parseWithin(in, step.withinMs);
        } else if (op == "expect-raw") {
            step = expectPortalRaw({});
            // The whole rest of the line is read as bytes, so this command takes no "within" and
            // keeps the step's default time.
            ok = parseBytes(in, step.bytes) && !step.bytes.empty();
        } else if (op == "expect-close") {
            step = expectPortalClose();
            ok = parseWithin(in, step.withinMs);
        } else if (op == "send") {
            uint16_t id = 0;
            std::vector<uint8_t> payload;
            ok = (in >> word) && parseId(word, id) && parseBytes(in, payload);
            launcher::CPortalPacket p;
            // The packet is built even when the words before it failed to parse; `ok` stays false
            // then, and the step is dropped below. A packet that is not complete() fails the line
            // as well.
            p.packetBegin(id).packetPutBytes(payload.data(), payload.size());
            ok = ok && p.complete();
            step = sendPortal(p);
        } else if (op == "sendraw") {
            step = sendPortalRaw({});
            ok = parseBytes(in, step.bytes);
        } else if (op == "split") {
            ok = (in >> word) && parseNumber(word, n);
            step = splitPortalAt(n);
        } else if (op == "close") {
            step = closePortal();
        } else if (op == "pause") {
            ok = (in >> word) && parseNumber(word, n);
            step = pausePortal(n);
        } else {
            ok = false;
        }
        if (!ok) {
            // The line is quoted as it stands after its comment was cut off.
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        out.push_back(std::move(step));
    }
    return true;
}

} // namespace peer
