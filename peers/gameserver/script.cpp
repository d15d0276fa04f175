#include "peers/gameserver/script.h"

#include "framework2d/net/message_codes.h"
#include "framework2d/net/wire.h"

#include <cstdlib>
#include <sstream>

namespace peer {

ScriptStep expectMessage(uint16_t code, uint32_t withinMs, MessageMatcher matches, std::string what)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Expect;
    s.code = code;
    s.withinMs = withinMs;
    s.matches = std::move(matches);
    s.what = std::move(what);
    return s;
}

ScriptStep sendMessage(std::vector<uint8_t> plain)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Send;
    s.bytes = std::move(plain);
    return s;
}

ScriptStep sendRaw(std::vector<uint8_t> wire)
{
    ScriptStep s = sendMessage(std::move(wire));
    s.scramble = false;
    return s;
}

ScriptStep splitNextAt(size_t offset)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::SplitNext;
    s.offset = offset;
    return s;
}

ScriptStep closeConnection()
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Close;
    return s;
}

ScriptStep resetConnection()
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Reset;
    return s;
}

ScriptStep pauseFor(uint32_t ms)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::Pause;
    s.withinMs = ms;
    return s;
}

ScriptStep expectClientClose(uint32_t withinMs)
{
    ScriptStep s;
    s.kind = ScriptStep::Kind::ExpectClose;
    s.withinMs = withinMs;
    return s;
}

std::vector<uint8_t> buildMessage(uint16_t code, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> m(fw2d::kPacketHeaderSize + payload.size());
    fw2d::storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    std::copy(payload.begin(), payload.end(), m.begin() + fw2d::kPacketHeaderSize);
    return m;
}

std::vector<uint8_t> buildMessage(uint16_t code, uint16_t length, const std::function<void(fw2d::MessageWriter&)>& fill)
{
    std::vector<uint8_t> m(length < fw2d::kPacketHeaderSize ? fw2d::kPacketHeaderSize : length);
    fw2d::storeHeader(m.data(), static_cast<uint16_t>(m.size()), code);
    fw2d::MessageWriter w(m.data(), m.size());
    if (fill)
        fill(w);
    return m;
}

namespace {

bool parseNumber(const std::string& word, uint32_t& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (*end != '\0' || v > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool parseHex(const std::string& word, std::vector<uint8_t>& out)
{
    if (word.size() % 2)
        return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        char pair[3] = {word[i], word[i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(pair, &end, 16);
        if (*end != '\0')
            return false;
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

} // namespace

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
        ++lineNo;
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
            if (words.size() < 2 || !parseNumber(words[1], n) || n > 0xFFFF)
                return fail("expect needs a code");
            ScriptStep step = expectMessage(static_cast<uint16_t>(n));
            std::vector<std::pair<size_t, std::vector<uint8_t>>> patterns;
            bool stamp = false;
            for (size_t i = 2; i < words.size(); ++i) {
                if (words[i] == "within" && i + 1 < words.size() && parseNumber(words[i + 1], n)) {
                    step.withinMs = n;
                    ++i;
                } else if (words[i] == "at" && i + 2 < words.size() && parseNumber(words[i + 1], n)) {
                    std::vector<uint8_t> bytes;
                    if (!parseHex(words[i + 2], bytes))
                        return fail("bad hex bytes");
                    patterns.emplace_back(n, bytes);
                    i += 2;
                } else if (words[i] == "stamp") {
                    stamp = true;
                } else {
                    return fail("unknown word '" + words[i] + "'");
                }
            }
            if (stamp) {
                std::vector<uint8_t> v(4);
                fw2d::storeU32(v.data(), clientStamp);
                patterns.emplace_back(fw2d::ClientStampLayout::stamp, v);
                step.what = "the client stamp";
            }
            if (!patterns.empty()) {
                step.matches = [patterns](const RecordedMessage& m) {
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
            for (size_t i = first; i < words.size(); ++i)
                if (!parseHex(words[i], bytes))
                    return fail("bad hex bytes");
            if (verb == "send") {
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
    out = std::move(script);
    return true;
}

} // namespace peer
