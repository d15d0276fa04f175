/*
 * Makes the steps of a server script, builds whole messages with their header, and parses a script
 * written as text. The step makers are thin wrappers over ScriptStep, and the parser goes through
 * them too, so a text script and one put together in C++ consist of the same steps. The parser
 * works line by line, one step to a line, and hands over its result only when the whole text is
 * good.
 */
#include "peers/gameserver/script.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"
#include "peers/loopback/script_text.h"

#include <sstream>

namespace peer {

ScriptStep expectMessage(uint16_t code, uint32_t withinMs, MessageMatcher matches, std::string what)
{
    return ScriptStep::expect(code, withinMs, std::move(matches), std::move(what));
}

ScriptStep sendMessage(std::vector<uint8_t> plain) { return ScriptStep::send(std::move(plain)); }
// The false is the only difference from sendMessage: these bytes are already in wire form.
ScriptStep sendRaw(std::vector<uint8_t> wire) { return ScriptStep::send(std::move(wire), false); }
ScriptStep splitNextAt(size_t offset) { return ScriptStep::splitAt(offset); }
ScriptStep closeConnection() { return ScriptStep::of(ScriptStep::Kind::Close); }
ScriptStep resetConnection() { return ScriptStep::of(ScriptStep::Kind::Reset); }
ScriptStep pauseFor(uint32_t ms) { return ScriptStep::of(ScriptStep::Kind::Pause, ms); }
ScriptStep expectClientClose(uint32_t withinMs) { return ScriptStep::of(ScriptStep::Kind::ExpectClose, withinMs); }

std::vector<uint8_t> buildMessage(uint16_t code, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> m(fw2d::kPacketHeaderSize + payload.size());
    // The header's length is the total size cut to 16 bits, so the caller must keep header plus
    // payload within 65535 bytes.
    fw2d::storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    std::copy(payload.begin(), payload.end(), m.begin() + fw2d::kPacketHeaderSize);
    return m;
}

std::vector<uint8_t> buildMessage(uint16_t code, uint16_t length, const std::function<void(fw2d::MessageWriter&)>& fill)
{
    // A length below the header size is raised to it, so that storeHeader has room; the header
    // then carries the raised length.
    std::vector<uint8_t> m(length < fw2d::kPacketHeaderSize ? fw2d::kPacketHeaderSize : length);
    fw2d::storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    // The writer is given the whole message, header included, so fill is able to reach the header
    // bytes too.
    fw2d::MessageWriter w(m.data(), m.size());
    // fill may be empty; calling an empty std::function would throw.
    if (fill)
        fill(w);
    return m;
}

bool parseScript(std::string_view text, uint32_t clientStamp, Script& out, std::string& error)
{
    Script script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line in the text, starting at 1.
        ++lineNo;
        // A # starts a comment anywhere in the line, also after a step.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty())
            continue;
        const std::string& verb = words[0];
        uint32_t n = 0;
        if (verb == "expect") {
            // The size test comes first because words[1] may not exist; the limit keeps the cast
            // to 16 bits from changing the code.
            if (words.size() < 2 || !parseNumber(words[1], n) || n > 0xFFFF)
                return fail("expect needs a code");
            ScriptStep step = expectMessage(static_cast<uint16_t>(n));
            std::vector<std::pair<size_t, std::vector<uint8_t>>> patterns;
            bool stamp = false;
            for (size_t i = 2; i < words.size(); ++i) {
                // Options may come in any order. One that lacks its argument, or whose number does
                // not parse, falls through to the unknown word error. n can be reused because the
                // code is already in the step.
                if (words[i] == "within" && i + 1 < words.size() && parseNumber(words[i + 1], n)) {
                    step.withinMs = n;
                    ++i;
                } else if (words[i] == "at" && i + 2 < words.size() && parseNumber(words[i + 1], n)) {
                    std::vector<uint8_t> bytes;
                    if (!parseHexPairs(words[i + 2], bytes))
                        return fail("bad hex bytes");
                    patterns.emplace_back(n, bytes);
                    // Skips the offset and the hex word; the loop's own step skips "at".
                    i += 2;
                } else if (words[i] == "stamp") {
                    stamp = true;
                } else {
                    return fail("unknown word '" + words[i] + "'");
                }
            }
            // The stamp becomes one more pattern of four bytes at its fixed offset, so it is
            // checked by the same matcher as the "at" bytes.
            if (stamp) {
                std::vector<uint8_t> v(4);
                fw2d::storeU32(v.data(), clientStamp);
                patterns.emplace_back(fw2d::ClientStampLayout::stamp, v);
                step.what = "the client stamp";
            }
            // With no patterns the matcher stays as expectMessage set it. The lambda below copies
            // the patterns because the step outlives this loop.
            if (!patterns.empty()) {
                step.matches = [patterns](const RecordedMessage& m) {
                    // Every pattern must hold. The length is tested before the bytes are compared:
                    // four bytes at offset 10 need a message of at least 14.
                    for (const auto& [offset, bytes] : patterns)
                        if (offset + bytes.size() > m.bytes.size() ||
                            !std::equal(bytes.begin(), bytes.end(), m.bytes.begin() + static_cast<long>(offset)))
                            return false;
                    return true;
                };
                if (step.what.empty())
                    step.what = "the given bytes";
            }
            script.push_back(std::move(step));
        } else if (verb == "send" || verb == "sendraw") {
            std::vector<uint8_t> bytes;
            size_t first = 1;
            if (verb == "send") {
                if (words.size() < 2 || !parseNumber(words[1], n) || n > 0xFFFF)
                    return fail("send needs a code");
                first = 2;
            }
            // The words share one vector, so the hex bytes may be spread over several words.
            for (size_t i = first; i < words.size(); ++i)
                if (!parseHexPairs(words[i], bytes))
                    return fail("bad hex bytes");
            if (verb == "send") {
                // Checked before buildMessage, which would cut a larger length to 16 bits. A
                // sendraw step has no header added and no such limit.
                if (bytes.size() + fw2d::kPacketHeaderSize > fw2d::kPacketMaxLength)
                    return fail("message too long");
                script.push_back(sendMessage(buildMessage(static_cast<uint16_t>(n), bytes)));
            } else {
                script.push_back(sendRaw(bytes));
            }
        } else if (verb == "split" && words.size() == 2 && parseNumber(words[1], n)) {
            script.push_back(splitNextAt(n));
        } else if (verb == "close" && words.size() == 1) {
            script.push_back(closeConnection());
        } else if (verb == "reset" && words.size() == 1) {
            script.push_back(resetConnection());
        } else if (verb == "pause" && words.size() == 2 && parseNumber(words[1], n)) {
            script.push_back(pauseFor(n));
        } else if (verb == "expect-close") {
            // Starts with the default wait, which stays in force when the verb stands alone.
            ScriptStep step = expectClientClose();
            if (words.size() == 3 && words[1] == "within" && parseNumber(words[2], n))
                step.withinMs = n;
            else if (words.size() != 1)
                return fail("expect-close takes only 'within MS'");
            script.push_back(step);
        } else {
            return fail("unknown step '" + verb + "'");
        }
    }
    // The only place out is written, so a failed parse never leaves half a script behind.
    out = std::move(script);
    return true;
}

} // namespace peer
